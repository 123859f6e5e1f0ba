/*
 * Keeps the bar's two sliding panels, its flag and the toggle's mark in step. The toggle flips the
 * flag and slides one panel in as the other goes out. A menu entry closes the bar first and then
 * passes the request to GuiController::me, so without a controller the bar still closes.
 */
#include "screens/button_controller.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "screens/gui_controller.h"
#include "state/constant.h"

namespace {

void SlideIn(engine::Ref<engine::PanelMover>& m) {
  if (m) m->MoveIn();
}
void SlideOut(engine::Ref<engine::PanelMover>& m) {
  if (m) m->MoveOut();
}

}  // namespace

void ButtonController::AutoAnimateOff() {
  for (auto* m : {&m_RightBar_A, &m_RightBar_B, &m_RightBar_C, &transferPanel}) {
    // Unset panels are skipped, so a scene may leave some of the four out.
    if (*m) (*m)->SetAutoAnimate(false);
  }
}

void ButtonController::Awake() { AutoAnimateOff(); }
void ButtonController::OnEnable() { AutoAnimateOff(); }

void ButtonController::ShowBarState() {
  if (toggleButton) toggleButton->mark = m_RightBar_IsOn ? "right" : "left";
}

void ButtonController::Start() {
  ShowBarState();
  // Only this user type has the panels slid into the closed layout at the start; for others just
  // the mark is set.
  if (Constant::m_UserType == "user") {
    SlideIn(m_RightBar_A);
    SlideOut(m_RightBar_B);
  }
}

void ButtonController::OnButton_RightBar() {
  if (Constant::isEnableLog) engine::Log::Diagnostic("OnButton_RightBar");
  // Done before the slide begins: C holds the toggle, so a quick second click does not turn the
  // bar around halfway.
  for (auto* m : {&m_RightBar_A, &m_RightBar_C}) {
    if (*m) (*m)->DisableButtonsFor((*m)->gameObject(), kDisableSeconds);
  }
  ToggleRightBar();
}

void ButtonController::ToggleRightBar() {
  // The old state picks the direction: from false, the flag becomes true, A leaves and B comes in.
  const bool wasOn = m_RightBar_IsOn;
  m_RightBar_IsOn = !m_RightBar_IsOn;
  if (wasOn) {
    SlideIn(m_RightBar_A);
    SlideOut(m_RightBar_B);
  } else {
    SlideOut(m_RightBar_A);
    SlideIn(m_RightBar_B);
  }
  ShowBarState();
}

void ButtonController::CloseBar() {
  // Set rather than flipped, so calling this on a closed bar leaves it closed.
  m_RightBar_IsOn = false;
  ShowBarState();
  SlideIn(m_RightBar_A);
  SlideOut(m_RightBar_B);
}

void ButtonController::onClickCard() {
  CloseBar();
  if (GuiController::me) GuiController::me->onClickShopCardOpen();
}

void ButtonController::onClickLuckyWheel() {
  CloseBar();
  if (GuiController::me) GuiController::me->onClickLuckyWheelOpen();
}

void ButtonController::onClickHome() {
  CloseBar();
  if (GuiController::me) GuiController::me->onClickHome();
}

void ButtonController::onClickIGM() {
  CloseBar();
  if (GuiController::me) GuiController::me->onClickOptionOpen();
}

void ButtonController::onClickHelp() {
  CloseBar();
  if (GuiController::me) GuiController::me->onClickFishTypeOpen();
}

void ButtonController::onClickTransfer() {
  CloseBar();
  // Slid in by this class itself, so the panel comes even when there is no controller to tell.
  SlideIn(transferPanel);
  if (GuiController::me) GuiController::me->onClickShopTranserOpen();
}
