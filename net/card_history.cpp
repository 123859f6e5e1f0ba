#include "net/card_history.h"

#include "engine/json.h"
#include "engine/log.h"
#include "state/constant.h"
#include "state/util.h"

std::string CardHistory::Key() { return Constant::STORE_CARD_HISTORY + Constant::m_UserName; }

std::string CardHistory::Text() { return Util::GetStringFromStorage(Key()); }

engine::Json CardHistory::Parse(std::string_view text) {
  if (text.empty()) {
    engine::Json empty;
    empty.Set("cardInfo", engine::Json::Array());
    return empty;
  }
  std::optional<engine::Json> parsed = engine::Json::Parse(text);
  if (!parsed || !parsed->isObject()) return engine::Json::Null();
  const engine::Json cards = parsed->Get("cardInfo");
  if (!cards.isArray()) return engine::Json::Null();
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (!cards.At(i).isObject()) return engine::Json::Null();
  }
  return *parsed;
}

engine::Json CardHistory::Load() {
  const std::string key = Key();
  const std::string text = Util::GetStringFromStorage(key);
  engine::Json record = Parse(text);
  if (!record.isNull()) return record;
  // Kept aside, never lost: the first free backup key (an older backup is not replaced).
  std::string backup = key + kBackupSuffix;
  for (int n = 2; !Util::GetStringFromStorage(backup).empty(); ++n) {
    backup = key + kBackupSuffix + std::to_string(n);
  }
  Util::SetStringToStorage(backup, text);
  Util::SetStringToStorage(key, "");
  engine::Log::Warning("the card history of this user could not be read; it is kept aside and a new one starts");
  return Parse("");
}

void CardHistory::Append(std::string_view cardName, std::string_view cardNumber, std::string_view cardSerial,
                         std::string_view cardAmount) {
  engine::Json record = Load();
  engine::Json entry;
  entry.Set("cardName", cardName);
  entry.Set("cardNumber", cardNumber);
  entry.Set("cardSerial", cardSerial);
  entry.Set("cardAmount", cardAmount);
  engine::Json cards = record.Get("cardInfo");
  cards.Append(entry);
  record.Set("cardInfo", cards);
  Util::SetStringToStorage(Key(), record.Dump());
}

void CardHistory::Remove(std::size_t i) {
  engine::Json record = Load();
  engine::Json cards = record.Get("cardInfo");
  cards.RemoveAt(i);
  record.Set("cardInfo", cards);
  Util::SetStringToStorage(Key(), record.Dump());
}
