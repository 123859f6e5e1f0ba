/*
 * Clears the play, cannon and background statics, then zeroes the tallies, and last loads the
 * prefab catalogue from the engine's resources.
 */
#include "play/play_reset.h"

#include "engine/resources.h"
#include "play/background_controller.h"
#include "play/game_update.h"
#include "play/play_stats.h"
#include "play/player_controller.h"
#include "play/prefab_manager.h"

void ResetPlayForTests() {
  GameUpdate::ResetForTests();
  PlayerController::ResetForTests();
  BackgroundController::ResetForTests();
  PlayStats::Install();
  PrefabManager::Instance().Load(engine::Resources());
}
