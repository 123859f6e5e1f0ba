#include "screens/trade_market_confirm_sell_ctlr.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input_field.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/wired_name.h"
#include "play/prefab_manager.h"
#include "screens/list_view_controller.h"
#include "screens/popup_slide.h"
#include "screens/trade_mark_item_controller.h"
#include "state/constant.h"
#include "state/util.h"

bool TradeMarketConfirmSellCtlr::isOpen = false;

namespace {

// What the dialog finds in itself, and where its offers go in the list view.
constexpr const char* kDialog = "TradeMarketConfirmSell";
const engine::WiredName kName{{"game"}, {kDialog}, TradeMarketConfirmSellCtlr::kPlayerName};
const engine::WiredName kRows{{"game"}, {"ListView"}, ListViewController::kRowParent};
using Ctlr = TradeMarketConfirmSellCtlr;
struct FieldNames {
  const char* field;
  engine::WiredName input;
  engine::WiredName text;
};
std::string TextPath(const Ctlr::Field& f) { return std::string(f.field) + "/" + f.text; }
const FieldNames kFields[] = {
    {Ctlr::kPhone.field, {{"game"}, {kDialog}, Ctlr::kPhone.field}, {{"game"}, {kDialog}, TextPath(Ctlr::kPhone)}},
    {Ctlr::kScore.field, {{"game"}, {kDialog}, Ctlr::kScore.field}, {{"game"}, {kDialog}, TextPath(Ctlr::kScore)}},
    {Ctlr::kMoney.field, {{"game"}, {kDialog}, Ctlr::kMoney.field}, {{"game"}, {kDialog}, TextPath(Ctlr::kMoney)}},
};

const FieldNames* NamesOf(const TradeMarketConfirmSellCtlr::Field& field) {
  for (const FieldNames& names : kFields) {
    if (names.field == field.field) return &names;
  }
  return nullptr;
}

}  // namespace

void TradeMarketConfirmSellCtlr::Awake() {
  if (m_panelTradeMarketConfirmSell) m_panelTradeMarketConfirmSell->SetAutoAnimate(false);
}

void TradeMarketConfirmSellCtlr::OnEnable() { Awake(); }

void TradeMarketConfirmSellCtlr::Start() {
  isOpen = false;
  if (m_panelTradeMarketConfirmSell) PopupSlide::Hide(*m_panelTradeMarketConfirmSell);
  if (engine::GameObject* name = kName.Below(gameObject())) {
    if (auto* text = name->GetComponent<engine::Text>()) text->text = Util::ShownName(Constant::m_UserName);
  }
  for (const Field& field : {kPhone, kScore, kMoney}) ShowLabel(field);
}

void TradeMarketConfirmSellCtlr::ToggleBar() {
  // Flipped first, as the new value picks the slide below.
  isOpen = !isOpen;
  // Keeps a quick second press from turning the slide round at once.
  DisableButtonForSeconds(gameObject(), kDisableSeconds);
  if (isOpen) {
    StartRoutine(DialogMoveIn(0));
  } else {
    PopupSlide::SlideOut(m_panelTradeMarketConfirmSell);
  }
}

engine::Routine TradeMarketConfirmSellCtlr::DialogMoveIn(int) {
  // The dialog always grows out of the middle of the screen.
  co_await PopupSlide::SlideIn(m_panelTradeMarketConfirmSell);
}

void TradeMarketConfirmSellCtlr::DisableButtonForSeconds(engine::GameObject& root, float DisableTime) {
  if (m_panelTradeMarketConfirmSell) m_panelTradeMarketConfirmSell->DisableButtonsFor(root, DisableTime);
}

void TradeMarketConfirmSellCtlr::OnChoosePhoneEndEdit() { str_PhoneNumber = FieldText(kPhone); }
void TradeMarketConfirmSellCtlr::OnChooseScoreEndEdit() { str_ScoreNumber = FieldText(kScore); }
void TradeMarketConfirmSellCtlr::OnChooseMoneyEndEdit() { str_MoneyNumber = FieldText(kMoney); }

void TradeMarketConfirmSellCtlr::OnConfirmClick() {
  ListViewController* list = m_ListViewObj ? m_ListViewObj->GetComponent<ListViewController>() : nullptr;
  engine::GameObject* rows = m_ListViewObj ? kRows.Below(*m_ListViewObj) : nullptr;
  if (!list || !rows) {
    engine::Log::Warning("the trade market's dialog has no list view to list the offer in");
    return;
  }
  engine::GameObject* row = engine().Instantiate(PrefabManager::Instance().tradeMarkItem, rows);
  auto* item = row ? row->GetComponent<TradeMarkItemController>() : nullptr;
  if (!item) {
    // The entered values stay, so nothing typed is lost.
    engine::Log::Warning("the trade market's row template is missing or holds no row");
    if (row) engine().Destroy(*row);
    return;
  }
  item->Init(0, str_PhoneNumber, str_ScoreNumber, str_MoneyNumber);
  list->AddRow(*row);
  str_PhoneNumber.clear();
  str_ScoreNumber.clear();
  str_MoneyNumber.clear();
  for (const Field& field : {kPhone, kScore, kMoney}) {
    if (engine::GameObject* object = FieldObject(field)) {
      if (auto* input = object->GetComponent<engine::InputField>()) input->SetText("");
    }
    ShowLabel(field);
  }
  ToggleBar();
}

engine::GameObject* TradeMarketConfirmSellCtlr::FieldObject(const Field& field) const {
  const FieldNames* names = NamesOf(field);
  return names ? names->input.Below(gameObject()) : gameObject().Find(field.field);
}

std::string TradeMarketConfirmSellCtlr::FieldText(const Field& field) const {
  engine::GameObject* object = FieldObject(field);
  auto* input = object ? object->GetComponent<engine::InputField>() : nullptr;
  return input ? input->text() : std::string();
}

void TradeMarketConfirmSellCtlr::ShowLabel(const Field& field) {
  const FieldNames* names = NamesOf(field);
  engine::GameObject* child = names ? names->text.Below(gameObject()) : nullptr;
  if (auto* text = child ? child->GetComponent<engine::Text>() : nullptr) text->text = field.label;
}
