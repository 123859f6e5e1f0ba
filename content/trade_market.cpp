#include "content/trade_market.h"

#include "content/play_screen_layout.h"
#include "content/ui_kit.h"
#include "engine/button.h"
#include "engine/dropdown.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/panel_mover.h"
#include "engine/rect_mask.h"
#include "engine/rect_transform.h"
#include "engine/scroll_rect.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "screens/list_view_controller.h"
#include "screens/trade_mark_controller.h"
#include "screens/trade_mark_item_controller.h"
#include "screens/trade_market_confirm_sell_ctlr.h"

namespace content {
namespace {

constexpr const char* kRowTemplate = "Prefabs/TradeMarkItem";
// Characters a field holds: a phone number, and a whole number of points or money with its sign.
constexpr int kPhoneCharacters = 20;
// Ten digits and a sign: -2147483648 fills it exactly.
constexpr int kAmountCharacters = 11;

// Builds one row with no parent, in the scene it is given. The columns sit side by side without
// overlap: the name spans -310 to -170, the phone number -165 to -15, the points -10 to 150, the
// money 155 to 265 and the button 275 to 315, inside the row's half width of 320.
engine::GameObject& Row(engine::Scene& scene) {
  UiKit kit(scene);
  engine::GameObject& row = kit.Element("TradeMarkItem", nullptr, 0.0f, 0.0f, 640.0f, 40.0f);
  row.AddComponent<engine::Image>().color = engine::Color{1.0f, 1.0f, 1.0f, 0.12f};
  auto& item = row.AddComponent<TradeMarkItemController>();
  kit.Label("PlayerName", &row, -240.0f, 0.0f, 140.0f, 16);
  kit.Label("PhoneNumber", &row, -90.0f, 0.0f, 150.0f, 16);
  kit.Label("Coin_value", &row, 70.0f, 0.0f, 160.0f, 16);
  kit.Label("Money_value", &row, 210.0f, 0.0f, 110.0f, 16);
  // The controller is added before this button because the handler captures a reference to it.
  kit.Button("btnCall", &row, 295.0f, 0.0f, 40.0f, 34.0f, "MakeCall_onClick",
             UiKit::Call(item.ref<TradeMarkItemController>(), &TradeMarkItemController::MakeCall_onClick), "Gọi");
  return row;
}

// A field of the dialog, its text child beside it showing what the field is for.
void DialogField(UiKit& kit, engine::GameObject& panel, const TradeMarketConfirmSellCtlr::Field& f, float y,
                 int characters, const char* handler, const engine::Ref<TradeMarketConfirmSellCtlr>& dialog,
                 void (TradeMarketConfirmSellCtlr::*fn)()) {
  // The controller's path starts with the parent, while the kit wants the bare name. sizeof counts
  // the terminating zero, so 7 - 1 skips the six characters of "Panel/"; a path without that
  // prefix would be cut in the wrong place.
  const char* name = f.field + sizeof("Panel/") - 1;
  engine::GameObject& field = kit.Field(name, &panel, 60.0f, y, 240.0f, 40.0f, "", false, characters);
  // The offset is from the field's centre: the label spans -210 to -70 in the panel and the field
  // starts at -60.
  kit.Label(f.text, &field, -200.0f, 0.0f, 140.0f, 18);
  // The entered text is dropped, since the controller's method takes no argument.
  field.GetComponent<engine::InputField>()->onEndEdit.Add(handler, [dialog, fn](const std::string&) {
    if (dialog) (dialog.get()->*fn)();
  });
}

// The dialog that lists an offer; returns its holder, which carries the dialog's controller.
engine::GameObject& BuildDialog(UiKit& kit, engine::GameObject& window, engine::GameObject& listView) {
  engine::GameObject& holder = kit.Element("TradeMarketConfirmSell", &window, 0.0f, 0.0f, 720.0f, 440.0f);
  auto& dialog = holder.AddComponent<TradeMarketConfirmSellCtlr>();
  const engine::Ref<TradeMarketConfirmSellCtlr> d = dialog.ref<TradeMarketConfirmSellCtlr>();
  dialog.m_ListViewObj = listView.ref();
  engine::GameObject& panel = kit.Picture("Panel", &holder, 0.0f, 0.0f, 460.0f, 340.0f);
  auto& mover = panel.AddComponent<engine::PanelMover>();
  mover.SetAutoAnimate(false);
  mover.SetStartPoint({0.0f, 0.0f});
  mover.SetEndPoint({0.0f, 0.0f});
  dialog.m_panelTradeMarketConfirmSell = mover.ref<engine::PanelMover>();
  panel.SetLocalScale({0.0f, 0.0f, 0.0f});  // hidden until it first slides in

  engine::GameObject& player = kit.Picture("PlayerName_btn", &panel, 0.0f, 120.0f, 300.0f, 40.0f);
  kit.Label("PlayerName_txt", &player, 0.0f, 0.0f, 300.0f, 18);
  using Ctlr = TradeMarketConfirmSellCtlr;
  DialogField(kit, panel, Ctlr::kPhone, 60.0f, kPhoneCharacters, "OnChoosePhoneEndEdit", d, &Ctlr::OnChoosePhoneEndEdit);
  DialogField(kit, panel, Ctlr::kScore, 5.0f, kAmountCharacters, "OnChooseScoreEndEdit", d, &Ctlr::OnChooseScoreEndEdit);
  DialogField(kit, panel, Ctlr::kMoney, -50.0f, kAmountCharacters, "OnChooseMoneyEndEdit", d, &Ctlr::OnChooseMoneyEndEdit);
  kit.Button("btnConfirmSellOK", &panel, 0.0f, -125.0f, 160.0f, 48.0f, "OnConfirmClick",
             UiKit::Call(d, &Ctlr::OnConfirmClick));
  kit.Button("btnConfirmSellClose", &panel, 210.0f, 150.0f, 40.0f, 40.0f, "ToggleBar", UiKit::Call(d, &Ctlr::ToggleBar));
  return holder;
}

}  // namespace

engine::GameObject& BuildTradeMarket(UiKit& kit, engine::GameObject* canvas) {
  engine::GameObject& window = kit.Panel("PanelTradeMarket", canvas, 720.0f, 440.0f);
  auto& market = window.AddComponent<TradeMarkController>();
  kit.Button("btnTradeMarketClose", &window, 340.0f, 200.0f, 48.0f, 48.0f, "onCloseClick",
             UiKit::Call(market.ref<TradeMarkController>(), &TradeMarkController::onCloseClick));

  engine::GameObject& listView = kit.Element("ListView", &window, 0.0f, -10.0f, 680.0f, 380.0f);
  auto& list = listView.AddComponent<ListViewController>();
  const engine::Ref<ListViewController> l = list.ref<ListViewController>();
  engine::GameObject& drop = kit.Picture("DropDownCoinList", &listView, -240.0f, 160.0f, 160.0f, 40.0f);
  auto& dropdown = drop.AddComponent<engine::Dropdown>();
  dropdown.onValueChanged.Add("DropDownCoinList_IndexChanged", [l](int index) {
    if (l) l->DropDownCoinList_IndexChanged(index);
  });
  list.m_CoinsList = dropdown.ref<engine::Dropdown>();
  // The offers scroll in their view: a drag anywhere on it (a row included) or the wheel moves
  // them, and the rows past its edges are hidden. The clear ground takes the presses between rows.
  engine::GameObject& scroll = kit.Element("ScrollView", &listView, 0.0f, -30.0f, 660.0f, 300.0f);
  scroll.AddComponent<engine::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
  scroll.AddComponent<engine::RectMask>();
  // The rows hang from the view's top edge; the content grows with them.
  auto& rows = *kit.Element("ContentPanel", &scroll, 0.0f, 0.0f, 660.0f, 0.0f).GetComponent<engine::RectTransform>();
  rows.SetAnchor({0.5f, 1.0f});
  rows.pivot = {0.5f, 1.0f};
  scroll.AddComponent<engine::ScrollRect>().content = rows.ref<engine::RectTransform>();

  engine::GameObject* dialog = &BuildDialog(kit, window, listView);
  list.m_TradeMarketConfirmSell = dialog->ref();
  // The sell button shows the dialog's object, then slides the dialog in.
  engine::GameObject& sell = kit.Button("btnSellPlus", &listView, 240.0f, 160.0f, 140.0f, 44.0f, "onClick",
                                        UiKit::Call(l, &ListViewController::onClick));
  const engine::Ref<TradeMarketConfirmSellCtlr> d = dialog->GetComponent<TradeMarketConfirmSellCtlr>()->ref<TradeMarketConfirmSellCtlr>();
  sell.GetComponent<engine::Button>()->AddHandler("ToggleBar", UiKit::Call(d, &TradeMarketConfirmSellCtlr::ToggleBar));

  // The window's opener on the play screen, beside the slot panel's.
  const engine::Ref<engine::GameObject> w = window.ref();
  engine::GameObject& open = kit.Button("btnTradeMarket", canvas, play_layout::kMarketOpenerX, play_layout::kTopRowY,
                                        play_layout::kCornerButton, play_layout::kCornerButton, "onClickTradeMarketOpen", [w] {
    if (w) w->SetActive(true);
  }, "Chợ");
  open.GetComponent<engine::Button>()->AddHandler("InitDropDownCoinList",
                                                  UiKit::Call(l, &ListViewController::InitDropDownCoinList));
  return window;
}

void RegisterTradeMarketTemplates(engine::Engine& engine) { engine.resources().RegisterTemplate(kRowTemplate, Row); }

}  // namespace content
