// Leaving the play with wins still on their way: the forced submission sent as the play ends
// carries them, on every way out.

#include <gtest/gtest.h>

#include <string>

#include "engine/button.h"
#include "minigames/dices_controller.h"
#include "minigames/lucky_money_controller.h"
#include "play/rolling_score.h"
#include "play/score_effect_controller.h"
#include "tests/net/net_fixture.h"

namespace {

using nettest::NetFixture;

// Runs each scenario once per way out of the play scene: the application pausing, the home button
// and the confirmed message box. SetUp gives the player 1000 points; a test then puts points in a
// pending state, checks that they are still outstanding, calls Leave and reads the first request
// 103. The expected total must appear both in that request and in the player's score after Settle,
// which shows that pending points are neither lost nor paid twice.
enum class Way { kPause, kHome, kConfirmReturn };

class Leaving : public NetFixture, public ::testing::WithParamInterface<Way> {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    Script("103", nettest::Json(nettest::AckReply()));
    PlayerController::setPlayerScore(1000);
    LoadGame();
    Constant::m_UserName = "player1";
    Constant::m_UserType = "user";
    GameUpdate::m_lasTimeSubmit = 0;
    Constant::TimeSubmitSave = 30;
    Constant::TimeCheckNetwork = 100000;  // no probe in the way
  }

  void Leave(Way way) {
    switch (way) {
      case Way::kPause:
        engine.SetApplicationPaused(true);
        break;
      case Way::kHome:
        Gui().onClickHome();
        break;
      case Way::kConfirmReturn:
        // onClickMessageOK acts on the message named here, so it must be set before the click; the
        // box itself need not be opened.
        GuiController::m_MessageCurrent = GameUpdate::m_MessageReturnToMM;
        Gui().onClickMessageOK();
        break;
    }
  }
};

TEST_P(Leaving, TheForcedSubmissionCarriesThePendingWins) {
  const std::int32_t seat = PlayerController::m_posShooter;
  RollingScore* rolling = RollingScore::Show(engine, {0.0f, 0.0f, 0.0f}, 40, 1, seat, 2, 50, 10);
  ASSERT_NE(rolling, nullptr);
  ScoreEffectController* bonus = ScoreEffectController::Show(engine, {1.0f, 1.0f, 0.0f}, 500, true);
  ASSERT_NE(bonus, nullptr);
  engine.Step();
  // The amount is read from the object before leaving, so the expected sums do not depend on how
  // Show arrives at it.
  const std::int32_t pay = rolling->Pay();
  ASSERT_GT(pay, 0);
  ASSERT_FALSE(rolling->paid());
  ASSERT_FALSE(bonus->credited());
  // With no submission sent so far, the first request 103 must be the one that leaving causes.
  ASSERT_EQ(GuiController::submissionsSent, 0);

  Leave(GetParam());
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() >= 1; }));
  const engine::Json data = Data(server.receivedFor("103").at(0));
  EXPECT_EQ(data.GetText("currentScore"), std::to_string(1000 + pay + 500));
  EXPECT_EQ(data.GetText("ScoreGot"), std::to_string(pay + 500));
  // The bonus of 500 counts in ScoreGot but not in ScoreGotFish. A pay of 80 would give 1580, 580
  // and 80 in these three fields.
  EXPECT_EQ(data.GetText("ScoreGotFish"), std::to_string(pay));
  ASSERT_TRUE(Settle());
  // Credited once: nothing is paid again as the scene goes.
  EXPECT_EQ(PlayerController::getPlayerScore(), 1000 + pay + 500);
}

TEST_P(Leaving, AnEnvelopeInFlightIsCarriedByTheForcedSubmissionAndPaysOnce) {
  const std::int32_t seat = PlayerController::m_posShooter;
  engine::GameObject& drop = engine.activeScene().CreateObject("luckyMoney");
  auto& envelope = drop.AddComponent<LuckyMoneyController>();
  envelope.Init({0.0f, 0.0f, 0.0f}, {6.0f, -4.0f, 0.0f}, seat);  // about 70 frames of flight
  const std::int32_t lucky = envelope._luckyValue;
  ASSERT_GT(lucky, 0);
  engine.Step();
  // One step into the flight nothing is credited yet, so the value can reach the request only
  // through leaving.
  ASSERT_EQ(PlayerController::getPlayerScore(), 1000);

  Leave(GetParam());
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() >= 1; }));
  const engine::Json data = Data(server.receivedFor("103").at(0));
  EXPECT_EQ(data.GetText("currentScore"), std::to_string(1000 + lucky));
  // Unlike the bonus in the test above, the envelope's value does count in ScoreGotFish.
  EXPECT_EQ(data.GetText("ScoreGotFish"), std::to_string(lucky));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(PlayerController::getPlayerScore(), 1000 + lucky);
}

TEST_P(Leaving, AnOpenDiceBetComesBackBeforeTheForcedSubmission) {
  // The popup's first throw starts at its first update and ends 2 s later; then bets are taken.
  for (int i = 0; i < 60 * 5 && !DicesController::isFinishRollDices; ++i) engine.Step();
  // 150 frames are 2.5 s at 60 frames a second, longer than the 2 s throw. The loop before it is
  // bounded at 300 frames so that a popup that never finishes fails the assertion below instead of
  // hanging.
  engine.StepFrames(150);
  ASSERT_TRUE(DicesController::isFinishRollDices);
  // The order matters: a side, then a value, then the acceptance, which takes the 500 from the
  // score.
  for (const char* button : {"Btn_BetRight", "btnBetValue_500", "Btn_Accept"}) {
    engine::GameObject* object = engine.activeScene().FindIncludingInactive(button);
    ASSERT_NE(object, nullptr) << button;
    ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << button;
  }
  ASSERT_EQ(PlayerController::getPlayerScore(), 500);
  ASSERT_EQ(GuiController::submissionsSent, 0) << "a bet asks for no submission";

  Leave(GetParam());
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() >= 1; }));
  // 500 left after the bet plus the 500 given back make 1000 again; a second refund would show as
  // 1500 at the end.
  EXPECT_EQ(Data(server.receivedFor("103").at(0)).GetText("currentScore"), "1000");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(PlayerController::getPlayerScore(), 1000) << "given back once";
}

// The returned text becomes the last part of the test's name, for example HomeButton, and
// GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(EveryWayOut, Leaving, ::testing::Values(Way::kPause, Way::kHome, Way::kConfirmReturn),
                         [](const ::testing::TestParamInfo<Way>& info) {
                           switch (info.param) {
                             case Way::kPause: return std::string("ApplicationPause");
                             case Way::kHome: return std::string("HomeButton");
                             case Way::kConfirmReturn: return std::string("ConfirmedReturn");
                           }
                           // Reached only for a value outside the enumerators; it gives the lambda
                           // a result on every path.
                           return std::string("Unknown");
                         });

}  // namespace
