#include "screens/trade_mark_item_controller.h"

#include "engine/device.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/text_services.h"
#include "engine/wired_name.h"
#include "state/constant.h"
#include "state/util.h"

namespace {

// The labels of a row of the trade market's list.
const engine::WiredName kPlayerName{{"Prefabs/TradeMarkItem"}, "PlayerName"};
const engine::WiredName kPhoneNumber{{"Prefabs/TradeMarkItem"}, "PhoneNumber"};
const engine::WiredName kCoinValue{{"Prefabs/TradeMarkItem"}, "Coin_value"};
const engine::WiredName kMoneyValue{{"Prefabs/TradeMarkItem"}, "Money_value"};

}  // namespace

void TradeMarkItemController::Init(int index, std::string phoneNumber, std::string coinValue,
                                   std::string moneyvalue) {
  Index = index;
  m_PhoneNumber = std::move(phoneNumber);
  m_CoinValue = std::move(coinValue);
  m_MoneyValue = std::move(moneyvalue);
}

void TradeMarkItemController::Start() {
  auto show = [this](const engine::WiredName& child, std::string text) {
    engine::GameObject* object = child.Below(gameObject());
    if (auto* label = object ? object->GetComponent<engine::Text>() : nullptr) label->text = std::move(text);
  };
  show(kPlayerName, Util::ShownName(Constant::m_UserName));
  show(kPhoneNumber, m_PhoneNumber);
  show(kCoinValue, FormatAmount(m_CoinValue, kPoints));
  show(kMoneyValue, FormatAmount(m_MoneyValue, kMoney));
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
