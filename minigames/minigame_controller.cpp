/*
 * Destroys the overlay's object, skipping one already marked for destruction.
 */
#include "minigames/minigame_controller.h"

#include "engine/engine.h"
#include "engine/game_object.h"

void MinigameController::gotoMaingame() {
  if (!gameObject().destroyMarked()) engine().Destroy(gameObject());
}
