/*
 * Opens and closes a popup through PopupSlide, with m_showPanelConfirmQuitGame deciding which way
 * ToggleBar goes, after Awake and OnEnable have turned off the mover's own animation and Start has
 * hidden the dialog.
 */
#include "screens/panel_confirm_quit_controller.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ports.h"
#include "screens/mini_game_port.h"
#include "screens/popup_slide.h"

void PanelConfirmQuitController::Awake() {
  if (m_panelConfirmQuitGame) m_panelConfirmQuitGame->SetAutoAnimate(false);
}

void PanelConfirmQuitController::OnEnable() { Awake(); }

void PanelConfirmQuitController::Start() {
  if (m_panelConfirmQuitGame) PopupSlide::Hide(*m_panelConfirmQuitGame);
}

void PanelConfirmQuitController::OnButton_Bar() {
  if (m_panelConfirmQuitGame) {
    m_panelConfirmQuitGame->DisableButtonsFor(m_panelConfirmQuitGame->gameObject(), kDisableSeconds);
  }
  ToggleBar();
}

void PanelConfirmQuitController::ToggleBar() {
  const bool wasShown = m_showPanelConfirmQuitGame;
  // Flips even when no panel is set, so the flag follows the presses and not the panel.
  m_showPanelConfirmQuitGame = !m_showPanelConfirmQuitGame;
  if (!m_panelConfirmQuitGame) return;
  if (wasShown) {
    PopupSlide::SlideOut(m_panelConfirmQuitGame);
    return;
  }
  StartRoutine(PopupSlide::SlideIn(m_panelConfirmQuitGame));
  // The dice game keeps its own open flag; it hears of the slide-in through the mini-games' port.
  if (m_panelConfirmQuitGame->gameObject().name() == kMiniGamePopup) engine::Ports::Get<MiniGamePort>().diceGameOpened();
}

// Unlike ToggleBar, this closes whatever the flag says, so the next toggle opens; SlideOut accepts
// an empty reference.
void PanelConfirmQuitController::CloseBar() {
  m_showPanelConfirmQuitGame = false;
  PopupSlide::SlideOut(m_panelConfirmQuitGame);
}

void PanelConfirmQuitController::QuitGame() { engine().RequestQuit(); }
