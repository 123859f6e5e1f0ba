#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "engine/engine.h"
#include "engine/preferences.h"
#include "state/storage_local.h"
#include "state/util.h"

namespace testsupport {

// Puts every process-wide record of the game back to where a fresh process has it, one call a
// layer: the engine's (the upward ports, none installed; the log's diagnostic channel), the state
// layer's, the play's, the requests', the screens' and the mini-games' (the slot machine's
// included). Each layer's reset knows its own records, each of which is reset by assigning it a
// fresh value. TestWorld calls it when it starts and when it ends.
void ResetProcessState();

// What every test that touches the game's records starts from: the process-wide state reset, a
// memory preference store bound into StorageLocal, an engine with its screen at 960 x 560 whose
// camera is the main camera. Bindings end before what they point at, and the state is reset
// again once the engine is gone, so nothing of one test reaches the next. Register content and
// load scenes as the test needs.
class TestWorld {
 public:
  TestWorld();
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

 private:
  // First made and last gone: resets before anything is built and after everything is gone.
  struct Reset {
    Reset() { ResetProcessState(); }
    ~Reset() { ResetProcessState(); }
  } reset_;

 public:
  engine::Preferences prefs;

 private:
  StorageLocal::Binding prefs_binding_{prefs};  // bound while the engine's scenes unload

 public:
  engine::Engine engine;

 private:
  Util::MainCameraBinding camera_binding_;
};

// A fixture over a fresh test world. A table case that must start as a test does calls
// FreshWorld(), which ends the world (TearDown first), builds a new one and runs SetUp again.
// `engine` and `prefs` name the current world's: the new world takes the old one's place, so
// they keep naming the current one.
class WorldTest : public ::testing::Test {
 public:
  void FreshWorld() {
    TearDown();
    world_.reset();
    world_.emplace();
    SetUp();
  }

  std::optional<TestWorld> world_{std::in_place};
  engine::Engine& engine = world_->engine;
  engine::Preferences& prefs = world_->prefs;
};

}  // namespace testsupport
