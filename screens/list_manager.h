#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
class Scrollbar;
}  // namespace engine

namespace Pendra {

class PDItem;

// A checked list of rows made from a template under a container, with a select-all control that
// shows whether none, some or all rows are on, and a vertical scroll bar that shows while the list
// scrolls and hides 2 s after. Its handlers are bound by a scene.
class ListManager : public engine::Component {
 public:
  enum ToggleState : std::int32_t { Unchecked = 0, Partial = 1, Checked = 2 };

  engine::Ref<engine::Scrollbar> scrollbarV;
  // The select-all control's sprite for each state.
  std::array<std::string, 3> stateSprites;
  ToggleState tglStateSlctAll = Unchecked;
  // The select-all control (it carries an image).
  engine::Ref<engine::GameObject> btnSlctAll;
  std::vector<engine::Ref<PDItem>> pdList;
  engine::Ref<engine::GameObject> PD_ListContainer;
  // The row template's path.
  std::string pdItemPrefab;

  // A row from the template under the container, appended to the list; nothing when the template
  // is not a row.
  void AddItem();
  // The scroll view moved: the scroll bar shows, and hides 2 s later.
  void OnScrollRectValueChanged();
  void HideScrollbar() { SetScrollBarVisibility(false); }
  void SetScrollBarVisibility(bool status);
  // Checked and Unchecked set the state and the control's sprite; Partial looks at the rows:
  // some on and some off is Partial, all on is Checked, all off is Unchecked, no row changes nothing.
  void ChangeToggleState(ToggleState state);
  // Unchecked or Partial: every row on (Checked); Checked: every row off (Unchecked).
  void TglSelectAllClickHandler();
  // Back to the first scene, the main menu.
  void BackMain();

  void Start() override;
};

}  // namespace Pendra
