#include "content/content.h"

#include "content/game_scene.h"
#include "engine/engine.h"
#include "play/game_update.h"
#include "play/player_controller.h"

namespace content {

void RegisterContent(engine::Engine& engine) {
  // The one place where the order of component types is stated: the play state starts before the
  // cannons, which take their seats from its choice.
  engine.executionOrder().Set<GameUpdate>(-50);
  engine.executionOrder().Set<PlayerController>(0);

  engine.resources().RegisterScene("game", BuildGameScene);

  PlayerController::InstallLedgerHooks();
}

}  // namespace content
