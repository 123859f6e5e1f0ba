/*
 * Drives the sea background's shake through whole engine frames and reads it back as the
 * background object's local position. A finite shake is run until it is spent, a looping one is
 * run far past its own amount and then stopped, and the play scene is started over a looping one.
 * The amount and the loop flag are static members of the controller, so the last test can set them
 * before that scene is loaded.
 */
#include <gtest/gtest.h>

#include "engine/ports.h"
#include "content/content.h"
#include "fish_world_fixture.h"

namespace {

class BackgroundShake : public FishWorld {
 protected:
  engine::Vector3 Offset() { return engine.Find("background")->localPosition(); }
};

TEST_F(BackgroundShake, AShakeMovesTheSeaEachFrameAndDecaysByDeltaTime) {
  EXPECT_TRUE(engine::ApproximatelyEqual(Offset(), {}));
  BackgroundController::SetShake(10.0f);
  EXPECT_FALSE(BackgroundController::isLooping);
  engine::Vector3 last = Offset();
  int moves = 0;
  for (int frame = 0; frame < 60; ++frame) {
    engine.Step();
    const engine::Vector3 now = Offset();
    EXPECT_LE(now.Length(), 2.7f + 1e-4f);
    if (!engine::ApproximatelyEqual(now, last)) ++moves;
    last = now;
  }
  // The bound leaves room for one frame of the sixty on which the offset happens to repeat.
  EXPECT_GE(moves, 59);
  EXPECT_NEAR(BackgroundController::shake, 10.0f - 2.5f, 1e-3);  // one second at 2.5 a second
  // The 7.5 that is left, at 2.5 a second, takes three more seconds, which are these 180 frames.
  engine.StepFrames(180);  // the shake has run out: the sea keeps its last offset
  EXPECT_LE(BackgroundController::shake, 0.0f);
  const engine::Vector3 rest = Offset();
  engine.StepFrames(30);
  EXPECT_TRUE(engine::ApproximatelyEqual(Offset(), rest));
}

TEST_F(BackgroundShake, ALoopingShakeRunsUntilItIsStopped) {
  BackgroundController::SetShake(5.0f, true);
  engine.StepFrames(600);  // far longer than the shake itself
  const engine::Vector3 a = Offset();
  engine.Step();
  EXPECT_FALSE(engine::ApproximatelyEqual(Offset(), a));
  BackgroundController::StopLoopingShake();
  engine.Step();  // what is left of the shake is long spent
  const engine::Vector3 rest = Offset();
  engine.StepFrames(10);
  EXPECT_TRUE(engine::ApproximatelyEqual(Offset(), rest));
}

TEST(BackgroundShakePlay, ThePlaySceneStartStopsALoopingShake) {
  testsupport::TestWorld world;
  engine::Engine& engine = world.engine;
  content::RegisterContent(engine);
  BackgroundController::SetShake(5.0f, true);
  engine.LoadScene("game");
  engine.Step();
  EXPECT_FALSE(BackgroundController::isLooping);
}

}  // namespace
