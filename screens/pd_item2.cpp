/*
 * Fills card and top-list rows with unquoted text and handles a card row's delete and sync
 * buttons. Text references that are empty are skipped.
 */
#include "screens/pd_item2.h"

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/wired_name.h"
#include "screens/gui_sell_card_controller.h"

namespace Pendra {
namespace {

const engine::WiredName kHistoryTab{{"game"}, "PanelHistoryTab"};
const engine::WiredName kHistoryList{{"game"}, {"PanelHistoryTab"}, "Panel"};

}  // namespace

void PDItem2::SetCardData(std::int32_t num, const std::string& name, const std::string& the,
                          const std::string& serial, const std::string& value) {
  SetCardData(name, the, serial, value);
  if (numText) numText->text = std::to_string(num);
}

void PDItem2::SetCardData(const std::string& name, const std::string& the, const std::string& serial,
                          const std::string& value) {
  if (cardName) cardName->text = TrimQuotes(name);
  if (maThe) maThe->text = TrimQuotes(the);
  if (soSerial) soSerial->text = TrimQuotes(serial);
  if (amount) amount->text = TrimQuotes(value);
}

// The row's place is read back from its displayed number, which starts at 1: "3" deletes entry 2.
// Text that is not a number, or is below 1, deletes nothing, so the index passed on is never
// negative.
void PDItem2::onClickDel() {
  if (!numText) return;
  const std::optional<std::int32_t> n = engine::Json::ParseInt32(numText->text);
  if (!n || *n < 1) return;
  engine::GameObject* panel = kHistoryTab.In(scene());
  engine::GameObject* holder = panel ? kHistoryList.Below(*panel) : nullptr;
  if (auto* controller = holder ? holder->GetComponent<GuiSellCardController>() : nullptr) {
    controller->DelCardInfo(*n - 1);
  }
}

void PDItem2::OnClickSynced() {
  if (synched) return;
  // Set before anything else happens, so further taps neither replay the animation nor complete
  // twice.
  synched = true;
  if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
    // With an animator, completion is not called from here; without one it follows at once.
    animator->SetTrigger("play");
  } else {
    SyncCompleted();
  }
}

void PDItem2::SyncCompleted() {
  engine::Log::Diagnostic("I am in Sync Compelete");
  if (!btnSync) return;
  if (auto* text = btnSync->gameObject().GetComponentInChildren<engine::Text>(true)) text->text = "Synched";
  // The button stays disabled, matching synched, which is not cleared here.
  btnSync->interactable = false;
}

void PDItem2_topinfo::SetTopInfo(const std::string& name, const std::string& value) {
  if (nameAcc) nameAcc->text = TrimQuotes(name);
  if (amount) amount->text = TrimQuotes(value);
}

}  // namespace Pendra
