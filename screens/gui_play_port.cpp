/*
 * Passes the play's requests on to the interface along three paths. Calls on the live controller
 * are skipped while it is absent, and queries then answer false or 0. The message panel and seat
 * labels are reached through the controller's statics, without that check. Fades and scene loads
 * need the engine from GameUpdate, fetched anew for each call, and do nothing without one.
 */
#include "screens/gui_play_port.h"

#include "engine/engine.h"
#include "play/game_update.h"
#include "screens/auto_fade.h"
#include "screens/gui_controller.h"

std::int32_t GuiPlayPort::messageCurrent() { return GuiController::m_MessageCurrent; }
void GuiPlayPort::setMessageCurrent(std::int32_t type) { GuiController::m_MessageCurrent = type; }

void GuiPlayPort::showMessage(std::int32_t type, bool spinner, const std::string& text, bool closeButton) {
  GuiController::showMessage(type, spinner, text, closeButton);
}

void GuiPlayPort::submitCurrentScore(bool force, std::int32_t added) {
  if (GuiController::me) GuiController::me->submitCurrentScore(force, added);
}

void GuiPlayPort::checkNetwork(bool force) {
  if (GuiController::me) GuiController::me->CheckNetwork(force);
}

void GuiPlayPort::scoreUpdateOnGui(std::int32_t seat, std::int32_t score) { GuiController::ScoreUpdateOnGui(seat, score); }

void GuiPlayPort::showEventInfo() {
  // The event panel is a reference of its own, so it is tested as well as the controller before
  // being switched on.
  if (GuiController::me && GuiController::me->guiEventInfo) GuiController::me->guiEventInfo->SetActive(true);
}

void GuiPlayPort::changeScreen(float fadeOut, float fadeIn, engine::Color color) {
  if (engine::Engine* engine = GameUpdate::Instance().playEngine()) AutoFade::ChangeScreen(*engine, fadeOut, fadeIn, color);
}

void GuiPlayPort::turnOffScreen(float fadeOut, float fadeIn, engine::Color color, const std::string& background) {
  if (engine::Engine* engine = GameUpdate::Instance().playEngine()) {
    AutoFade::TurnOffScreen(*engine, fadeOut, fadeIn, color, background);
  }
}

bool GuiPlayPort::fading() {
  engine::Engine* engine = GameUpdate::Instance().playEngine();
  // Without a play engine no fade can be running, so a caller waiting for the fade to end is not
  // held up.
  return engine && AutoFade::Fading(*engine);
}

void GuiPlayPort::loadLevel(const std::string& scene, float fadeOut, float fadeIn, engine::Color color) {
  if (engine::Engine* engine = GameUpdate::Instance().playEngine()) {
    AutoFade::LoadLevel(*engine, scene, fadeOut, fadeIn, color);
  }
}

bool GuiPlayPort::isGuiOnScreen() { return GuiController::me && GuiController::me->isGuiOnScreen(); }

bool GuiPlayPort::backKeyTaken() {
  // A missing controller, a missing slot panel and a panel not active in the hierarchy all give
  // false, which leaves the back key to the play.
  return GuiController::me && GuiController::me->guiSlotGame && GuiController::me->guiSlotGame->activeInHierarchy();
}

std::int32_t GuiPlayPort::isTouchMiniGame() { return GuiController::me ? GuiController::me->isTouchMiniGame : 0; }

void GuiPlayPort::onSubmitSpinCount(std::int32_t spin) {
  if (GuiController::me) GuiController::me->onSubmitSpinCount(spin);
}
