/*
 * Keeps a list of checkable rows, their select-all control and a scroll bar that hides itself.
 * AddItem fills pdList, and the select-all code reads and sets the toggles of those rows.
 */
#include "screens/list_manager.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/scrollbar.h"
#include "engine/toggle.h"
#include "screens/pd_item.h"

namespace Pendra {

void ListManager::Start() {
  // Rows added before Start are no longer tracked after it.
  pdList.clear();
  SetScrollBarVisibility(false);
}

void ListManager::AddItem() {
  engine::GameObject* row = engine().Instantiate(pdItemPrefab, PD_ListContainer.get());
  auto* item = row ? row->GetComponent<PDItem>() : nullptr;
  if (!item) {
    engine::Log::Warning("the list's row template \"" + pdItemPrefab + "\" is not a list row");
    if (row) engine().Destroy(*row);
    return;
  }
  pdList.push_back(item->ref<PDItem>());
}

void ListManager::OnScrollRectValueChanged() {
  SetScrollBarVisibility(true);
  // Restarts the wait: scrolling at 0 s and again at 1.5 s hides the bar at 3.5 s, not at 2 s.
  CancelInvoke("HideScrollbar");
  Invoke("HideScrollbar", 2.0f, [this] { HideScrollbar(); });
}

void ListManager::SetScrollBarVisibility(bool status) {
  if (engine::Scrollbar* bar = scrollbarV.get()) bar->gameObject().SetActive(status);
}

void ListManager::ChangeToggleState(ToggleState state) {
  if (state == Partial) {
    std::size_t on = 0;
    std::size_t rows = 0;
    for (const engine::Ref<PDItem>& ref : pdList) {
      const PDItem* item = ref.get();
      // Rows that are gone or have no toggle are not counted, so they cannot keep the state from
      // becoming Checked.
      if (!item || !item->tglBtn) continue;
      ++rows;
      on += item->tglBtn->isOn() ? 1 : 0;
    }
    if (rows == 0) return;
    // The nested call skips the counting, so it goes one level deep. Of three rows, three on gives
    // Checked and two on stays Partial.
    if (on == rows) return ChangeToggleState(Checked);
    if (on == 0) return ChangeToggleState(Unchecked);
  }
  tglStateSlctAll = state;
  if (engine::GameObject* control = btnSlctAll.get()) {
    // The state is the index, so stateSprites must follow the enum's order.
    if (auto* image = control->GetComponent<engine::Image>()) image->sprite = stateSprites[static_cast<std::size_t>(state)];
  }
}

void ListManager::TglSelectAllClickHandler() {
  const bool on = tglStateSlctAll != Checked;
  for (const engine::Ref<PDItem>& ref : pdList) {
    // Set without notifying, so the state is settled once, after the loop.
    if (PDItem* item = ref.get(); item && item->tglBtn) item->tglBtn->SetIsOnWithoutNotify(on);
  }
  ChangeToggleState(on ? Checked : Unchecked);
}

void ListManager::BackMain() { engine().LoadScene("MainMenu"); }

}  // namespace Pendra
