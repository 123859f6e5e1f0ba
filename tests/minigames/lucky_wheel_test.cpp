#include <gtest/gtest.h>

#include <cmath>

#include "minigames/lucky_wheel_controller.h"
#include "tests/minigames/mini_game_scene.h"

namespace {

TEST(LuckyWheelSectors, ThePrizeOfAnAngleWithItsBoundaries) {
  struct Case {
    float angle;
    std::int32_t prize;
  };
  const Case cases[] = {
      {0.0f, 450},   {14.99f, 450}, {15.0f, 100},  {60.0f, LuckyWheelController::kOneSpin},
      {150.0f, LuckyWheelController::kNothing},    {164.99f, LuckyWheelController::kNothing},
      {165.0f, 5000}, {240.0f, LuckyWheelController::kTwoSpins}, {274.5f, 350}, {286.0f, 200},
      {197.5f, 250},  {330.0f, LuckyWheelController::kThreeSpins}, {359.99f, 950},
      {360.0f, 0},    {-0.01f, 0},    {std::nanf(""), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(LuckyWheelController::ScoreOfAngle(c.angle), c.prize);
  }
}

class LuckyWheel : public MiniGameScene {
 protected:
  LuckyWheelController& Wheel() { return *Object("luckywheel")->GetComponent<LuckyWheelController>(); }
  void Open() { ASSERT_TRUE(Click("btnLuckyWheel")); }
  // A spin whose start speed is v0 degrees a frame.
  bool Spin(int v0) {
    engine.random().Script({v0});
    return Click("btnSpinWheel");
  }
};

TEST_F(LuckyWheel, TheStartSpeedGivesTheStopSectorAndItsPrize) {
  struct Case {
    int v0;
    int frames;
    float stop;
    std::int32_t points;
  };
  // From z = 0 the wheel turns 445.5, 794 or 1242.5 degrees back over 100 x v0 frames.
  const Case cases[] = {{3, 300, 274.5f, 350}, {4, 400, 286.0f, 200}, {5, 500, 197.5f, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v0);
    FreshWorld();
    PlayerController::setPlayerSpin(5, false);
    Constant::SetScoreUser(1000);
    Constant::tally = {};
    Open();
    EXPECT_TRUE(ButtonOf("btnSpinWheel").interactable);
    EXPECT_EQ(TextOf("CurrentBonusBlink"), "Mời bạn quay thưởng!");
    Object("luckywheel")->SetLocalEulerZ(0.0f);
    ASSERT_TRUE(Spin(c.v0));
    EXPECT_EQ(PlayerController::getPlayerSpin(), 4);
    EXPECT_EQ(TextOf("CurrentSpin"), "Lượt quay: 4");
    EXPECT_FALSE(ButtonOf("btnSpinWheel").interactable) << "both buttons are off while it turns";
    EXPECT_FALSE(ButtonOf("btnLuckyWheelClose").interactable);
    EXPECT_FALSE(Spin(3)) << "a second press while it turns";
    while (engine.random().ScriptedLeft() > 0) engine.random().Range(0, 1);

    engine.StepFrames(c.frames - 10);
    EXPECT_TRUE(Wheel().isSpinning);
    EXPECT_EQ(UserSeatScore(), 1000);
    engine.StepFrames(20);
    EXPECT_FALSE(Wheel().isSpinning);
    // A float step of slack: the last speed lands within an ulp of 0.
    EXPECT_NEAR(Object("luckywheel")->localEulerZ(), c.stop, 0.05f);
    EXPECT_EQ(UserSeatScore(), 1000 + c.points);
    EXPECT_EQ(PlayerController::getPlayerScore(), 1000 + c.points);
    EXPECT_EQ(TextOf("CurrentBonusBlink"), "Bạn vừa được cộng " + std::to_string(c.points) + " điểm!!!");
    EXPECT_EQ(TextOf("CurrentScore"), "Số điểm hiện tại: " + std::to_string(1000 + c.points));
    EXPECT_EQ(OtherOf("wheel"), c.points);
    EXPECT_EQ(Constant::tally.won, 0) << "the wheel's points are no kill's";
    EXPECT_TRUE(ButtonOf("btnSpinWheel").interactable);
    EXPECT_TRUE(ButtonOf("btnLuckyWheelClose").interactable);
  }
}

TEST_F(LuckyWheel, TwoExtraSpinsWithNoneLeftTurnTheSpinButtonOnAgain) {
  PlayerController::setPlayerSpin(1, false);
  Open();
  // 240 - 255 pays two spins: start where a v0 = 3 spin ends there (445.5 degrees back).
  Object("luckywheel")->SetLocalEulerZ(std::fmod(247.0f + 445.5f, 360.0f));
  ASSERT_TRUE(Spin(3));
  EXPECT_EQ(PlayerController::getPlayerSpin(), 0);
  engine.StepFrames(310);
  EXPECT_EQ(PlayerController::getPlayerSpin(), 2);
  EXPECT_EQ(TextOf("CurrentBonusBlink"), "Bạn được cộng thêm 2 lần quay.");
  EXPECT_EQ(TextOf("CurrentSpin"), "Lượt quay: 2");
  EXPECT_TRUE(ButtonOf("btnSpinWheel").interactable);
}

TEST_F(LuckyWheel, ASpinWithNoSpinsLeftIsRefusedWhateverTheButtonShows) {
  PlayerController::setPlayerSpin(0, false);
  Constant::SetScoreUser(1000);
  Open();
  EXPECT_FALSE(ButtonOf("btnSpinWheel").interactable);
  ButtonOf("btnSpinWheel").interactable = true;  // a button left on by mistake
  const float before = Object("luckywheel")->localEulerZ();
  Spin(5);
  while (engine.random().ScriptedLeft() > 0) engine.random().Range(0, 1);
  engine.StepFrames(600);
  EXPECT_FALSE(Wheel().isSpinning);
  EXPECT_FLOAT_EQ(Object("luckywheel")->localEulerZ(), before);
  EXPECT_EQ(PlayerController::getPlayerSpin(), 0);
  EXPECT_EQ(UserSeatScore(), 1000);
  EXPECT_FALSE(ButtonOf("btnSpinWheel").interactable);
}

}  // namespace
