#pragma once

#include <cstdint>
#include <string>

#include "engine/ref.h"
#include "screens/pd_item.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Pendra {

// A row of the card history: its number, the card's type, PIN, serial and value, a delete button
// ("buttonDel") and a sync button.
class PDItem2 : public PDItem {
 public:
  engine::Ref<engine::Button> btnSync;
  engine::Ref<engine::Button> del;
  engine::Ref<engine::Text> numText;
  engine::Ref<engine::Text> cardName;
  engine::Ref<engine::Text> maThe;
  engine::Ref<engine::Text> soSerial;
  engine::Ref<engine::Text> amount;
  bool synched = false;

  void SetData(bool isOn, const std::string& nameString) { SetValues(isOn, nameString); }
  // The four texts with their quotes removed; numText shows num.
  void SetCardData(std::int32_t num, const std::string& name, const std::string& the, const std::string& serial,
                   const std::string& value);
  // The same without the number (the header row).
  void SetCardData(const std::string& name, const std::string& the, const std::string& serial,
                   const std::string& value);
  // DelCardInfo(numText - 1) on the history tab's controller ("PanelHistoryTab/Panel").
  void onClickDel();
  // Once: synched, and the animator trigger "play" (whose end calls SyncCompleted).
  void OnClickSynced();
  // The sync button says "Synched" and stops taking clicks.
  void SyncCompleted();
};

// A row of a top list: the account's name and the value of its cards.
class PDItem2_topinfo : public PDItem {
 public:
  engine::Ref<engine::Text> nameAcc;
  engine::Ref<engine::Text> amount;

  void SetData(bool isOn, const std::string& nameString) { SetValues(isOn, nameString); }
  // Each text without its leading and trailing quotes.
  void SetTopInfo(const std::string& name, const std::string& value);
};

}  // namespace Pendra
