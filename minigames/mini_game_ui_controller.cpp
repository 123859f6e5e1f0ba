/*
 * Slides the popup in and out through PanelMover objects and keeps the dice game's open flag in
 * step. A bar press disables buttons for a moment and toggles; opening runs as a routine one frame
 * later, while closing starts its slide at once and shrinks the popup when the slide's callback
 * runs. The two result effects are movers of their own, and a mover that is not set is skipped.
 */
#include "minigames/mini_game_ui_controller.h"

#include "engine/game_object.h"
#include "engine/wired_name.h"
#include "minigames/mini_game_popup_controller.h"

namespace {

// The dice game's popup frame, whose slides open and close the dice game.
const engine::WiredName kPopup{{"game"}, "PopupMiniGameTaiXiu"};

void MoveIn(const engine::Ref<engine::PanelMover>& mover) {
  if (mover) mover->MoveIn();
}

void Show(const engine::Ref<engine::PanelMover>& mover, bool shown) {
  if (mover) mover->gameObject().SetActive(shown);
}

}  // namespace

void MiniGameUIController::Awake() {
  if (m_MiniGameUI) m_MiniGameUI->SetAutoAnimate(false);
}

void MiniGameUIController::OnEnable() { Awake(); }

void MiniGameUIController::Start() { CloseBar(); }

void MiniGameUIController::SetOpen(bool open) {
  // Only a mover whose object has the dice popup's name may touch the flag; with another panel
  // wired in, isOpen stays as it was.
  if (m_MiniGameUI && m_MiniGameUI->gameObject().name() == kPopup.path()) MiniGamePopupController::isOpen = open;
}

void MiniGameUIController::OnButton_Bar() {
  // Comes before the toggle, so that a quick second press does not reverse the slide just begun.
  if (m_MiniGameUI) DisableButtonForSeconds(m_MiniGameUI->gameObject(), kDisableSeconds);
  ToggleBar();
}

void MiniGameUIController::DisableButtonForSeconds(engine::GameObject& object, float DisableTime) {
  if (m_MiniGameUI) m_MiniGameUI->DisableButtonsFor(object, DisableTime);
}

void MiniGameUIController::ToggleBar() {
  // Read before the flip, because CloseBar writes m_MiniGame_IsOn itself.
  const bool wasOn = m_MiniGame_IsOn;
  m_MiniGame_IsOn = !m_MiniGame_IsOn;
  if (wasOn) {
    CloseBar();
    return;
  }
  SetOpen(true);
  StartRoutine(DialogMoveIn({0.0f, 0.0f}));
}

void MiniGameUIController::CloseBar() {
  m_MiniGame_IsOn = false;
  SetOpen(false);
  if (!m_MiniGameUI) return;
  // The callback holds its own Ref instead of this, and tests it because the popup may be gone
  // when the slide ends.
  engine::Ref<engine::PanelMover> mover = m_MiniGameUI;
  mover->MoveOut([mover] {
    if (mover) mover->gameObject().SetLocalScale({0.0f, 0.0f, 0.0f});
  });
}

engine::Routine MiniGameUIController::DialogMoveIn(engine::Vector2 PosMoveIn) {
  co_await engine::NextFrame{};
  // Tested after the wait, since the mover can disappear during that frame.
  if (!m_MiniGameUI) co_return;
  engine::PanelMover& mover = *m_MiniGameUI;
  mover.SetStartPoint(PosMoveIn);
  mover.Reset();
  // CloseBar leaves the scale at zero; without this the popup would slide in unseen.
  mover.gameObject().SetLocalScale({1.0f, 1.0f, 1.0f});
  mover.MoveIn();
}

void MiniGameUIController::gfxTaiRun() {
  // The other side goes first, as its effect may still be showing from an earlier throw.
  Show(m_gfxXiu, false);
  Show(m_gfxTai, true);
  if (m_gfxTai) m_gfxTai->Reset();
  MoveIn(m_gfxTai);
}
void MiniGameUIController::gfxXiuRun() {
  Show(m_gfxTai, false);
  Show(m_gfxXiu, true);
  if (m_gfxXiu) m_gfxXiu->Reset();
  MoveIn(m_gfxXiu);
}
void MiniGameUIController::HideResultEffects() {
  Show(m_gfxTai, false);
  Show(m_gfxXiu, false);
}
void MiniGameUIController::RunHistoryBtn16Animation() { MoveIn(m_History_btn16); }
