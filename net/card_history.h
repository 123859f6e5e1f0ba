#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {
class Json;
}

// The cards this device has received, per user: one enciphered store entry under
// Constant::STORE_CARD_HISTORY + the user name, holding {"cardInfo":[{"cardName", "cardNumber",
// "cardSerial", "cardAmount"}, ...]}, oldest first, every member a JSON string. A missing or empty
// entry is an empty history. An entry that cannot be read as such a record is never overwritten: it
// is first kept aside under the same key + "#damaged" (then "#damaged2", ...), with a warning that
// names no value, and a new record starts. The record never leaves the device and no log line
// carries its text.
class CardHistory {
 public:
  static constexpr const char* kBackupSuffix = "#damaged";

  // STORE_CARD_HISTORY + Constant::m_UserName.
  static std::string Key();
  // The stored text of the current user ("" when there is none).
  static std::string Text();
  // The current user's record, an object with the array "cardInfo"; a damaged entry is kept
  // aside first.
  static engine::Json Load();
  // Appends a card and stores the record.
  static void Append(std::string_view cardName, std::string_view cardNumber, std::string_view cardSerial,
                     std::string_view cardAmount);
  // Removes entry i (0-based; outside the array nothing) and stores the record again.
  static void Remove(std::size_t i);
  // Parses a record text: "" is the empty record; anything but an object whose "cardInfo" is an
  // array of objects gives a null Json.
  static engine::Json Parse(std::string_view text);
};
