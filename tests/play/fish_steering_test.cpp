/*
 * Tests steering on a bare fish body, without engine or scene: setting a heading, drawing a
 * decision, and the per-frame step that picks between turning, counting down and deciding.
 * FishSteering works directly on the body it is given, so results are read from the fish
 * afterwards. Scripted draws fix each outcome, and the draw counts show which path was taken.
 */
#include "play/fish_steering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/random.h"
#include "state/util.h"

namespace {

// A fish's body, as an owner holds it.
struct Fish : FishBody {
  Fish() {
    speed = 2.0f;
    speedX = 0.5f;
    speedY = -0.5f;
    changeDirCounter = 3;
  }

  // The scales multiply the horizontal and vertical speeds that follow from a heading.
  FishSteering Steering(engine::Random& random, float scaleX = 1.0f, float scaleY = 1.0f) {
    return FishSteering(*this, random, scaleX, scaleY);
  }
};

// Whole circles are dropped toward zero: 725.5 - 720 = 5.5 and -370 + 360 = -10. A pending target
// shifts by the same amount, so 359.5 to 360.5 with target 364 becomes 0.5 with target 4; kNoTurn
// is a marker and must not be shifted.
TEST(FishSteering, AHeadingIsKeptWithinAFullCircleAndAPendingTurnMovesWithIt) {
  const struct {
    float rotation, deg, dest;
    float rotationAfter, destAfter;
  } cases[] = {
      {0.0f, 725.5f, FishSteering::kNoTurn, 5.5f, FishSteering::kNoTurn},
      {0.0f, -370.0f, FishSteering::kNoTurn, -10.0f, FishSteering::kNoTurn},
      {359.5f, 360.5f, 364.0f, 0.5f, 4.0f},
      {-359.5f, -360.5f, -362.0f, -0.5f, -2.0f},
      {30.0f, 30.0f, 40.0f, 30.0f, 40.0f},  // the same heading changes nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rotation << " -> " << c.deg);
    engine::Random random;
    Fish fish;
    fish.rotation = c.rotation;
    fish._destRotation = c.dest;
    const float speedXBefore = fish.speedX;
    fish.Steering(random, 1.5f, 0.75f).SetDirection(c.deg);
    EXPECT_FLOAT_EQ(fish.rotation, c.rotationAfter);
    EXPECT_FLOAT_EQ(fish._destRotation, c.destAfter);
    if (c.rotation == c.deg) {
      EXPECT_FLOAT_EQ(fish.speedX, speedXBefore);
    } else {
      const float rad = Util::DEG_TO_RAD(c.deg);
      EXPECT_FLOAT_EQ(fish.speedX, 2.0f * std::cos(rad) * 1.5f);
      EXPECT_FLOAT_EQ(fish.speedY, 2.0f * std::sin(rad) * 0.75f);
    }
    EXPECT_EQ(random.DrawCount(), 0);
  }
}

// A decision takes two draws without a turn and four with one: whether to turn, the side, the
// degrees mod 10, and the countdown. From 40, the draws 3 and 7 give 40 - 7 = 33, while 8 and 19
// give 40 + 9 = 49.
TEST(FishSteering, ADecisionDrawsATurnOfAFewDegreesAndANewCountdown) {
  const struct {
    std::vector<int> draws;
    float destAfter;
  } cases[] = {
      {{12, 1003}, FishSteering::kNoTurn},  // 12 mod 15: no turn
      {{13, 3, 7, 1003}, 33.0f},            // to the left (3 mod 10 < 6) by 7
      {{14, 8, 19, 1003}, 49.0f},           // to the right by 9
  };
  for (const auto& c : cases) {
    engine::Random random;
    random.Script(c.draws);
    Fish fish;
    fish.rotation = 40.0f;
    fish.Steering(random).ChangeDirection(FishSteering::kNoTurn);
    EXPECT_FLOAT_EQ(fish._destRotation, c.destAfter);
    // Integer arithmetic: 1003 mod 6 is 1, and (1 + 5) / 2 = 3 frames.
    EXPECT_EQ(fish.changeDirCounter, (1003 % 6 + 5) / 2);
    EXPECT_EQ(random.ScriptedLeft(), 0u);
  }
}

// A pending turn goes first and freezes the counter at 3. Without one, the counter falls until it
// runs out, or an edge forces a decision early and replaces even a counter of 5. In the last row
// the limits come larger first, and 2.0 + 0.1 is held at 2.05.
TEST(FishSteering, AFrameTurnsATenthOfADegreeOrCountsDownOrDecidesNearAnEdge) {
  const struct {
    const char* what;
    float rotation, dest;
    std::int32_t counter;
    float y;
    float lo, hi, drift;
    bool drawn;
    float rotationAfter, speedAfter;
    std::int32_t counterAfter;
  } cases[] = {
      {"a turn steps", 0.0f, 0.25f, 3, 280.0f, 1.0f, 3.0f, 0.0f, false, 0.1f, 2.0f, 3},
      {"a turn lands on its end", 0.2f, 0.25f, 3, 280.0f, 1.0f, 3.0f, 0.0f, false, 0.25f, 2.0f, 3},
      {"a left turn steps down", 0.0f, -1.0f, 3, 280.0f, 1.0f, 3.0f, 0.0f, false, -0.1f, 2.0f, 3},
      {"counting down", 0.0f, FishSteering::kNoTurn, 3, 280.0f, 1.0f, 3.0f, 0.0f, false, 0.0f, 2.0f, 2},
      {"run out", 0.0f, FishSteering::kNoTurn, 1, 280.0f, 1.0f, 3.0f, 0.1f, true, 0.0f, 2.1f, 3},
      {"near the top", 0.0f, FishSteering::kNoTurn, 5, 5.0f, 1.0f, 3.0f, -0.1f, true, 0.0f, 1.9f, 3},
      {"near the bottom", 0.0f, FishSteering::kNoTurn, 5, 555.0f, 1.0f, 3.0f, 0.1f, true, 0.0f, 2.1f, 3},
      {"kept within the limits", 0.0f, FishSteering::kNoTurn, 1, 280.0f, 2.05f, 1.0f, 0.1f, true, 0.0f, 2.05f, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Random random;
    random.Script({0, 1003});  // no turn, then a countdown of 3
    random.ScriptReals({c.drift});
    Fish fish;
    fish.rotation = c.rotation;
    fish._destRotation = c.dest;
    fish.changeDirCounter = c.counter;
    // Step returns true just when it made a decision, which costs three draws here: the speed
    // jitter, the choice not to turn, and the new countdown.
    EXPECT_EQ(fish.Steering(random).Step(c.y, 560.0f, c.lo, c.hi), c.drawn);
    EXPECT_NEAR(fish.rotation, c.rotationAfter, 1e-5f);
    EXPECT_FLOAT_EQ(fish.speed, c.speedAfter);
    EXPECT_EQ(fish.changeDirCounter, c.counterAfter);
    EXPECT_EQ(random.DrawCount(), c.drawn ? 3 : 0);
  }
}

}  // namespace
