#include "screens/panel_confirm_quit_controller.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ports.h"
#include "screens/mini_game_port.h"

void PanelConfirmQuitController::Awake() {
  if (m_panelConfirmQuitGame) m_panelConfirmQuitGame->SetAutoAnimate(false);
}

void PanelConfirmQuitController::OnEnable() { Awake(); }

void PanelConfirmQuitController::Start() {
  if (m_panelConfirmQuitGame) m_panelConfirmQuitGame->gameObject().SetLocalScale({0.0f, 0.0f, 0.0f});
}

void PanelConfirmQuitController::OnButton_Bar() {
  if (m_panelConfirmQuitGame) {
    m_panelConfirmQuitGame->DisableButtonsFor(m_panelConfirmQuitGame->gameObject(), kDisableSeconds);
  }
  ToggleBar();
}

void PanelConfirmQuitController::ToggleBar() {
  const bool wasShown = m_showPanelConfirmQuitGame;
  m_showPanelConfirmQuitGame = !m_showPanelConfirmQuitGame;
  if (!m_panelConfirmQuitGame) return;
  if (wasShown) {
    engine::Ref<engine::PanelMover> mover = m_panelConfirmQuitGame;
    mover->MoveOut([mover] {
      if (mover) mover->gameObject().SetLocalScale({0.0f, 0.0f, 0.0f});
    });
    return;
  }
  StartRoutine(SlideIn());
  // The dice game keeps its own open flag; it hears of the slide-in through the mini-games' port.
  if (m_panelConfirmQuitGame->gameObject().name() == kMiniGamePopup) engine::Ports::Get<MiniGamePort>().diceGameOpened();
}

engine::Routine PanelConfirmQuitController::SlideIn() {
  co_await engine::NextFrame{};
  if (!m_panelConfirmQuitGame) co_return;
  // The dialog grows out of the middle of the screen, where it also goes back to.
  engine::PanelMover& mover = *m_panelConfirmQuitGame;
  mover.SetStartPoint({0.0f, 0.0f});
  mover.Reset();
  mover.gameObject().SetLocalScale({1.0f, 1.0f, 1.0f});
  mover.MoveIn();
}

void PanelConfirmQuitController::CloseBar() {
  m_showPanelConfirmQuitGame = false;
  if (!m_panelConfirmQuitGame) return;
  engine::Ref<engine::PanelMover> mover = m_panelConfirmQuitGame;
  mover->MoveOut([mover] {
    if (mover) mover->gameObject().SetLocalScale({0.0f, 0.0f, 0.0f});
  });
}

void PanelConfirmQuitController::QuitGame() { engine().RequestQuit(); }
