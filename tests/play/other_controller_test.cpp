#include <gtest/gtest.h>

#include <string>

#include "cannon_field.h"
#include "engine/text_mesh.h"
#include "play/fish_controller.h"
#include "play/other_controller.h"
#include "play/play_stats.h"
#include "play/power_ctrl.h"

namespace {

using cannon_field::Field;

constexpr const char* kAiField = "aiField";

// The cannon field with the play state and the three computer players of the play scene; the
// user is first in the room at seat 0, so every computer player starts out of the room.
class ComputerPlayers : public Field {
 public:
  void SetUp() override {
    Field::SetUp();
    PlayStats::Install();
    Constant::m_UserType = "user";
    engine.resources().RegisterScene(kAiField, [](engine::Scene& scene) {
      cannon_field::BuildFieldWithPlayState(scene);
      content::BuildComputerPlayers(scene);
    });
    engine.random().Script({0});  // first in the room
    ASSERT_TRUE(engine.LoadScene(kAiField));
    engine.Step();
    GameUpdate::Instance().m_herdFishController.reset();
    Constant::isUsingNewFeature = true;
  }
  OtherController& ai(int i) {
    return *engine.Find("cannonAI_" + std::to_string(i))->GetComponent<OtherController>();
  }
  engine::GameObject* Block(int seat) {
    static const char* names[] = {"DownLeft", "DownRight", "TopLeft", "TopRight"};
    return engine.activeScene().FindIncludingInactive(names[seat]);
  }
  std::string Name(int seat) { return Block(seat)->Find("avatar/txtUserName")->GetComponent<engine::TextMesh>()->text; }
  // Lets player i check for a seat on the next frame with the draws given; the others wait.
  void EnterOnNextFrame(int i, std::vector<int> draws) {
    for (int j = 1; j <= 3; ++j) ai(j).m_JoinRoomBehavior.timeWaitingToCheck = j == i ? -1.0f : 1e9f;
    engine.random().Script(std::move(draws));
    engine.Step();
  }
  FishController& Fish(int type, float x, float y) {
    HerdFishController herd(engine);
    auto& fish = *herd.InitFish(type)->GetComponent<FishController>();
    fish.Init(x, y, 1, 0, false, HerdFishController::HurtColor(type));
    fish.body.type = type;
    return fish;
  }
};

TEST_F(ComputerPlayers, WithTheUserFirstInTheRoomAllThreeStartOutOnTheOtherSeats) {
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ai(i).m_shooter, i);
    EXPECT_EQ(ai(i).m_JoinRoomBehavior.state, OtherController::OutRoom);
    EXPECT_FALSE(Block(i)->activeSelf());
    EXPECT_EQ(Constant::GetScoreByShooter(i), 0);
    EXPECT_EQ(GameUpdate::Instance().userNameId[static_cast<std::size_t>(i)], -1);
    EXPECT_GE(ai(i).m_JoinRoomBehavior.timeWaitingToCheck, 50.0f);
    EXPECT_LE(ai(i).m_JoinRoomBehavior.timeWaitingToCheck, 120.0f);
  }
  EXPECT_TRUE(Block(0)->activeSelf());
  EXPECT_EQ(PlayStats::aiSeated, 0);
}

TEST_F(ComputerPlayers, AnEntryCheckThatDrawsAMultipleOfThreeSeatsThePlayerWithAScoreAndAName) {
  EnterOnNextFrame(2, {1});  // not a multiple of 3: stays out, checks again after the same wait
  EXPECT_EQ(ai(2).m_JoinRoomBehavior.state, OtherController::OutRoom);
  EnterOnNextFrame(2, {3, 12345, 7});  // enters; a starting score of 12340; name 7
  EXPECT_EQ(ai(2).m_JoinRoomBehavior.state, OtherController::InRoom);
  EXPECT_TRUE(Block(2)->activeSelf());
  EXPECT_EQ(Constant::GetScoreByShooter(2), 12340);
  EXPECT_EQ(GameUpdate::Instance().userNameId[2], 7);
  EXPECT_EQ(Name(2), Constant::dsuser[7]);
  EXPECT_EQ(ai(2).typeGun, 0);
  EXPECT_FALSE(ai(2).m_shootBehavior.isShoot);
  EXPECT_EQ(PlayStats::aiSeated, 1);

  // Another player's name pick skips the names in use; a guest user sees "guest".
  Constant::m_ScoreTopLeft = 0;  // the seated player draws nothing this frame
  Constant::m_UserType = "demo";
  EnterOnNextFrame(3, {0, 8000, 7, 7, 9});
  EXPECT_EQ(GameUpdate::Instance().userNameId[3], 9);
  EXPECT_EQ(Name(3), "guest");
}

TEST_F(ComputerPlayers, ASeatedPlayerAimsFiresThroughTheLedgerAndItsBulletsAreItsSeats) {
  EnterOnNextFrame(1, {0, 100000, 3});
  const std::int32_t start = Constant::GetScoreByShooter(1);
  for (int k = 0; k < 6; ++k) Fish(3, -4.0f + 1.5f * static_cast<float>(k), 1.0f);
  engine.StepFrames(10 * 60);
  EXPECT_GT(Constant::tally.otherShots, 5);
  EXPECT_EQ(Constant::tally.shots, 0);  // the user did not shoot
  // Every shot took its cost from the seat; kills paid the seat back.
  EXPECT_NE(Constant::GetScoreByShooter(1), start);
  for (const auto& bullet : GameUpdate::Instance().m_bulletArray[1]) {
    if (bullet) {
      EXPECT_EQ(bullet->m_Shooter, 1);
    }
  }
  EXPECT_TRUE(GameUpdate::Instance().m_bulletArray[0].empty());
}

TEST_F(ComputerPlayers, LeavingEmptiesTheSeatStopsAGunChangeAndAReturnStartsAtGunZero) {
  EnterOnNextFrame(1, {0, 8000, 3});
  OtherController& player = ai(1);
  Constant::m_ScoreDownRight = 2000000;  // more than a leave used to take
  // A gun change under way when the stay ends.
  player.m_shootBehavior.targetGun = 13;
  player.m_shootBehavior.isChangeGun = true;
  player.StartRoutine(player.WaitingChangeGun(0.6f));
  player.ChangeGunType(4);
  player.m_JoinRoomBehavior.timeInRoom = -1.0f;
  engine.random().Script({2});  // even: the player leaves
  engine.Step();
  EXPECT_EQ(player.m_JoinRoomBehavior.state, OtherController::OutRoom);
  EXPECT_EQ(Constant::GetScoreByShooter(1), 0);
  EXPECT_EQ(player.typeGun, 0);
  EXPECT_EQ(Name(1), "");
  EXPECT_FALSE(Block(1)->activeSelf());
  engine.StepFrames(2 * 60);
  EXPECT_EQ(player.typeGun, 0);  // the waiting change did not step after the leave
  EnterOnNextFrame(1, {0, 8000, 4});
  EXPECT_EQ(player.typeGun, 0);
  EXPECT_EQ(Constant::GetScoreByShooter(1), 8000);
}

TEST_F(ComputerPlayers, AnOddStayDrawWithPointsKeepsThePlayerSeated) {
  EnterOnNextFrame(3, {0, 20000, 11});
  OtherController& player = ai(3);
  player.ChangeGunType(2);
  player.m_JoinRoomBehavior.timeInRoom = -1.0f;
  engine.random().Script({5});
  engine.Step();
  EXPECT_EQ(player.m_JoinRoomBehavior.state, OtherController::InRoom);
  EXPECT_EQ(player.typeGun, 2);
  EXPECT_EQ(Name(3), Constant::dsuser[11]);
  EXPECT_TRUE(player.isFirstEnter);
}

TEST_F(ComputerPlayers, TheShootingPlanFollowsTheSeatScoreAndTheUsersGun) {
  EnterOnNextFrame(2, {0, 8000, 1});
  OtherController& player = ai(2);
  Constant::isOtherPlayerIdleMode = true;  // the plan is drawn by hand here
  for (int i = 0; i < 200; ++i) {
    Constant::m_ScoreTopLeft = 40000;
    PlayerController::typeGun = 0;
    player.isFirstEnter = true;
    player.ChangeShootBehavior();
    EXPECT_GE(player.m_shootBehavior.targetGun, 0);
    EXPECT_LE(player.m_shootBehavior.targetGun, 2);
    EXPECT_TRUE(player.isFirstEnter);
    EXPECT_GE(player.m_shootBehavior.timeBetween2Bullet, 0.22f);
    EXPECT_LE(player.m_shootBehavior.timeBetween2Bullet, 0.33f + 1e-6f);
    Constant::m_ScoreTopLeft = 60000;
    player.ChangeShootBehavior();
    EXPECT_GE(player.m_shootBehavior.targetGun, 10);
    EXPECT_LE(player.m_shootBehavior.targetGun, 13);
    EXPECT_FALSE(player.isFirstEnter);
  }
  Constant::isOtherPlayerIdleMode = false;
}

TEST_F(ComputerPlayers, TheComputerThatKilledTheDragonTapsWithoutLimitAndFiresNothing) {
  EnterOnNextFrame(2, {0, 20000, 1});
  GameUpdate& play = GameUpdate::Instance();
  play.m_shooterKillDragon = 2;
  play.DragonAppear();
  ai(2).m_shootBehavior.isShoot = false;
  const std::int32_t score = Constant::GetScoreByShooter(2);
  engine.StepFrames(5 * 60);
  EXPECT_GT(play.m_dragonClick, 5 + 5 * 10);
  EXPECT_EQ(ShownDigits("dragonScore"), std::to_string(play.m_dragonClick));
  EXPECT_EQ(Constant::GetScoreByShooter(2), score);
  EXPECT_TRUE(play.m_bulletArray[2].empty());
}

TEST_F(ComputerPlayers, APlayerSetForTheUsersSeatTakesSeatZeroAndOneOutsideTheSeatsStaysOut) {
  engine.resources().RegisterScene("aiOdd", [](engine::Scene& scene) {
    cannon_field::BuildFieldWithPlayState(scene);
    content::BuildComputerPlayers(scene);
    scene.FindIncludingInactive("cannonAI_3")->GetComponent<OtherController>()->m_shooter = 7;
  });
  // Not first in the room, the user at seat 1 (no herds: the sea's templates stay, the draws say).
  engine.random().Script({1, 1});
  ASSERT_TRUE(engine.LoadScene("aiOdd"));
  engine.StepFrames(3);
  ASSERT_EQ(GameUpdate::Instance().playGunPosition, 1);
  EXPECT_EQ(ai(1).m_shooter, 0);
  EXPECT_TRUE(ai(3).disabledBySeat());
  EXPECT_FALSE(ai(3).enabled());
}

}  // namespace
