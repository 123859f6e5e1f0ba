// The main menu's decorative fish: the order of its random draws at each entry, the side and height
// it enters at, leaving the screen and entering again, and a turn across a full circle that ends.

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "screens/mm_fish_controller.h"
#include "state/util.h"
#include "tests/support/test_world.h"

namespace {

class MainMenuFish : public testsupport::WorldTest {
 protected:
  void SetUp() override { Util::InitVariables(); }

  // A fish made outside a frame: its Awake runs at once, its Start (Init) on the next step.
  MMFishController& MakeFish() {
    engine::GameObject& object = engine.activeScene().CreateObject("fish");
    object.AddComponent<engine::SpriteRenderer>().size = {1.0f, 0.5f};
    return object.AddComponent<MMFishController>();
  }
};

TEST_F(MainMenuFish, EntersFromTheSideThatItsDrawsChoose) {
  const float W = Util::WorldSize.x;
  const struct {
    int a;
    int direction;
    float entryX;
  } cases[] = {{7, 1, -W - 0.5f}, {8, -1, W + 0.5f}};
  for (const auto& c : cases) {
    FreshWorld();
    engine::GameObject& object = engine.activeScene().CreateObject("fish");
    auto& fish = object.AddComponent<MMFishController>();
    EXPECT_FLOAT_EQ(object.position().x, -100.0f);
    // Integers: unused, a, the turn draw (no turn), the countdown; reals: y1, y2, m, the height.
    engine.random().Script({50, c.a, 0, 1003});
    engine.random().ScriptReals({0.0f, 1.0f, 0.5f, 0.1f});
    fish.Init();
    EXPECT_EQ(engine.random().ScriptedLeft(), 0u) << "the draws of one entry";
    EXPECT_EQ(fish.body.direction, c.direction);
    const engine::Vector3 world = Util::ScreenToWorldPoint(fish.body.x, fish.body.y);
    EXPECT_NEAR(world.x, c.entryX, 0.01f);
    EXPECT_NEAR(world.y, c.a % 2 == 1 ? 0.1f : 1.0f - 0.2f, 0.01f) << "the height comes from y1 or y2";
    EXPECT_EQ(fish.body.changeDirCounter, (1003 % 6 + 5) / 2);
    EXPECT_TRUE(fish.body.alive);
    EXPECT_TRUE(fish.body.moving);
    EXPECT_EQ(fish.body._destRotation, MMFishController::kNoTurn);
  }
}

TEST_F(MainMenuFish, AnEntryHeightStaysWithinAFifthOfAUnitOfItsDraw) {
  MMFishController& fish = MakeFish();
  for (float pick : {-5.0f, 5.0f}) {  // clamped to the ends of [y1 - 0.2, y1 + 0.2]
    engine.random().Script({0, 1, 0, 1000});
    engine.random().ScriptReals({0.0f, 0.0f, 0.4f, pick});
    fish.Init();
    const float y = Util::ScreenToWorldPoint(fish.body.x, fish.body.y).y;
    EXPECT_GE(y, -0.2001f);
    EXPECT_LE(y, 0.2001f);
  }
}

TEST_F(MainMenuFish, EntersAgainOnceItHasLeftTheScreen) {
  MMFishController& fish = MakeFish();
  engine.Step();  // Start: the first entry
  ASSERT_TRUE(fish.body.alive);
  const float W = Util::WorldSize.x;
  const float H = Util::WorldSize.y;
  const struct {
    int direction;
    engine::Vector3 world;
    bool out;
  } cases[] = {
      {-1, {-W - 1.2f, 0.0f, 0.0f}, true},  {-1, {-W - 0.8f, 0.0f, 0.0f}, false},
      {1, {W + 1.2f, 0.0f, 0.0f}, true},    {1, {-W - 1.2f, 0.0f, 0.0f}, false},  // still entering
      {1, {0.0f, H + 0.7f, 0.0f}, true},    {-1, {0.0f, -H - 0.7f, 0.0f}, true},
  };
  for (const auto& c : cases) {
    fish.body.direction = c.direction;
    const engine::Vector3 screen = Util::WorldToScreenPoint(c.world);
    fish.body.x = screen.x;
    fish.body.y = screen.y;
    EXPECT_EQ(fish.IsOutOfScreen(), c.out) << c.direction << " " << c.world.x << "," << c.world.y;
    const int before = engine.random().DrawCount();
    engine.Step();
    if (c.out) {
      EXPECT_GE(engine.random().DrawCount() - before, 6) << "a new entry";
      EXPECT_FALSE(fish.IsOutOfScreen());
    }
  }
}

TEST_F(MainMenuFish, ATurnPastAFullCircleEnds) {
  MMFishController& fish = MakeFish();
  engine.Step();
  fish.body.x = 480.0f;
  fish.body.y = 280.0f;
  fish.body.speed = 0.0f;
  fish.body.rotation = 359.5f;
  fish.body._destRotation = 364.0f;  // beyond the wrap of the heading
  int frames = 0;
  while (fish.body._destRotation != MMFishController::kNoTurn && frames < 1000) {
    fish.body.x = 480.0f;  // keep it on screen
    fish.body.y = 280.0f;
    engine.Step();
    ++frames;
  }
  EXPECT_LT(frames, 100) << "the turn of 4.5 degrees in steps of 0.1 did not end";
  EXPECT_NEAR(fish.body.rotation, 4.0f, 0.01f);
}

}  // namespace
