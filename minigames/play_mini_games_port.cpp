/*
 * Passes two screen events on to the mini-games, one through a component looked up on the given
 * object and the other through a static flag, and keeps no state itself.
 */
#include "minigames/play_mini_games_port.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "minigames/lucky_wheel_controller.h"
#include "minigames/mini_game_popup_controller.h"

void PlayMiniGamesPort::setupLuckyWheel(engine::GameObject& wheel) {
  if (auto* controller = wheel.GetComponent<LuckyWheelController>()) {
    controller->Setup();
  } else {
    engine::Log::Warning("the lucky wheel \"" + wheel.name() + "\" has no LuckyWheelController");
  }
}

void PlayMiniGamesPort::diceGameOpened() { MiniGamePopupController::isOpen = true; }
