/*
 * Looks the controller up at each opening; a wheel without one only causes a warning and is left
 * as it was.
 */
#include "minigames/lucky_wheel_port.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "minigames/lucky_wheel_controller.h"

void LuckyWheelPort::setupLuckyWheel(engine::GameObject& wheel) {
  if (auto* controller = wheel.GetComponent<LuckyWheelController>()) {
    controller->Setup();
  } else {
    engine::Log::Warning("the lucky wheel \"" + wheel.name() + "\" has no LuckyWheelController");
  }
}
