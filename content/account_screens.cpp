/*
 * Builds the account pages and the card shop as trees of UI objects under one canvas, and wires
 * their buttons to the controllers that act on them. BuildAccountPanels makes the five pages and
 * gives their addresses back to its caller. Most buttons call the GuiController passed in, while
 * the shop's sell, history and top tabs each carry a GuiSellCardController of their own. The list
 * tabs hold only the name of a row template, so RegisterCardShopTemplates has to register the row
 * builders before a row is made by that name. Controllers, buttons and callbacks are tied together
 * by engine refs.
 */
#include "content/account_screens.h"

#include <string>

#include "content/play_screen_layout.h"
#include "content/ui_kit.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/rect_mask.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/scroll_rect.h"
#include "engine/text.h"
#include "engine/vertical_layout.h"
#include "screens/gui_controller.h"
#include "screens/gui_sell_card_controller.h"
#include "screens/panel_buy_tab_controller.h"
#include "screens/pd_item2.h"

namespace content {
namespace {

using Gui = engine::Ref<GuiController>;
using Handler = void (GuiController::*)();
using Sell = engine::Ref<GuiSellCardController>;
using SellHandler = void (GuiSellCardController::*)();

// Each name serves twice: as the key the row builder is registered under and as the pdItemPrefab
// of the tab that lists such rows. Sharing the constant keeps the two from drifting apart.
constexpr const char* kHistoryRow = "Prefabs/PDItem2";
constexpr const char* kTopRow = "Prefabs/PDItem2_topinfo";
// The order is shared with the panels, tab buttons, captions and button slots in BuildTotalTab,
// and the index is also what onTabActvie receives. Reordering one of these lists means reordering
// them all.
constexpr const char* kTabs[4] = {"PanelBuyTab", "PanelSellTab", "PanelHistoryTab", "PanelTopTab"};

// Gives an empty ref when the object carries no Text, so a label field is then left unset instead
// of a null pointer being followed here.
engine::Ref<engine::Text> TextOf(engine::GameObject& object) {
  auto* text = object.GetComponent<engine::Text>();
  return text ? text->ref<engine::Text>() : engine::Ref<engine::Text>();
}

// Positions are offsets from the page's centre with y upwards: the title stands near the top at
// 150, and the close button at (260, 170) sits on the top-right corner of a page reaching 280 by
// 190.
engine::GameObject& BuildChangePass(UiKit& kit, engine::GameObject* canvas, const Gui& gui) {
  engine::GameObject& page = kit.Panel("PanelChangePass", canvas, 560.0f, 380.0f);
  kit.Label("txtChangePassTitle", &page, 0.0f, 150.0f, 480.0f, 22, "Đổi mật khẩu");
  const struct {
    const char* name;
    const char* label;
    float y;
  } fields[] = {{"inputOldPass", "Mật khẩu hiện tại", 80.0f},
                {"inputNewPass", "Mật khẩu mới", 20.0f},
                {"inputConfirmPass", "Nhập lại mật khẩu mới", -40.0f}};
  // All three fields hold passwords, so each is masked. They stand 60 units apart and are 44 high,
  // which leaves 16 between neighbours.
  for (const auto& f : fields) {
    kit.Field(f.name, &page, 60.0f, f.y, 300.0f, 44.0f, f.label, true, 14);
  }
  kit.Button("btnChangePassOK", &page, 0.0f, -130.0f, 160.0f, 52.0f, "onClickChangePass",
             UiKit::Call(gui, &GuiController::onClickChangePass), "Đồng ý");
  kit.Button("btnChangePassClose", &page, 260.0f, 170.0f, 48.0f, 48.0f, "onClickCloseGui",
             UiKit::Call(gui, &GuiController::onClickCloseGui));
  return page;
}

// The 5% fee is only caption text: nothing here works it out, so a changed rate needs this title
// edited as well. The recipient and the amount are shown as typed, unlike the password fields.
engine::GameObject& BuildTransfer(UiKit& kit, engine::GameObject* canvas, const Gui& gui) {
  engine::GameObject& page = kit.Panel("PanelTransfer", canvas, 560.0f, 340.0f);
  kit.Label("txtTransferTitle", &page, 0.0f, 130.0f, 480.0f, 22, "Chuyển điểm (phí 5%)");
  kit.Field("inputToUser", &page, 60.0f, 50.0f, 300.0f, 44.0f, "Tên người nhận", false, 31);
  kit.Field("inputCoin", &page, 60.0f, -10.0f, 300.0f, 44.0f, "Số điểm", false, 10);
  kit.Button("btnTransferOK", &page, 0.0f, -110.0f, 160.0f, 52.0f, "onClickTransferCoin",
             UiKit::Call(gui, &GuiController::onClickTransferCoin), "Chuyển");
  kit.Button("btnTransferClose", &page, 260.0f, 150.0f, 48.0f, 48.0f, "onClickCloseGui",
             UiKit::Call(gui, &GuiController::onClickCloseGui));
  return page;
}

// The three carrier pictures under "ImgShopCard/PanelInside" of a page, as buttons carrying the
// carriers' names; the chosen one shows its focused picture.
engine::GameObject& CarrierRow(UiKit& kit, engine::GameObject& page, float y,
                               const std::function<void()> (&handlers)[3]) {
  // Both the card entry page and the sell tab use this row, with handlers bound to different
  // controllers. The handlers must come in the order mobi, vina, viettel, because they are matched
  // to the names by index; the parameter's type accepts an array of exactly three.
  engine::GameObject& img = kit.Element("ImgShopCard", &page, 0.0f, y, 480.0f, 90.0f);
  engine::GameObject& inside = kit.Element("PanelInside", &img, 0.0f, 0.0f, 480.0f, 90.0f);
  const char* names[3] = {"mobi", "vina", "viettel"};
  const char* captions[3] = {"Mobi", "Vina", "Viettel"};
  const char* handlerNames[3] = {"onClickShopCardMobi", "onClickShopCardVina", "onClickShopCardViettel"};
  for (int i = 0; i < 3; ++i) {
    // The centres fall at x = -150, 0 and 150; with buttons 130 wide that leaves a gap of 20.
    engine::GameObject& button = kit.Button(names[i], &inside, -150.0f + 150.0f * static_cast<float>(i), 0.0f,
                                            130.0f, 80.0f, handlerNames[i], handlers[i], captions[i]);
    // The object's name doubles as the last part of its picture's name, so "mobi" shows
    // "IAP/mobi". Renaming a button here changes which sprite it asks for.
    button.GetComponent<engine::Image>()->sprite = std::string("IAP/") + names[i];
  }
  // The focused pictures are registered along with the plain ones although no button starts with
  // them, so that the names are known when a choice switches a button's picture.
  for (const char* sprite : {"IAP/mobi", "IAP/vina", "IAP/viettel", "IAP/mobi_focus", "IAP/vina_focus",
                             "IAP/viettel_focus"}) {
    kit.scene().engine().resources().RegisterSprite(sprite);
  }
  // The inner panel is returned, not the outer one, so that a caller can add buttons beside the
  // carriers, as the sell tab does with its card values.
  return inside;
}

// The carriers here report to the GuiController, whereas the same row in the sell tab reports to
// that tab's own controller.
engine::GameObject& BuildShopCode(UiKit& kit, engine::GameObject* canvas, const Gui& gui) {
  engine::GameObject& page = kit.Panel("PanelShopCode", canvas, 620.0f, 420.0f);
  kit.Label("txtShopCodeTitle", &page, 0.0f, 170.0f, 520.0f, 22, "Nạp thẻ cào");
  const std::function<void()> carriers[3] = {UiKit::Call(gui, &GuiController::onClickShopCardMobi),
                                             UiKit::Call(gui, &GuiController::onClickShopCardVina),
                                             UiKit::Call(gui, &GuiController::onClickShopCardViettel)};
  CarrierRow(kit, page, 90.0f, carriers);
  // The PIN is masked while it is typed; the serial is shown so that it can be checked.
  kit.Field("InputMaThe", &page, 0.0f, 0.0f, 360.0f, 44.0f, "Mã thẻ", true, 20);
  kit.Field("InputSerie", &page, 0.0f, -60.0f, 360.0f, 44.0f, "Số serial", false, 20);
  kit.Button("btnShopCodeOK", &page, 0.0f, -150.0f, 160.0f, 52.0f, "onClickShopCodeOK",
             UiKit::Call(gui, &GuiController::onClickShopCodeOK), "Nạp thẻ");
  kit.Button("btnShopCodeBack", &page, -270.0f, 190.0f, 48.0f, 48.0f, "onClickShopCodeBack",
             UiKit::Call(gui, &GuiController::onClickShopCodeBack));
  kit.Button("btnShopCodeClose", &page, 290.0f, 190.0f, 48.0f, 48.0f, "onClickShopCodeClose",
             UiKit::Call(gui, &GuiController::onClickShopCodeClose));
  return page;
}

// A tab panel's card shop controller on its child "Panel", with a title and a row list: the rows
// stack from the top of the list's view down and scroll in it once they pass its bottom (a drag
// or the wheel over it), the rows past its edges hidden.
GuiSellCardController& TabController(UiKit& kit, engine::GameObject& tab, const char* rowTemplate) {
  // The controller sits on this child and not on the tab itself, so callers hang their extra
  // buttons and titles on controller.gameObject(), outside the scrolling view, where they stay put
  // while the rows move.
  engine::GameObject& panel = kit.Element("Panel", &tab, 0.0f, -20.0f, 700.0f, 360.0f);
  auto& controller = panel.AddComponent<GuiSellCardController>();
  controller.pdItemPrefab = rowTemplate;
  engine::GameObject& view = kit.Element("ListView", &panel, 0.0f, -30.0f, 680.0f, 280.0f);
  // Alpha 0 keeps this image from painting over the tab behind the list.
  view.AddComponent<engine::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
  view.AddComponent<engine::RectMask>();
  // The list starts with no height, since it has no rows yet.
  engine::GameObject& list = kit.Element("List", &view, 0.0f, 0.0f, 680.0f, 0.0f);
  auto& rows = *list.GetComponent<engine::RectTransform>();
  // With anchor and pivot both at the top middle, the list's top edge is tied to the top of the
  // view and added height extends downwards. A centred pivot would make it grow both ways and push
  // the first rows above the view.
  rows.SetAnchor({0.5f, 1.0f});
  rows.pivot = {0.5f, 1.0f};
  list.AddComponent<engine::VerticalLayout>().spacing = 4.0f;
  // The mask and the scrolling belong to the fixed view, and the list is the part that moves. The
  // controller gets the list, not the view, as its container, so that rows land inside the moving
  // part.
  view.AddComponent<engine::ScrollRect>().content = rows.ref<engine::RectTransform>();
  controller.PD_ListContainer = list.ref();
  return controller;
}

// The tabs are built first and the tab bar last, because the bar's callbacks capture refs to the
// finished panels.
engine::GameObject& BuildTotalTab(UiKit& kit, engine::GameObject* canvas, const Gui& gui) {
  engine::GameObject& shop = kit.Panel("PanelTotalTab", canvas, 760.0f, 480.0f);
  // The close button stands inside the shop's top-right corner, clear of the tab bar.
  kit.Button("btnShopCardClose", &shop, 346.0f, 206.0f, 48.0f, 48.0f, "onClickShopCardClose",
             UiKit::Call(gui, &GuiController::onClickShopCardClose));
  // The tab panels under one parent; the one in front is the fifth child (sibling index 4), after a
  // backdrop, and only it is active.
  engine::GameObject& tabs = kit.Element("Tabs", &shop, 0.0f, -30.0f, 740.0f, 400.0f);
  // This must be added before the panels: as sibling 0 it puts them at 1 to 4, so the last one,
  // the top list, begins at index 4 and is the one left active.
  kit.Element("TabBack", &tabs, 0.0f, 0.0f, 740.0f, 400.0f);
  engine::GameObject* panels[4];
  for (int i = 0; i < 4; ++i) {
    panels[i] = &kit.Element(kTabs[i], &tabs, 0.0f, 0.0f, 740.0f, 400.0f);
    panels[i]->SetActive(i == 3);
  }

  // Buy: the card values open the card entry page.
  engine::GameObject& buy = *panels[0];
  // Name, handler name and member function stand together in one row so that they cannot be
  // mismatched, but the captions in the loop are a separate list matched by index.
  const struct {
    const char* name;
    const char* handler;
    Handler fn;
  } values[] = {{"btnCard10k", "onClickShopCardItem10k", &GuiController::onClickShopCardItem10k},
                {"btnCard20k", "onClickShopCardItem20k", &GuiController::onClickShopCardItem20k},
                {"btnCard50k", "onClickShopCardItem50k", &GuiController::onClickShopCardItem50k},
                {"btnCard100k", "onClickShopCardItem100k", &GuiController::onClickShopCardItem100k},
                {"btnCard200k", "onClickShopCardItem200k", &GuiController::onClickShopCardItem200k},
                {"btnCard500k", "onClickShopCardItem500k", &GuiController::onClickShopCardItem500k}};
  for (int i = 0; i < 6; ++i) {
    // Three columns by two rows, filled left to right. For i = 4, the 200k card, i % 3 = 1 gives x
    // = 0 and i / 3 = 1 gives y = -60.
    const float x = -220.0f + 220.0f * static_cast<float>(i % 3);
    const float y = 60.0f - 120.0f * static_cast<float>(i / 3);
    static constexpr const char* kCaptions[6] = {"10k", "20k", "50k", "100k", "200k", "500k"};
    kit.Button(values[i].name, &buy, x, y, 180.0f, 100.0f, values[i].handler, UiKit::Call(gui, values[i].fn),
               kCaptions[i]);
  }
  // The SMS page has nothing to offer yet, so the buy tab has no opener for it.

  // Sell: the card exchange.
  engine::GameObject& sell = *panels[1];
  engine::GameObject& sellHolder = kit.Element("Panel", &sell, 0.0f, 0.0f, 700.0f, 380.0f);
  engine::GameObject& sellCard = kit.Element("PanelSellCard", &sellHolder, 0.0f, 20.0f, 700.0f, 260.0f);
  // The controller goes on the holder, with the card panel handed to it as a ref, so it is not
  // itself part of the panel it is given.
  auto& seller = sellHolder.AddComponent<GuiSellCardController>();
  seller.panelSellCard = sellCard.ref();
  const Sell s = seller.ref<GuiSellCardController>();
  const std::function<void()> carriers[3] = {UiKit::Call(s, &GuiSellCardController::onClickShopCardMobi),
                                             UiKit::Call(s, &GuiSellCardController::onClickShopCardVina),
                                             UiKit::Call(s, &GuiSellCardController::onClickShopCardViettel)};
  engine::GameObject& inside = CarrierRow(kit, sellCard, 60.0f, carriers);
  const struct {
    const char* name;
    const char* handler;
    SellHandler fn;
  } sellValues[] = {{"100k", "onClickShopCardItem100k", &GuiSellCardController::onClickShopCardItem100k},
                    {"200k", "onClickShopCardItem200k", &GuiSellCardController::onClickShopCardItem200k},
                    {"500k", "onClickShopCardItem500k", &GuiSellCardController::onClickShopCardItem500k}};
  for (int i = 0; i < 3; ++i) {
    // The values share the carriers' parent, and y = -100 places them below the 90-high carrier
    // row: their top edge is at -60, the row's bottom at -45.
    engine::GameObject& value = kit.Button(sellValues[i].name, &inside, -150.0f + 150.0f * static_cast<float>(i),
                                           -100.0f, 130.0f, 80.0f, sellValues[i].handler,
                                           UiKit::Call(s, sellValues[i].fn), sellValues[i].name);
    value.GetComponent<engine::Image>()->sprite = std::string("IAP/sell_") + sellValues[i].name;
    // The empty suffix registers the plain picture and the other the focused one, for example
    // "IAP/sell_100k" and "IAP/sell_100k_focus".
    for (const char* suffix : {"", "_focus"}) {
      kit.scene().engine().resources().RegisterSprite(std::string("IAP/sell_") + sellValues[i].name + suffix);
    }
  }
  // The handler's name also exists on GuiController, but this button is bound to the sell tab's
  // controller. Binding it to gui would run the card entry page's action instead.
  kit.Button("btnSellOK", &sellHolder, 0.0f, -150.0f, 160.0f, 52.0f, "onClickShopCodeOK",
             UiKit::Call(s, &GuiSellCardController::onClickShopCodeOK), "Đổi thẻ");

  // History: the cards this device has received.
  GuiSellCardController& history = TabController(kit, *panels[2], kHistoryRow);
  kit.Button("btnRefreshCardInfo", &history.gameObject(), 300.0f, 160.0f, 100.0f, 40.0f, "onClickRefreshCardInfo",
             UiKit::Call(history.ref<GuiSellCardController>(), &GuiSellCardController::onClickRefreshCardInfo),
             "Làm mới");

  // Top: the weekly and monthly lists.
  GuiSellCardController& top = TabController(kit, *panels[3], kTopRow);
  top.textTitleDoiThe = TextOf(kit.Label("textTitleDoiThe", &top.gameObject(), 0.0f, 160.0f, 400.0f, 20));
  const Sell t = top.ref<GuiSellCardController>();
  kit.Button("btnTopWeek", &top.gameObject(), -280.0f, 160.0f, 120.0f, 40.0f, "onClickTopWeek",
             UiKit::Call(t, &GuiSellCardController::onClickTopWeek), "Tuần");
  kit.Button("btnTopMonth", &top.gameObject(), 280.0f, 160.0f, 120.0f, 40.0f, "onClickTopMonth",
             UiKit::Call(t, &GuiSellCardController::onClickTopMonth), "Tháng");

  // The tab bar: each button brings its panel to the front and highlights itself.
  engine::GameObject& bar = kit.Element("PanelTabBar", &shop, 0.0f, 200.0f, 600.0f, 50.0f);
  auto& tabBar = bar.AddComponent<PanelBuyTabController>();
  const engine::Ref<PanelBuyTabController> barRef = tabBar.ref<PanelBuyTabController>();
  const char* buttons[4] = {"btnTabBuy", "btnTabSell", "btnTabHistory", "btnTabTop"};
  const char* captions[4] = {"Nạp thẻ", "Đổi thẻ", "Lịch sử", "Top"};
  // These point at the tab bar's own fields, so the loop below can fill them by index with the
  // buttons it makes.
  engine::Ref<engine::GameObject>* slots[4] = {&tabBar._buyTab, &tabBar._sellTab, &tabBar._historyTab,
                                               &tabBar._topTab};
  const engine::Ref<engine::GameObject> tabsRef = tabs.ref();
  for (int i = 0; i < 4; ++i) {
    // The callback outlives this function, so it captures refs by value and tests them at each
    // click; capturing the locals by reference would leave it with dangling ones.
    const engine::Ref<engine::GameObject> panel = panels[i]->ref();
    engine::GameObject& button = kit.Button(
        buttons[i], &bar, -225.0f + 150.0f * static_cast<float>(i), 0.0f, 140.0f, 44.0f, "onTabActvie",
        [barRef, panel, tabsRef, i] {
          if (!panel || !tabsRef) return;
          // The backdrop is skipped so that it stays visible behind whichever tab is shown. The
          // reordering waits until after this loop, so the child list is not changed while it is
          // walked.
          for (engine::GameObject* child : tabsRef->children()) {
            if (child != panel.get() && child->name() != "TabBack") child->SetActive(false);
          }
          panel->SetActive(true);
          // Moving the chosen panel to the front index lets code find the open tab by position.
          // From the starting order, a click on history gives TabBack, buy, sell, top, history.
          panel->SetSiblingIndex(GuiSellCardController::totalTab);
          if (barRef) barRef->onTabActvie(i);
        },
        captions[i]);
    *slots[i] = button.ref();
  }
  // Init runs only now, when all four button refs are set; called before the loop it would find
  // them empty.
  tabBar.Init();
  for (const char* sprite : {"IAP/tab_iap", "IAP/tab_iap_highlight"}) kit.scene().engine().resources().RegisterSprite(sprite);
  return shop;
}

engine::GameObject& BuildShopSMS(UiKit& kit, engine::GameObject* canvas, const Gui& gui) {
  engine::GameObject& page = kit.Panel("PanelShopSMS", canvas, 520.0f, 320.0f);
  kit.Label("txtShopSMS", &page, 0.0f, 40.0f, 440.0f, 20, "Nạp điểm qua SMS");
  kit.Button("btnShopSMSClose", &page, 240.0f, 140.0f, 48.0f, 48.0f, "onClickShopSMSClose",
             UiKit::Call(gui, &GuiController::onClickShopSMSClose));
  return page;
}

// The row is built without a parent, as a template's root. Its columns fit side by side in the 680
// width: the serial covers -10 to 160, the amount 165 to 235, the sync button 240 to 296 and the
// delete button 302 to 338, just inside the edge at 340. Widening one means shifting its
// neighbours.
engine::GameObject& HistoryRow(engine::Scene& scene) {
  UiKit kit(scene);
  engine::GameObject& row = kit.Element("PDItem2", nullptr, 0.0f, 0.0f, 680.0f, 36.0f);
  auto& item = row.AddComponent<Pendra::PDItem2>();
  item.numText = TextOf(kit.Label("numText", &row, -320.0f, 0.0f, 30.0f, 16));
  item.cardName = TextOf(kit.Label("cardName", &row, -255.0f, 0.0f, 90.0f, 16));
  item.maThe = TextOf(kit.Label("maThe", &row, -110.0f, 0.0f, 180.0f, 16));
  item.soSerial = TextOf(kit.Label("soSerial", &row, 75.0f, 0.0f, 170.0f, 16));
  item.amount = TextOf(kit.Label("amount", &row, 200.0f, 0.0f, 70.0f, 16));
  // The buttons call the item on their own row, so a click needs no row index.
  const engine::Ref<Pendra::PDItem2> r = item.ref<Pendra::PDItem2>();
  engine::GameObject& sync = kit.Button("btnSync", &row, 268.0f, 0.0f, 56.0f, 32.0f, "OnClickSynced",
                                        UiKit::Call(r, &Pendra::PDItem2::OnClickSynced), "Sync");
  // The text is made smaller to suit a button only 56 wide.
  if (auto* label = sync.GetComponentInChildren<engine::Text>()) label->fontSize = 13;
  item.btnSync = sync.GetComponent<engine::Button>()->ref<engine::Button>();
  engine::GameObject& del = kit.Button("buttonDel", &row, 320.0f, 0.0f, 36.0f, 32.0f, "onClickDel",
                                       UiKit::Call(r, &Pendra::PDItem2::onClickDel));
  item.del = del.GetComponent<engine::Button>()->ref<engine::Button>();
  return row;
}

// This row only displays: it has no buttons, and its two columns cover -300 to 0 and 50 to 250.
engine::GameObject& TopRow(engine::Scene& scene) {
  UiKit kit(scene);
  engine::GameObject& row = kit.Element("PDItem2_topinfo", nullptr, 0.0f, 0.0f, 680.0f, 36.0f);
  auto& item = row.AddComponent<Pendra::PDItem2_topinfo>();
  item.nameAcc = TextOf(kit.Label("nameAcc", &row, -150.0f, 0.0f, 300.0f, 16));
  item.amount = TextOf(kit.Label("amount", &row, 150.0f, 0.0f, 200.0f, 16));
  return row;
}

}  // namespace

// What is registered is the builder functions, not finished rows, so no row object is created by
// this call.
void RegisterCardShopTemplates(engine::Engine& engine) {
  engine.resources().RegisterTemplate(kHistoryRow, HistoryRow);
  engine.resources().RegisterTemplate(kTopRow, TopRow);
}

// The addresses in the result point at objects created through the kit, and nothing here ties
// their lifetime to the struct. The slider is used only as the parent of the menu button below.
AccountPanels BuildAccountPanels(UiKit& kit, engine::GameObject* canvas, const Gui& gui, engine::GameObject& slider) {
  AccountPanels panels;
  panels.totalTab = &BuildTotalTab(kit, canvas, gui);
  panels.shopCode = &BuildShopCode(kit, canvas, gui);
  panels.shopSms = &BuildShopSMS(kit, canvas, gui);
  panels.transfer = &BuildTransfer(kit, canvas, gui);
  panels.changePass = &BuildChangePass(kit, canvas, gui);
  // The in-game menu opens the password page.
  using namespace play_layout;
  // Six steps below the menu's first position, using the same layout constants as the play screen,
  // so the button keeps to the column if the spacing changes.
  kit.Button("btnChangePassOpen", &slider, 0.0f, kMenuFirstY - 6.0f * kColumnStep, kColumnButton, kColumnButton,
             "onClickChangePassOpen", UiKit::Call(gui, &GuiController::onClickChangePassOpen));
  return panels;
}

}  // namespace content
