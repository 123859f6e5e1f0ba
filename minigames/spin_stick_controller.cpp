/*
 * Passes a press to the animator on the same object, if there is one.
 */
#include "minigames/spin_stick_controller.h"

#include "engine/animator.h"
#include "engine/game_object.h"

void SpinStickController::onStickDown() {
  if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetBool("Pressed", true);
}
