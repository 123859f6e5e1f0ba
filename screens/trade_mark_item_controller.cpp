/*
 * Shows one offer and dials its number. Init stores the texts and Start copies them to the labels
 * once, so Init has to come first. MakeCall_onClick works from the stored number and not from the
 * label, and the static helpers DialUrl and FormatAmount do the text conversion.
 */
#include "screens/trade_mark_item_controller.h"

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/text_services.h"
#include "state/constant.h"

void TradeMarkItemController::Init(int index, std::string phoneNumber, std::string coinValue,
                                   std::string moneyvalue) {
  Index = index;
  m_PhoneNumber = std::move(phoneNumber);
  m_CoinValue = std::move(coinValue);
  m_MoneyValue = std::move(moneyvalue);
}

void TradeMarkItemController::Start() {
  auto show = [this](const char* child, std::string text) {
    engine::GameObject* object = gameObject().Find(child);
    // A missing child, or one without a text, is skipped, so the other labels still fill.
    if (auto* label = object ? object->GetComponent<engine::Text>() : nullptr) label->text = std::move(text);
  };
  // The name comes from Constant and not from the offer.
  show("PlayerName", Constant::m_UserName);
  show("PhoneNumber", m_PhoneNumber);
  show("Coin_value", FormatAmount(m_CoinValue, kPoints));
  show("Money_value", FormatAmount(m_MoneyValue, kMoney));
}

void TradeMarkItemController::MakeCall_onClick() {
  const std::string url = DialUrl(m_PhoneNumber);
  if (url.empty()) {
    engine::Log::Warning("the offer's phone number holds nothing to dial; the dialer is not opened");
    return;
  }
  engine().device().OpenURL(url);
}

std::string TradeMarkItemController::DialUrl(std::string_view phoneNumber) {
  std::string dial;
  for (const char c : phoneNumber) {
    if ((c >= '0' && c <= '9') || c == '+' || c == '*') {
      dial += c;
    } else if (c == '#') {
      dial += "%23";  // a bare '#' would end the number and start a fragment
    }
  }
  return dial.empty() ? std::string() : "tel://" + dial;
}

std::string TradeMarkItemController::FormatAmount(std::string_view value, std::string_view unit) {
  const std::optional<std::int32_t> n = engine::Json::ParseInt32(value);
  // Text that does not parse keeps its own wording and gets no unit.
  if (!n) return std::string(value);
  std::string shown = *n == 0 ? std::string() : engine::TextServices::FormatNumber(*n, "vi-VN");
  shown += ' ';
  shown += unit;
  return shown;
}
