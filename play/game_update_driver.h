#pragma once

#include "engine/component.h"

// The play scene's component of the play state. Its engine callbacks (the scene's start, each
// frame, the application's pause and quit) drive the process-wide play state,
// GameUpdate::Instance(), which is no component and outlives the scene; the driver holds nothing
// of its own.
class GameUpdateDriver : public engine::Component {
 public:
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
};
