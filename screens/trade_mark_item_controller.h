#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"

// A row of the trade market: the user's name, the offer's phone number, points and money, and a
// call button that opens the dialer on the number.
class TradeMarkItemController : public engine::Component {
 public:
  static constexpr const char* kPoints = "Điểm";
  static constexpr const char* kMoney = "đ";

  int Index = 0;
  std::string m_PhoneNumber;
  std::string m_CoinValue;
  std::string m_MoneyValue;

  void Init(int index, std::string phoneNumber, std::string coinValue, std::string moneyvalue);
  // Opens the dialer on the phone number (see DialUrl); a number without a dial character opens
  // nothing.
  void MakeCall_onClick();

  // Fills "PlayerName", "PhoneNumber", "Coin_value" and "Money_value".
  void Start() override;

  // The dialer's address: "tel://" and the number's dial characters (digits, '+', '*', and '#'
  // written "%23"), every other character left out; "" when none is left.
  static std::string DialUrl(std::string_view phoneNumber);
  // A whole number in Vietnamese grouping followed by a space and the unit: "1.500.000 Điểm"; a
  // zero shows no digits (" Điểm"). A text that is no whole number of 32 bits is shown as entered.
  static std::string FormatAmount(std::string_view value, std::string_view unit);
};
