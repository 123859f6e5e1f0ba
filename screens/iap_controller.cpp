/*
 * Switches the object's own sprite renderer off when the animation event "StopMe" arrives, and
 * ignores other event names.
 */
#include "screens/iap_controller.h"

#include "engine/game_object.h"
#include "engine/sprite_renderer.h"

void IAPController::StopMe() {
  if (auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
}

void IAPController::OnAnimationEvent(std::string_view name) {
  if (name == "StopMe") StopMe();
}
