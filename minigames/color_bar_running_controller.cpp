/*
 * Walks an object round a square by stepping its world position and testing the corners in screen
 * pixels. Start fixes the bounds; each Update takes one step and turns if that step reached the
 * bound ahead.
 */
#include "minigames/color_bar_running_controller.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "state/constant.h"
#include "state/util.h"

void ColorBarRunningController::Start() {
  direction = DirectionStruct::right;
  const engine::Vector3 p = Util::WorldToScreenPoint(gameObject().position());
  // A start at screen (200, 300) gives x from 200 to 300 and y from 200 to 300; y grows upwards,
  // so beginY is the bottom edge.
  beginX = p.x;
  endX = p.x + 100.0f;
  beginY = p.y - 100.0f;
  endY = p.y;
}

void ColorBarRunningController::Update() {
  engine::GameObject& self = gameObject();
  const engine::Vector3 before = Util::WorldToScreenPoint(self.position());
  if (Constant::isEnableLog) {
    engine::Log::Diagnostic("x: " + std::to_string(before.x) + " y: " + std::to_string(before.y) +
                            " dir: " + std::to_string(static_cast<int>(direction)));
  }
  engine::Vector3 at = self.position();
  switch (direction) {
    case DirectionStruct::right: at.x += offset; break;
    case DirectionStruct::down: at.y -= offset; break;
    case DirectionStruct::left: at.x -= offset; break;
    default: at.y += offset; break;
  }
  self.SetPosition(at);
  const engine::Vector3 p = Util::WorldToScreenPoint(at);
  // Only the bound ahead is tested, so an overshoot on the other axis causes no extra turn.
  switch (direction) {
    case DirectionStruct::right:
      if (p.x >= endX) direction = DirectionStruct::down;
      break;
    case DirectionStruct::down:
      if (p.y <= beginY) direction = DirectionStruct::left;
      break;
    case DirectionStruct::left:
      if (p.x <= beginX) direction = DirectionStruct::up;
      break;
    default:
      if (p.y >= endY) direction = DirectionStruct::right;
      break;
  }
}
