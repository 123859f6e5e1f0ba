/*
 * Steps a test world frame by frame and checks that FadeOut lowers the alpha of the SpriteRenderer
 * on the same object, after an optional delay, and then leaves it at zero.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/fade_out.h"
#include "engine/sprite_renderer.h"
#include "tests/support/test_world.h"

namespace {

TEST(FadeOut, TheAlphaFallsFromItsStartToNothingInItsSecondsAndStaysThere) {
  testsupport::TestWorld world;
  engine::Engine& engine = world.engine;
  engine::GameObject& object = engine.activeScene().CreateObject("burst");
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  sprite.color = {0.2f, 0.4f, 0.6f, 0.8f};
  object.AddComponent<engine::FadeOut>().seconds = 1.0f;
  engine.StepFrames(30);  // half a second
  // 30 of 60 frames halve 0.8 to 0.4. One frame moves alpha by about 0.013, so the tolerance
  // allows for two frames of offset.
  EXPECT_NEAR(sprite.color.a, 0.4f, 0.03f);
  EXPECT_FLOAT_EQ(sprite.color.r, 0.2f);
  EXPECT_FLOAT_EQ(sprite.color.b, 0.6f);
  engine.StepFrames(40);
  EXPECT_FLOAT_EQ(sprite.color.a, 0.0f);
  engine.StepFrames(5);
  EXPECT_FLOAT_EQ(sprite.color.a, 0.0f);
}

TEST(FadeOut, ItHoldsForItsDelayFirst) {
  testsupport::TestWorld world;
  engine::Engine& engine = world.engine;
  engine::GameObject& object = engine.activeScene().CreateObject("burst");
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  auto& fade = object.AddComponent<engine::FadeOut>();
  fade.delay = 0.5f;
  fade.seconds = 0.5f;
  // 24 frames are 0.4 seconds, still inside the delay. The next 21 reach 0.75 seconds, halfway
  // through the fade, and 20 more pass its end at frame 60.
  engine.StepFrames(24);
  EXPECT_FLOAT_EQ(sprite.color.a, 1.0f);
  engine.StepFrames(21);  // a quarter of a second into the fade
  EXPECT_NEAR(sprite.color.a, 0.5f, 0.05f);
  engine.StepFrames(20);
  EXPECT_FLOAT_EQ(sprite.color.a, 0.0f);
}

TEST(FadeOut, NoTimeToFadeInHidesAtOnce) {
  testsupport::TestWorld world;
  engine::Engine& engine = world.engine;
  engine::GameObject& object = engine.activeScene().CreateObject("burst");
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  object.AddComponent<engine::FadeOut>().seconds = 0.0f;
  // One step is enough; a zero length must not leave the sprite visible.
  engine.Step();
  EXPECT_FLOAT_EQ(sprite.color.a, 0.0f);
}

}  // namespace
