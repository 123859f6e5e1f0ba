#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/panel_mover.h"
#include "engine/rect_transform.h"
#include "engine/ref.h"
#include "engine/vector.h"

namespace engine {
class GameObject;
}  // namespace engine

// The mini-game launcher: a button that the user drags about the canvas (it moves its parent, and
// never leaves the canvas) and that, tapped, slides the bar of mini-game buttons in and itself out,
// or back. The release that ends a drag is not a tap. The bar starts hidden.
class ButtonMinigameController : public engine::Component {
 public:
  static constexpr float kDisableSeconds = 1.0f;

  engine::Ref<engine::GameObject> m_Canvas;
  engine::Ref<engine::PanelMover> m_ButtonMinigame;
  engine::Ref<engine::PanelMover> m_BarMenu;
  bool m_Bar_IsOn = false;
  // A drag has moved the launcher since the last tap; shared by every launcher.
  static bool isCtrlDragging;
  engine::Vector2 pointerOffset;  // the press point from the parent's position, in canvas units
  engine::Ref<engine::RectTransform> canvasRectTransform;
  engine::Ref<engine::RectTransform> panelRectTransform;

  // The tap: clears a drag, or disables the launcher's buttons for 1 s and toggles the bar.
  void OnButton_Bar();
  void ToggleBar();
  void CloseBar();
  void DisableButtonForSeconds(engine::GameObject& object, float DisableTime);

  using engine::Component::OnDrag;
  using engine::Component::OnEndDrag;
  // Drags to a screen point (pixels): the parent follows the grip, held inside the canvas.
  void OnDrag(engine::Vector2 screenPx);
  void OnEndDrag() {}

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;

  static void ResetForTests() { isCtrlDragging = false; }

 private:
  std::optional<int> pointer_;
  engine::Vector2 last_;
};
