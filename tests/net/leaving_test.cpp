// Leaving the play with wins still on their way: the forced submission sent as the play ends
// carries them, on every way out: the application going to the background, the home button, the
// confirmed return to the menu, and the program's end (its quit, the slot panel's quit question).

#include <gtest/gtest.h>

#include <string>

#include "engine/button.h"
#include "engine/input.h"
#include "minigames/dices_controller.h"
#include "minigames/lucky_money_controller.h"
#include "minigames/lucky_wheel_controller.h"
#include "minigames/slot/scene_slot_game.h"
#include "minigames/slot/slot_game.h"
#include "minigames/slot/ui_card.h"
#include "minigames/slot/ui_double_game.h"
#include "play/rolling_score.h"
#include "play/score_effect_controller.h"
#include "tests/minigames/slot_deck.h"
#include "tests/net/net_fixture.h"

namespace {

using nettest::NetFixture;

enum class Way { kPause, kHome, kConfirmReturn, kQuit, kSlotQuit };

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
        GuiController::m_MessageCurrent = GameUpdate::m_MessageReturnToMM;
        Gui().onClickMessageOK();
        break;
      case Way::kQuit:
        // The window closed, SIGTERM or SIGINT, the last frame run: the program quits.
        engine.RequestQuit();
        break;
      case Way::kSlotQuit: {
        // The slot panel's back key, then OK on "Do you want to quit this program ?".
        if (!Object("PanelSlotGame").activeSelf()) Click("btnSlotGame");
        ASSERT_EQ(Zor::SceneSlotGame::uiState, 0);
        engine.input().PressKey(engine::Key::Escape);
        engine.Step();
        engine.input().ReleaseKey(engine::Key::Escape);
        Click("btnMessageOk");
        ASSERT_TRUE(engine.quitRequested());
        break;
      }
    }
  }

  engine::GameObject& Object(const std::string& name) {
    engine::GameObject* object = engine.activeScene().FindIncludingInactive(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
  void Click(const std::string& name) {
    engine::Button* button = Object(name).GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->Click()) << name;
  }
  // The currentScore of the first score submission the server receives.
  std::string FirstSubmittedScore() {
    if (!StepUntil([&] { return server.receivedFor("103").size() >= 1; })) return "none";
    return Data(server.receivedFor("103").at(0)).GetText("currentScore");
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

// Symbol ids of the shipped slot table.
enum : int { CHERRY = 0, PLUM = 3 };

// Pressed Spin with every line selected at the first bet, and hid the panel 0.1 s later: the
// reels turn on behind the closed panel, their deck not drawn yet. The deck the settlement draws
// shows cherries on reels 0 to 2, so that every line pays cherry for 3 (4 times the bet of 1).
TEST_P(Leaving, ASlotSpinStillTurningPaysItsWinOnceBeforeTheForcedSubmission) {
  Click("btnSlotGame");
  engine.Step();
  Zor::SlotGame& slot = *Zor::SceneSlotGame::instance->Slot.get();
  Click("btnMaxLine");
  ASSERT_EQ(slot.rules.TotalBet, 20.0f);
  Click("btnSpin");
  ASSERT_TRUE(slot.InSpin);
  ASSERT_EQ(PlayerController::getPlayerScore(), 980);
  engine.StepFrames(6);
  Click("btnHide");
  ASSERT_FALSE(Object("PanelSlotGame").activeSelf());
  engine.StepFrames(60);
  ASSERT_TRUE(slot.InSpin) << "a hidden panel's reels wait";
  ASSERT_EQ(slot.ActiveReel, -1) << "the deck is not drawn yet";
  engine.random().Script(slottest::DrawsFor(
      slot, {CHERRY, CHERRY, CHERRY, CHERRY, CHERRY, CHERRY, CHERRY, CHERRY, CHERRY, PLUM, PLUM, PLUM, PLUM, PLUM, PLUM}));

  Leave(GetParam());
  EXPECT_FALSE(slot.InSpin);
  EXPECT_FLOAT_EQ(slot.gameResult.SpinWin, 80.0f);
  EXPECT_EQ(FirstSubmittedScore(), "1060");
  EXPECT_EQ(Constant::tally.otherByKind["slot"], 60);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(PlayerController::getPlayerScore(), 1060) << "paid once";
}

// A lucky-wheel spin from z = 0 at 3 degrees a frame stops in the 350 points' sector after 300
// frames; the play is left 30 frames into it.
TEST_P(Leaving, ALuckyWheelSpinStillTurningPaysItsPrizeOnceBeforeTheForcedSubmission) {
  PlayerController::setPlayerSpin(5, false);
  Click("btnLuckyWheel");
  engine::GameObject& wheel = Object("luckywheel");
  wheel.SetLocalEulerZ(0.0f);
  engine.random().Script({3});
  Click("btnSpinWheel");
  LuckyWheelController& controller = *wheel.GetComponent<LuckyWheelController>();
  ASSERT_TRUE(controller.isSpinning);
  engine.StepFrames(30);
  ASSERT_TRUE(controller.isSpinning);
  ASSERT_EQ(PlayerController::getPlayerScore(), 1000);

  Leave(GetParam());
  EXPECT_FALSE(controller.isSpinning);
  EXPECT_NEAR(wheel.localEulerZ(), 274.5f, 0.05f) << "where the spin would have stopped";
  EXPECT_EQ(FirstSubmittedScore(), "1350");
  EXPECT_EQ(PlayerController::getPlayerSpin(), 4);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(PlayerController::getPlayerScore(), 1350) << "paid once";
}

// A double-up open on a win of 100, one right colour guess made: it stands at 200, which the
// seat gets back as the play is left (the stake of 100 went when it opened).
TEST_P(Leaving, AnOpenDoubleUpEndsAsATakeBeforeTheForcedSubmission) {
  if (GetParam() == Way::kSlotQuit) GTEST_SKIP() << "the slot's quit question is off while its double-up is up";
  Click("btnSlotGame");
  engine.Step();
  Zor::SlotGame& slot = *Zor::SceneSlotGame::instance->Slot.get();
  slot.gameResult.GameWin = 100.0f;
  Zor::SceneSlotGame::instance->OnButtonDouble();
  Zor::UIDoubleGame& game = *Zor::UIDoubleGame::instance.get();
  ASSERT_TRUE(game.InGame());
  ASSERT_EQ(PlayerController::getPlayerScore(), 900);
  const bool red = Zor::UICard::isRedColor(static_cast<int>(game.CardCenter->Symbol));
  Click(red ? "btnDoubleRed" : "btnDoubleBlack");
  ASSERT_FLOAT_EQ(game.CoinWins, 200.0f);

  Leave(GetParam());
  EXPECT_FALSE(game.InGame());
  EXPECT_EQ(FirstSubmittedScore(), "1100");
  EXPECT_EQ(Constant::tally.otherByKind["double_up"], 100);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(PlayerController::getPlayerScore(), 1100) << "paid once";
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, Leaving,
                         ::testing::Values(Way::kPause, Way::kHome, Way::kConfirmReturn, Way::kQuit, Way::kSlotQuit),
                         [](const ::testing::TestParamInfo<Way>& info) {
                           switch (info.param) {
                             case Way::kPause: return std::string("ApplicationPause");
                             case Way::kHome: return std::string("HomeButton");
                             case Way::kConfirmReturn: return std::string("ConfirmedReturn");
                             case Way::kQuit: return std::string("ProgramQuit");
                             case Way::kSlotQuit: return std::string("SlotQuitQuestion");
                           }
                           return std::string("Unknown");
                         });

}  // namespace
