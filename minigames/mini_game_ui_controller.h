#pragma once

#include "engine/component.h"
#include "engine/panel_mover.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
}  // namespace engine

// The dice game's show/hide controller, beside MiniGamePopupController on the popup: the scene's
// buttons (the mini-game bar among them) toggle the popup in and out, which keeps
// MiniGamePopupController::isOpen. Moved out, the popup is scaled to nothing; it grows back when
// it moves in from the middle of the screen.
class MiniGameUIController : public engine::Component {
 public:
  static constexpr float kDisableSeconds = 0.5f;

  engine::Ref<engine::GameObject> m_Canvas;
  engine::Ref<engine::PanelMover> m_MiniGameUI;
  engine::Ref<engine::PanelMover> m_gfxTai;
  engine::Ref<engine::PanelMover> m_gfxXiu;
  engine::Ref<engine::PanelMover> m_History_btn16;
  bool m_MiniGame_IsOn = false;

  // The buttons below the popup are off for 0.5 s, then the popup toggles.
  void OnButton_Bar();
  void ToggleBar();
  void CloseBar();
  void DisableButtonForSeconds(engine::GameObject& object, float DisableTime);
  // The side's result effect shows and moves in; the other side's hides.
  void gfxTaiRun();
  void gfxXiuRun();
  // Both result effects hide (a new throw starts).
  void HideResultEffects();
  void RunHistoryBtn16Animation();

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  engine::Routine DialogMoveIn(engine::Vector2 PosMoveIn);
  void SetOpen(bool open);
};
