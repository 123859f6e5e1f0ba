/*
 * Fills a list row and reports its toggle changes to the nearest ListManager, searching from the
 * row upwards.
 */
#include "screens/pd_item.h"

#include "engine/game_object.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include "screens/list_manager.h"

namespace Pendra {

void PDItem::SetValues(bool isChecked, const std::string& nameString) {
  if (nameTxt) nameTxt->text = nameString;
  // Set without notifying, so filling a row does not count as a user's change and reach
  // ToggleClicked.
  if (tglBtn) tglBtn->SetIsOnWithoutNotify(isChecked);
}

void PDItem::ToggleClicked(bool) {
  for (engine::GameObject* o = &gameObject(); o; o = o->parent()) {
    if (auto* list = o->GetComponent<ListManager>()) {
      list->ChangeToggleState(ListManager::Partial);
      return;
    }
  }
}

std::string PDItem::TrimQuotes(std::string_view text) {
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace Pendra
