/*
 * Forwards the scene's start, frame, pause and quit callbacks to the process-wide play state; a
 * pause callback with false does nothing.
 */
#include "play/game_update_driver.h"

#include "play/game_update.h"

void GameUpdateDriver::Start() { GameUpdate::Instance().StartPlay(engine()); }

void GameUpdateDriver::Update() { GameUpdate::Instance().FrameUpdate(); }

void GameUpdateDriver::OnApplicationPause(bool paused) {
  if (paused) GameUpdate::Instance().Pause();
}

void GameUpdateDriver::OnApplicationQuit() { GameUpdate::Instance().Quit(); }
