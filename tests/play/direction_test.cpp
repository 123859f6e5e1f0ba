/*
 * Checks the angle between two points, with its sine and cosine, and then three small play parts
 * inside a running engine: the fish pool, two components that are only attached, and a timed wait.
 * The angle test is pure arithmetic, while the second test needs the world fixture because
 * components and routines advance only when the engine is stepped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "play/direction.h"
#include "play/game_update.h"
#include "play/pool_fish_controller.h"
#include "state/client.h"
#include "state/network_controller.h"
#include "tests/support/test_world.h"

namespace {

TEST(Direction, FromOnePointToAnotherWithItsSineAndCosine) {
  struct Case {
    const char* name;
    engine::Vector3 p1, p2;
    float degree;
  };
  const Case cases[] = {
      {"straight up", {1, 1, 0}, {1, 3, 0}, 90.0f},
      {"straight down", {1, 1, 0}, {1, -3, 0}, -90.0f},
      {"to itself", {2, 2, 0}, {2, 2, 0}, -90.0f},
      {"right, level", {0, 0, 0}, {4, 0, 0}, 0.0f},
      {"left, level", {0, 0, 0}, {-4, 0, 0}, 180.0f},
      {"up and right", {0, 0, 0}, {1, 1, 0}, 45.0f},
      {"up and left", {0, 0, 0}, {-1, 1, 0}, 135.0f},
      {"down and left", {0, 0, 0}, {-1, -1, 0}, 225.0f},
      {"down and right", {0, 0, 0}, {1, -1, 0}, -45.0f},
      {"steeply up", {0, 0, 0}, {1, 3, 0}, 71.565f},
  };
  // The expected angles run from -90 up to 225 rather than wrapping at 180: down and left is 225,
  // not -135. A point to itself counts as straight down, so its sine is -1 and its cosine about 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Direction d = Direction::calcDirection(c.p1, c.p2);
    EXPECT_NEAR(d.degree, c.degree, 1e-3f);
    const float rad = c.degree * 3.14159265f / 180.0f;
    EXPECT_NEAR(d.asin, std::sin(rad), 1e-5f);
    EXPECT_NEAR(d.acos, std::cos(rad), 1e-5f);
  }
}

class PlayMembers : public testsupport::WorldTest {
 protected:
  engine::Engine engine;
};

// The pool a play scene may carry, the scene's marker components and the play state's wait: they
// hold or draw nothing, and the wait lasts what it is given.
TEST_F(PlayMembers, ThePoolStartsEmptyWithRoomForAHerdAndTheMarkersDoNothing) {
  engine::GameObject& object = engine.activeScene().CreateObject("pool");
  auto& pool = object.AddComponent<PoolFishController>();
  object.AddComponent<Client>();
  object.AddComponent<NetworkController>();
  engine.Step();
  EXPECT_TRUE(pool.m_pool.empty());
  EXPECT_GE(pool.m_pool.capacity(), static_cast<std::size_t>(PoolFishController::k_maxHerdFish));

  // The wait of 0.5 s must outlast 25 frames and be over after 35, which brackets its end without
  // naming the exact frame.
  const engine::Scheduler::Id wait = pool.StartRoutine(GameUpdate::WaitAndBackToNormal(0.5f));
  engine.StepFrames(25);
  EXPECT_TRUE(engine.scheduler().IsRunning(wait));
  engine.StepFrames(10);
  EXPECT_FALSE(engine.scheduler().IsRunning(wait));
}

}  // namespace
