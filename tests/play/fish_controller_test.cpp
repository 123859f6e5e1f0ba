/*
 * Drives fish through the engine frame by frame and checks their start-up draws, steering, exits,
 * pay, flash and flight after death. MakeFish only places a fish; its start-up runs in the next
 * Step, so random draws must be scripted before that Step and fields that start-up fills must be
 * overwritten after it. Constant, GameUpdate and BackgroundController hold state shared by all
 * fish, which is why the table tests that step the engine call FreshWorld for each row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/sprite_renderer.h"
#include "fish_world_fixture.h"
#include "play/seat_corner.h"

namespace {

class FishControllerTest : public FishWorld {
 protected:
  void SetUp() override {
    FishWorld::SetUp();
    // With the new feature on, a herd fish's first draw is the one that picks special fish, so
    // each list from QuietStart would be read one place off.
    Constant::isUsingNewFeature = false;
  }
  // The start-up draws of a herd fish that makes no turn: steering r (no turn), the counter draw
  // (1000 gives 4 frames), then the hit-point draws and the score draw.
  static std::vector<int> QuietStart(int hpR, int hpValue, int scoreValue) { return {0, 1000, hpR, hpValue, scoreValue}; }
  engine::Vector3 ScreenOf(const FishController& f) const { return {f.body.x, f.body.y, 0.0f}; }
};

// The easy table is taken when the draw is below Ratio: with r = 37, a Ratio of 38 gives easy
// points and 37 still gives hard ones. FishRatio is first forced into 0 to 100 and written back,
// so 150 pays like 100. At 50 the score range is [5, 10), whose top is 9; at 0 it is empty and
// yields its lower end, 5.
TEST_F(FishControllerTest, StartUpDrawsHitPointsFromTheTableTheRatioPicksAndTheScoreByFishRatio) {
  struct Case {
    int ratio;
    int fishRatio;
    int hp;
    int score;
    bool easy;
    int fishRatioAfter;
  };
  // Type 12: easy hit points [7, 15), hard [10, 20), score [5, 5 + 10 x fishRatio / 100). The
  // scripted 999s are clamped to the top of each range; r = 37 decides the table.
  const Case cases[] = {
      {0, 100, 19, 14, false, 100},  {100, 100, 14, 14, true, 100}, {37, 100, 19, 14, false, 100},
      {38, 100, 14, 14, true, 100},  {50, 0, 14, 5, true, 0},       {50, 150, 14, 14, true, 100},
      {50, 50, 14, 9, true, 50},     {50, -20, 14, 5, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ratio) + " / " + std::to_string(c.fishRatio));
    FreshWorld();
    Constant::Ratio = c.ratio;
    Constant::m_FishRatio = c.fishRatio;
    FishController& fish = MakeFish(12);
    // The single real draw is the speed; the animation then plays at half of it, 0.75 for 1.5.
    engine.random().ScriptReals({1.5f});
    engine.random().Script(QuietStart(37, 999, 999));
    engine.Step();
    // A leftover value would mean that start-up made fewer draws than QuietStart lists, and the
    // numbers checked below would then come from the wrong draws.
    EXPECT_EQ(engine.random().ScriptedLeft(), 0u);
    EXPECT_EQ(fish.body.hp, c.hp);
    EXPECT_EQ(fish.body.score, c.score);
    EXPECT_EQ(Constant::m_FishRatio, c.fishRatioAfter);
    EXPECT_EQ(Constant::sumEasyMode, c.easy ? 1 : 0);
    EXPECT_EQ(Constant::sumHardMode, c.easy ? 0 : 1);
    EXPECT_EQ(Constant::sumUpHP, 1 + c.hp);  // the record starts both sums at 1
    EXPECT_EQ(Constant::sumUpScore, 1 + c.score);
    EXPECT_FLOAT_EQ(fish.body.speed, 1.5f);
    EXPECT_FLOAT_EQ(fish.animator->speed, 0.75f);
    EXPECT_TRUE(fish.IsAlive());
    EXPECT_EQ(fish.animator->GetInteger("m_state"), FishController::Swimming);
  }
}

// Direction mirrors only the horizontal drift; y changes by -0.5 a frame for both signs. The
// counter starts at (1000 mod 6 + 5) / 2 = 4 and already counts on the start frame, so it stands
// at 1 after three frames and the fourth one decides.
TEST_F(FishControllerTest, AHerdFishDriftsHalfAPixelPerFrameUntilItsFirstTurnAndAZeroTurnEndsAtOnce) {
  for (int direction : {1, -1}) {
    SCOPED_TRACE(direction);
    FreshWorld();
    FishController& fish = MakeFish(2, 0.0f, 0.0f, direction);
    const engine::Vector3 start = Util::WorldToScreenPoint(0.0f, 0.0f);
    // The first real is the starting speed and the second feeds the speed jitter of the decision
    // on the fourth frame.
    engine.random().ScriptReals({2.0f, 2.0f});
    // Start, then on the fourth frame the counter runs out: a turn is drawn (13 mod 15 > 12) of
    // 0 degrees (b = 10), and a new counter.
    engine.random().Script({0, 1000, 0, 0, 0, 13, 0, 10, 1000});
    for (int frame = 1; frame <= 3; ++frame) {
      engine.Step();
      EXPECT_FLOAT_EQ(fish.body.x, start.x + direction * 0.5f * frame);
      EXPECT_FLOAT_EQ(fish.body.y, start.y - 0.5f * frame);
    }
    engine.Step();  // the decision: a turn of 0 degrees is pending
    EXPECT_FLOAT_EQ(fish.body._destRotation, 0.0f);
    // The target equals the present heading, and setting an unchanged heading does not recompute
    // the speeds. Otherwise speedX would become the full speed times cos 0 instead of staying at
    // 0.5.
    engine.Step();  // it ends at once, leaving the drift as it was
    EXPECT_FLOAT_EQ(fish.body._destRotation, FishController::kNoTurn);
    EXPECT_FLOAT_EQ(fish.body.speedX, 0.5f);
    EXPECT_FLOAT_EQ(fish.body.speedY, -0.5f);
    EXPECT_FLOAT_EQ(fish.body.x, start.x + direction * 0.5f * 5);
    // Orientation: 180 - d x rotation about the axis toward the viewer when d = +1, 360 - ... else.
    EXPECT_FLOAT_EQ(fish.gameObject().eulerZ(), direction == 1 ? -180.0f : -360.0f);
  }
}

TEST_F(FishControllerTest, ATurnStepsATenthOfADegreePerFrameAndSetsTheSpeedsFromTheHeading) {
  FishController& fish = MakeFish(2);
  engine.random().ScriptReals({2.0f});
  engine.random().Script(QuietStart(0, 0, 0));
  engine.Step();
  // Writing the target by hand starts a turn without any draw. While a turn is pending the counter
  // stands still, so no decision can disturb the three frames that follow.
  fish.body._destRotation = 0.25f;
  engine.Step();
  EXPECT_FLOAT_EQ(fish.body.rotation, 0.1f);
  const float rad = Util::DEG_TO_RAD(0.1f);
  EXPECT_FLOAT_EQ(fish.body.speedX, 2.0f * std::cos(rad) * Constant::Ratio_Width);
  EXPECT_FLOAT_EQ(fish.body.speedY, 2.0f * std::sin(rad) * Constant::Ratio_Height);
  engine.Step();
  EXPECT_FLOAT_EQ(fish.body.rotation, 0.2f);
  engine.Step();  // the next step would pass the target: it lands on it and the turn ends
  EXPECT_FLOAT_EQ(fish.body.rotation, 0.25f);
  EXPECT_FLOAT_EQ(fish.body._destRotation, FishController::kNoTurn);
  // Headings are kept inside (-360, 360), truncating toward zero.
  fish.setDirection(725.5f);
  EXPECT_FLOAT_EQ(fish.body.rotation, 5.5f);
  fish.setDirection(-370.0f);
  EXPECT_FLOAT_EQ(fish.body.rotation, -10.0f);
}

// The heading wraps to 0 on reaching 360, so it could never arrive at 364. The pending target has
// to move back by the same circle, to 4, which leaves 4.5 degrees in all, or about 45 frames.
TEST_F(FishControllerTest, ATurnPastAFullCircleEndsAfterItsFewDegrees) {
  FishController& fish = MakeFish(2);
  engine.random().ScriptReals({2.0f});
  engine.random().Script(QuietStart(0, 0, 0));
  engine.Step();
  fish.body.rotation = 359.5f;
  fish.body._destRotation = 364.0f;  // beyond the wrap of the heading
  int frames = 0;
  // The cap of 1000 frames turns an endless turn into a failed expectation instead of a hanging
  // test.
  while (fish.body._destRotation != FishController::kNoTurn && frames < 1000) {
    engine.Step();
    ++frames;
  }
  EXPECT_LT(frames, 100) << "the turn of 4.5 degrees in steps of 0.1 did not end";
  EXPECT_NEAR(fish.body.rotation, 4.0f, 0.01f);
}

// Closeness to an edge overrides the countdown. In the middle of the screen the counter of 4 only
// falls to 1 over the three frames stepped here, so that row sees no draws at all.
TEST_F(FishControllerTest, NearTheTopOrBottomEdgeAFishDecidesEveryFrame) {
  struct Case {
    float screenY;
    int drawsPerFrame;
  };
  // A decision is a speed jitter (one real draw), the steering draw and the counter draw.
  const Case cases[] = {{280.0f, 0}, {5.0f, 3}, {555.0f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenY);
    FreshWorld();
    const engine::Vector3 world = Util::ScreenToWorldPoint(480.0f, c.screenY);
    FishController& fish = MakeFish(0, world.x, world.y);
    // Only the starting speed is scripted. The later jitters are free draws, so the final speed is
    // checked against a range and not a number.
    engine.random().ScriptReals({2.0f});
    std::vector<int> draws = QuietStart(0, 0, 0);
    // Three pairs are needed although two frames are measured, because a fish near an edge already
    // decides on its start frame.
    for (int frame = 0; frame < 3; ++frame) draws.insert(draws.end(), {0, 1000});  // decisions without a turn
    engine.random().Script(draws);
    engine.Step();
    for (int frame = 0; frame < 2; ++frame) {
      const int before = engine.random().DrawCount();
      engine.Step();
      EXPECT_EQ(engine.random().DrawCount() - before, c.drawsPerFrame);
    }
    // The jitter keeps the speed inside the type's range.
    EXPECT_GE(fish.body.speed, 1.8f);
    EXPECT_LE(fish.body.speed, 3.2f);
  }
}

// Leaving is judged one sprite size beyond the screen, at Wx + Sx and Wy + Sy, so the fish is
// fully hidden by then. The side that does not count depends on direction: a herd fish of
// direction +1 may be below the bottom without being out, and one of -1 above the top.
TEST_F(FishControllerTest, OutOfScreenByTheTableOfHerdAndPartyAxes) {
  FishController& fish = MakeFish(0);  // its sprite is 0.9 x 0.5 world units
  const float Wx = Util::WorldSize.x;
  const float Wy = Util::WorldSize.y;
  const float Sx = 0.9f;
  const float Sy = 0.5f;
  // Keeps each point clear of the limit it tests, so that rounding in the conversion to screen
  // pixels cannot flip a result.
  const float e = 0.05f;
  struct Case {
    const char* name;
    bool party;
    int axis;
    int direction;
    float X, Y;
    bool out;
  };
  // Axis 2 is diagonal and needs both limits passed at once. Axis 3 is the other diagonal: for +1
  // the fish must be above the top and also left of Sx - Wx, and for -1 beyond the right and below
  // Sy - Wy. An unknown axis or a direction of 0 never counts as out, even at (100, 100).
  const Case cases[] = {
      {"herd +1 top", false, 0, 1, 0, Wy + Sy + e, true},
      {"herd +1 bottom", false, 0, 1, 0, -(Wy + Sy) - e, false},
      {"herd +1 left", false, 0, 1, -(Wx + Sx) - e, 0, true},
      {"herd +1 right", false, 0, 1, Wx + Sx + e, 0, true},
      {"herd +1 just inside", false, 0, 1, Wx + Sx - e, Wy + Sy - e, false},
      {"herd -1 bottom", false, 0, -1, 0, -(Wy + Sy) - e, true},
      {"herd -1 top", false, 0, -1, 0, Wy + Sy + e, false},
      {"herd -1 left", false, 0, -1, -(Wx + Sx) - e, 0, true},
      {"party 0 +1 right", true, 0, 1, Wx + Sx + e, 0, true},
      {"party 0 +1 left", true, 0, 1, -(Wx + Sx) - e, 0, false},
      {"party 0 +1 top", true, 0, 1, 0, Wy + Sy + e, true},
      {"party 0 -1 left", true, 0, -1, -(Wx + Sx) - e, 0, true},
      {"party 0 -1 right", true, 0, -1, Wx + Sx + e, 0, false},
      {"party 1 +1 top", true, 1, 1, 0, Wy + Sy + e, true},
      {"party 1 +1 bottom", true, 1, 1, 0, -(Wy + Sy) - e, false},
      {"party 1 -1 bottom", true, 1, -1, 0, -(Wy + Sy) - e, true},
      {"party 2 +1 top right", true, 2, 1, Wx + Sx + e, Wy + Sy + e, true},
      {"party 2 +1 top only", true, 2, 1, 0, Wy + Sy + e, false},
      {"party 2 -1 bottom left", true, 2, -1, -(Wx + Sx) - e, -(Wy + Sy) - e, true},
      {"party 2 -1 left only", true, 2, -1, -(Wx + Sx) - e, 0, false},
      {"party 3 +1 top, x below Sx - Wx", true, 3, 1, Sx - Wx - e, Wy + Sy + e, true},
      {"party 3 +1 top, x above Sx - Wx", true, 3, 1, Sx - Wx + e, Wy + Sy + e, false},
      {"party 3 -1 right, y below Sy - Wy", true, 3, -1, Wx + Sx + e, Sy - Wy - e, true},
      {"party 3 -1 right, y above Sy - Wy", true, 3, -1, Wx + Sx + e, Sy - Wy + e, false},
      {"no direction", false, 0, 0, 100.0f, 100.0f, false},
      {"unknown axis", true, 7, 1, 100.0f, 100.0f, false},
  };
  // One fish serves all rows because the engine is never stepped here: the answer depends on the
  // fields written below, and nothing moves or removes the fish in between.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The body keeps its position in screen pixels, while the table is in world units.
    const engine::Vector3 screen = Util::WorldToScreenPoint(c.X, c.Y);
    fish.body.x = screen.x;
    fish.body.y = screen.y;
    fish.isInParty = c.party;
    fish.body.normalVertor = c.axis;
    fish.body.direction = c.direction;
    EXPECT_EQ(fish.IsOutOfScreen(), c.out);
  }
}

// The entry limit lies at -(Wx + 0.9), and type 0 is 0.9 wide. Both fish start outside the screen,
// 1.2 and 0.6 beyond its edge; only the first is more than a width away, so the second still gets
// to swim in.
TEST_F(FishControllerTest, AHerdFishFartherBeyondItsEntryEdgeThanItsWidthGoesOnItsFirstFrame) {
  const float Wx = Util::WorldSize.x;
  FishController& gone = MakeFish(0, -(Wx + 0.9f) - 0.3f, 0.0f, 1);
  FishController& kept = MakeFish(0, -(Wx + 0.9f) + 0.3f, 0.0f, 1);
  // The references are taken before the step because a plain C++ reference to a removed fish would
  // dangle, while a Ref can be tested afterwards.
  engine::Ref<FishController> gone_ref = gone.ref<FishController>();
  engine::Ref<FishController> kept_ref = kept.ref<FishController>();
  EXPECT_EQ(GameUpdate::Instance().m_fishArray.size(), 2u);
  engine.Step();
  EXPECT_FALSE(gone_ref);
  EXPECT_TRUE(kept_ref);
  ASSERT_EQ(GameUpdate::Instance().m_fishArray.size(), 1u);
  EXPECT_EQ(GameUpdate::Instance().m_fishArray[0].get(), kept_ref.get());
  EXPECT_EQ(Constant::m_ScoreDownLeft, 0);  // leaving pays nothing
}

// Pay is score x gun value x bonus. With score 10, gun 0 pays 100, gun 1 pays 200, and gun 4 with
// bonus 2 pays 10 x 50 x 2 = 1000. Only seat 0 adds to m_ScoreGotFish, and a wealth-god kill does
// so only while the mermaid event is on, although its pay is credited in both cases.
TEST_F(FishControllerTest, KillPayBySeatGunBonusTimeAndKind) {
  struct Case {
    const char* name;
    int type;
    int gun;
    int bonus;
    int special;
    bool mermaidOnScreen;
    int seat;
    int pay;        // credited now
    int gotFish;    // m_ScoreGotFish on the user's seat (FishDied only)
  };
  // Fish score 10 (set after start).
  const Case cases[] = {
      {"type 0, gun 0", 0, 0, 1, 0, false, 0, 100, 100},
      {"type 13, gun 13", 13, 13, 1, 0, false, 0, 5000, 5000},
      {"full power doubles", 5, 4, 2, 0, false, 0, 1000, 1000},
      {"a computer seat", 3, 2, 1, 0, false, 2, 300, 0},
      {"wealth-god kill", 4, 1, 1, 1, false, 0, 200, 0},
      {"wealth-god kill with a mermaid", 4, 1, 1, 1, true, 0, 200, 200},
      {"a big fish pays later", 14, 3, 1, 0, false, 0, 0, 0},
      {"the dragon's body pays later", 19, 3, 1, 0, false, 0, 0, 0},
      {"a gun outside the table", 2, 14, 1, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    FishController& fish = MakeFish(c.type);
    engine.Step();
    // This must follow the first step, since start-up draws the score and would overwrite the 10.
    fish.body.score = 10;
    GameUpdate::Instance().m_specialEvent =
        c.mermaidOnScreen ? GameUpdate::SpecialEvent::frozen_mermaid : GameUpdate::SpecialEvent::none;
    fish.SetFishDie(c.gun, c.bonus, c.seat, c.special);
    EXPECT_EQ(Constant::GetScoreByShooter(c.seat), c.pay);
    EXPECT_EQ(Constant::m_ScoreGotFish, c.gotFish);
    // Wealth-god kills are also summed apart from the seat's score; for ordinary kills this total
    // stays at 0.
    EXPECT_EQ(GameUpdate::Instance().SpecialFishDie_totalScore, c.special == 1 ? c.pay : 0);
    EXPECT_FLOAT_EQ(BackgroundController::shake, FishController::isRunGoldEffect(c.type) ? 10.0f : 0.0f);
    EXPECT_FALSE(fish.IsAlive());
    EXPECT_FALSE(fish.gameObject().GetComponent<engine::Collider2D>()->enabled());
    EXPECT_TRUE(fish.gameObject().children().front()->GetComponent<engine::SpriteRenderer>()->enabled());
  }
}

// The first kill settles everything: 10 x 20 = 200 is credited once, and neither a repeat by the
// same seat nor a later claim by seat 3 pays again or moves the end point.
TEST_F(FishControllerTest, ADeadFishIsPaidOnceAndFliesToItsSeatCorner) {
  FishController& fish = MakeFish(3);
  engine.Step();
  fish.body.score = 10;
  fish.SetFishDie(1, 1, 1);
  fish.SetFishDie(1, 1, 1);
  fish.SetFishDie(1, 1, 3);
  EXPECT_EQ(Constant::m_ScoreDownRight, 200);
  EXPECT_EQ(Constant::m_ScoreTopRight, 0);
  const engine::Vector3 corner = *SeatCorner::WorldPoint(1);
  EXPECT_TRUE(engine::ApproximatelyEqual(fish.body.endPoint, corner));

  // A seat outside 0..3 leaves the end point as it was.
  FishController& other = MakeFish(3);
  engine.Step();
  // A value that no corner would give, so an unwanted change by the kill would show.
  other.body.endPoint = {1.0f, 2.0f, 3.0f};
  other.SetFishDie(1, 1, 7);
  EXPECT_TRUE(engine::ApproximatelyEqual(other.body.endPoint, {1.0f, 2.0f, 3.0f}));
}

// The end point takes over the fish's depth. If it differed, part of each step would be spent on z
// and the movement seen on screen would fall short of gotoendpointspeed.
TEST_F(FishControllerTest, ADeadFishFliesAtItsFullStepInTheScreensPlane) {
  FishController& fish = MakeFish(3, -10.0f, -6.0f);
  engine.Step();
  const engine::Vector3 start = fish.gameObject().position();
  fish.SetFishDie(0, 1, 3);  // the far corner
  EXPECT_FLOAT_EQ(fish.body.endPoint.z, start.z) << "the corner lies at the fish's own depth";
  // The die animation ends first; then every frame covers the whole step.
  engine::Vector3 last = fish.gameObject().position();
  int flying = 0;
  // Frames without movement are passed over, as the fish stays put during its die animation. The
  // limit of 60 frames and the count of 20 below make sure that a fish which never takes off
  // fails.
  for (int frame = 0; frame < 60 && flying < 20; ++frame) {
    engine.Step();
    const engine::Vector3 p = fish.gameObject().position();
    const float step = std::hypot(p.x - last.x, p.y - last.y);
    if (step > 0.0f) {
      EXPECT_NEAR(step, fish.body.gotoendpointspeed, 1e-4f) << "frame " << frame;
      EXPECT_FLOAT_EQ(p.z, start.z);
      ++flying;
    }
    last = p;
  }
  EXPECT_EQ(flying, 20);
}

// Shrinking begins with the first frame after the kill, so 30 frames mean 30 drops: set 0 reaches
// -0.5 and set 1 reaches 0.4. After 60 frames set 0 is at -2, while set 1 has stopped near -0.02.
TEST_F(FishControllerTest, TheDeathFlightShrinksByArtSet) {
  struct Case {
    int artSet;
    float scaleAfter30;
  };
  // Art set 1 stops once the x scale has gone below 0 (1 - 51 x 0.02); the other set drops 0.05
  // a frame without a bound, so the fish is drawn mirrored after 20 frames.
  const Case cases[] = {{0, 1.0f - 30 * 0.05f}, {1, 1.0f - 30 * 0.02f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.artSet);
    FreshWorld();
    // The art set has to be chosen before the catalogue is loaded again, and both before the fish
    // is made, or the fish would come from the earlier set.
    Constant::m_TypeFishData = c.artSet;
    PrefabManager::Instance().Load(engine.resources());
    FishController& fish = MakeFish(3, -10.0f, -6.0f);
    engine::Ref<FishController> ref = fish.ref<FishController>();
    engine.Step();
    fish.SetFishDie(0, 1, 3);  // the far corner: about 110 frames of flight
    engine.StepFrames(30);
    EXPECT_NEAR(fish.gameObject().localScale().x, c.scaleAfter30, 1e-4);
    engine.StepFrames(30);
    const float after60 = fish.gameObject().localScale().x;
    if (c.artSet == 1) {
      EXPECT_LT(after60, 0.0f);
      EXPECT_GT(after60, -0.021f);
      engine.StepFrames(10);
      EXPECT_FLOAT_EQ(fish.gameObject().localScale().x, after60);
    } else {
      EXPECT_NEAR(after60, 1.0f - 60 * 0.05f, 1e-4);
    }
    engine.StepFrames(200);
    EXPECT_FALSE(ref);  // it reached the corner
    EXPECT_TRUE(GameUpdate::Instance().m_fishArray.empty());
  }
}

// The limit counts from beginFishDieTime, which is written each time the Die state is entered. A
// flash ends in Swimming, the fish enters Die again, and the five seconds start over.
TEST_F(FishControllerTest, ADeadFishGoesFiveSecondsAfterDyingAndAHurtFlashAfterDeathRestartsTheLimit) {
  for (bool flash : {false, true}) {
    SCOPED_TRACE(flash);
    FreshWorld();
    FishController& fish = MakeFish(3);
    engine::Ref<FishController> ref = fish.ref<FishController>();
    engine.Step();
    fish.SetFishDie(0, 1, 0);
    fish.body.gotoendpointspeed = 0.0001f;  // it cannot reach its corner in time
    const float first = fish.body.beginFishDieTime;
    if (flash) {
      engine.StepFrames(120);
      fish.StartHurt();
      engine.StepFrames(10);  // the flash ends: Swimming, then Die again on the next frame
      EXPECT_NEAR(fish.body.beginFishDieTime, engine.time().time(), 0.1f);
      EXPECT_GT(fish.body.beginFishDieTime, first + 2.0f);
    }
    // Read only now, so that it holds the restarted time when there was a flash. The loop stops
    // 0.02 s short of the limit, where the fish must still exist, and three more frames carry it
    // past.
    const float died = fish.body.beginFishDieTime;
    while (ref && engine.time().time() - died < 5.0f - 0.02f) engine.Step();
    EXPECT_TRUE(ref);
    engine.StepFrames(3);
    EXPECT_FALSE(ref);
  }
}

// The end of the flash is bracketed: still tinted after 3 frames, white again after 8. The flash
// puts back the colour, the state and the animator's value by itself.
TEST_F(FishControllerTest, TheHurtFlashTintsForATenthOfASecond) {
  FishController& fish = MakeFish(1);
  engine.Step();
  fish.ChangeState(FishController::Hurt);
  fish.StartHurt();
  EXPECT_EQ(fish.sr->color, HerdFishController::HurtColor(1));
  engine.StepFrames(3);
  EXPECT_EQ(fish.sr->color, HerdFishController::HurtColor(1));
  engine.StepFrames(5);
  EXPECT_EQ(fish.sr->color, engine::Color::White());
  EXPECT_EQ(fish.m_state, FishController::Swimming);
  EXPECT_EQ(fish.animator->GetInteger("m_state"), FishController::Swimming);
}

TEST_F(FishControllerTest, DuringTheDragonEventAndTheWealthGodEventTheSeaStandsStill) {
  FishController& fish = MakeFish(1);
  engine.Step();
  const float x = fish.body.x;
  GameUpdate::Instance().m_specialEvent = GameUpdate::SpecialEvent::dragon;
  engine.StepFrames(10);
  EXPECT_FLOAT_EQ(fish.body.x, x);
  GameUpdate::Instance().m_specialEvent = GameUpdate::SpecialEvent::none;
  // Switched on only after the fish's first frame, so start-up made no special draw. This pause
  // needs both the feature and m_isSpecialFishDie, whereas the dragon event needs neither.
  Constant::isUsingNewFeature = true;
  GameUpdate::Instance().m_isSpecialFishDie = true;
  engine.StepFrames(10);
  EXPECT_FLOAT_EQ(fish.body.x, x);
  EXPECT_TRUE(fish.IsAlive());  // it shows the die animation but lives
  EXPECT_EQ(fish.animator->GetInteger("m_state"), FishController::Die);
}

// Axis 0 moves along x and axis 1 along y by the fish's own speeds. Axes 2 and 3 are diagonals
// that differ only in the sign of x, with steps scaled by a tenth of the screen's cross length.
TEST_F(FishControllerTest, APartyFishRunsStraightAlongItsAxis) {
  struct Case {
    int axis;
    int direction;
    float dx, dy;  // screen pixels per frame for speeds (1, 1)
  };
  const float L = Util::ScreenCrossLength;
  const float sx = L * Util::SinAlpha / 10.0f;
  const float sy = L * Util::CosAlpha / 10.0f;
  const Case cases[] = {{0, 1, 1, 0},  {0, -1, -1, 0},  {1, 1, 0, 1},    {1, -1, 0, -1},
                        {2, 1, sx, sy}, {2, -1, -sx, -sy}, {3, 1, -sx, sy}, {3, -1, sx, -sy}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.axis * 10 + c.direction);
    FreshWorld();
    FishController& fish = MakeFish(1, 0.0f, 0.0f, c.direction, true, c.axis);
    // A party fish keeps speeds given before its first frame; start-up sets only its general
    // speed, to half of Ratio_Width.
    fish.body.speedX = 1.0f;
    fish.body.speedY = 1.0f;
    engine.Step();
    // The start frame has already moved the fish, so the ten frames are measured from here.
    const float x = fish.body.x;
    const float y = fish.body.y;
    engine.StepFrames(10);
    EXPECT_NEAR(fish.body.x - x, 10 * c.dx, 1e-3);
    EXPECT_NEAR(fish.body.y - y, 10 * c.dy, 1e-3);
    EXPECT_FLOAT_EQ(fish.body.speed, Constant::Ratio_Width * 0.5f);
  }
}

// The rows sit on both sides of each limit: 81 and 86 give an ordinary fish, 82 and 85 a special
// one. The same draws leave a party fish at 0.
TEST_F(FishControllerTest, TheSpecialDrawMarksOnlyAHerdFishNeverAPartyFish) {
  struct Case {
    int draw;
    bool party;
    int special;
  };
  // The draw from [0, 900) makes a special fish for 82 to 85, and only outside a party wave.
  const Case cases[] = {{81, false, 0}, {82, false, 1}, {85, false, 1}, {86, false, 0},
                        {82, true, 0},  {83, true, 0},  {85, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.draw) + (c.party ? " party" : " herd"));
    FreshWorld();
    Constant::isUsingNewFeature = true;
    FishController& fish = MakeFish(2, 0.0f, 0.0f, 1, c.party);
    if (!c.party) engine.random().ScriptReals({1.5f});  // the herd fish's speed
    engine.random().Script({c.draw});
    engine.Step();
    EXPECT_EQ(fish.specialType, c.special);
  }
}

}  // namespace
