#include "tests/support/test_world.h"

#include "engine/engine_reset.h"
#include "minigames/minigames_reset.h"
#include "net/net_reset.h"
#include "play/play_reset.h"
#include "screens/screens_reset.h"
#include "state/state_reset.h"

namespace testsupport {

void ResetProcessState() {
  // One call a layer, from the engine up; the content layer keeps no process-wide state.
  engine::ResetEngineForTests();
  ResetStateForTests();
  ResetPlayForTests();
  ResetNetForTests();
  ResetScreensForTests();
  ResetMinigamesForTests();
}

// The camera as the game boots it: a 960 x 560 screen and stage.
TestWorld::TestWorld()
    : camera_binding_((engine.camera().SetScreenSize(960, 560), engine.camera().SetStage(960, 560), engine.camera())) {}

// Members go in reverse order: the camera binding, the engine, the preference binding, prefs, and
// last reset_, whose destructor resets the state again.
TestWorld::~TestWorld() = default;

}  // namespace testsupport
