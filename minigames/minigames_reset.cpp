/*
 * Returns the mini-games to their start state by calling each listed class's own ResetForTests, so
 * a class with new process-wide values needs its call here, or they carry over from one test to
 * the next.
 */
#include "minigames/minigames_reset.h"

#include "minigames/button_minigame_controller.h"
#include "minigames/dices_controller.h"
#include "minigames/mini_game_popup_controller.h"
#include "minigames/slot/scene_slot_game.h"
#include "minigames/slot/zor_audio_manager.h"
#include "minigames/slot/zor_object_pool.h"
#include "minigames/slot/zor_setting.h"
#include "minigames/slot/zor_util.h"

void ResetMinigamesForTests() {
  DicesController::ResetForTests();
  MiniGamePopupController::ResetForTests();
  ButtonMinigameController::ResetForTests();
  Zor::ZorSetting::ResetForTests();
  Zor::ZorUtil::ResetForTests();
  Zor::ZorAudioManager::ResetForTests();
  Zor::ZorObjectPool::ResetForTests();
  Zor::SceneSlotGame::ResetForTests();
}
