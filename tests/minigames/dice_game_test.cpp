/*
 * Checks the dice game twice over: its static rules by direct calls, then whole turns played
 * through the scene's buttons and engine steps. A scene test places a bet with three clicks, waits
 * for the throw, overwrites its result with a chosen sum and steps on until the win coins have
 * landed. Money is followed from the seat's score to the player's score and the tally. Turn state,
 * balance and tally are static and shared with the game, so the fixture sets the balance and the
 * tally again before each test. Order matters throughout: a result counts only once the throw has
 * begun, and labels are read a step after the change they show.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>
#include <string>

#include "engine/camera.h"
#include "engine/device.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "minigames/dices_controller.h"
#include "minigames/mini_game_popup_controller.h"
#include "minigames/mini_game_ui_controller.h"
#include "screens/panel_confirm_quit_controller.h"
#include "tests/minigames/mini_game_scene.h"

namespace {

TEST(DiceRules, TheSumsOfTenOrLessAreXiuTheOthersTai) {
  // 3 and 18 are the lowest and highest sums of three dice, so every possible throw is covered;
  // the side changes between 10 and 11.
  for (std::int32_t sum = 3; sum <= 18; ++sum) {
    SCOPED_TRACE(sum);
    EXPECT_EQ(MiniGamePopupController::IsXiu(sum), sum <= 10);
  }
}

TEST(DiceRules, TheClockShowsMinutesAndSecondsWithoutTheHour) {
  struct Case {
    double left;
    const char* text;
  };
  // Fractions are cut off, not rounded: 74.7 s is 01:14. 3725 s is 1 h 2 min 5 s and shows 02:05,
  // and a negative rest is held at 00:00.
  const Case cases[] = {{75.0, "01:15"}, {74.7, "01:14"}, {3725.0, "02:05"}, {0.5, "00:00"},
                        {59.0, "00:59"}, {60.0, "01:00"}, {-3.0, "00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    EXPECT_EQ(MiniGamePopupController::ClockText(c.left), c.text);
  }
}

TEST(DiceRules, ASeatBetIsTakenOffTheOtherSideAndTheListsCloseUp) {
  using List = std::array<std::int32_t, 8>;
  struct Case {
    // A list is four flat pairs of seat and score, filled from the front; -1 marks a free place.
    // {2, 5, 1, 50, ...} reads as seat 2 with 5, then seat 1 with 50.
    const char* name;
    List list;
    List other;
    std::int32_t seat;
    std::int32_t score;
    List listAfter;
    List otherAfter;
  };
  const List empty{-1, -1, -1, -1, -1, -1, -1, -1};
  // The last case is the limit: with all four pairs taken by other seats, the list stays as it was
  // and nobody is pushed out. The third shows that a score of 0 is a real entry, distinct from the
  // free -1.
  const Case cases[] = {
      {"into an empty list", empty, empty, 1, 100, {1, 100, -1, -1, -1, -1, -1, -1}, empty},
      {"the seat leaves the other side, which closes up", empty, {2, 5, 1, 50, 3, 7, -1, -1}, 1, 300,
       {1, 300, -1, -1, -1, -1, -1, -1}, {2, 5, 3, 7, -1, -1, -1, -1}},
      {"the seat's own pair is replaced", {0, 10, 1, 20, -1, -1, -1, -1}, empty, 1, 0,
       {0, 10, 1, 0, -1, -1, -1, -1}, empty},
      {"four other seats: not listed", {0, 1, 2, 2, 3, 3, 5, 4}, empty, 1, 100, {0, 1, 2, 2, 3, 3, 5, 4}, empty},
  };
  // Copies each case, because AddToBetList changes both lists in place and the table is const.
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    MiniGamePopupController::AddToBetList(c.list, c.other, c.seat, c.score);
    EXPECT_EQ(c.list, c.listAfter);
    EXPECT_EQ(c.other, c.otherAfter);
  }
}

class DiceGame : public MiniGameScene {
 protected:
  void SetUp() override {
    MiniGameScene::SetUp();
    // The first update threw at once; that throw ends 2 s later and the turn counts 20 s from it.
    engine.StepFrames(150);
    // A fatal failure here keeps the test body from running, so each test may rely on starting
    // between two throws, with betting open.
    ASSERT_TRUE(DicesController::isFinishRollDices);
    // Every expected balance below is counted from this 1000.
    Constant::SetScoreUser(1000);
    Constant::tally = {};
  }
  MiniGamePopupController& Game() {
    return *Object("PopupMiniGameTaiXiu")->GetComponent<MiniGamePopupController>();
  }
  // The sum of the next throw.
  void NextThrow(int a, int b, int c) { next_ = a + b + c; }
  // Runs to the next throw and lets the dice come to rest on the sum of NextThrow, as the throw's
  // result event does.
  void StepToResult() {
    // At 60 steps a second the limit is 40 s, twice the length of a turn. A throw that never comes
    // therefore fails the assertion below instead of hanging the test.
    for (int i = 0; i < 60 * 40 && DicesController::isFinishRollDices; ++i) engine.Step();
    ASSERT_FALSE(DicesController::isFinishRollDices);
    // Must come after the throw has begun, since the sum belongs to the running throw; the step
    // that follows lets the game act on it.
    DicesController::RollDicesResult = next_;
    engine.Step();
  }
  // 3 is the sum of 1 + 1 + 1, so a test that sets no throw gets a Xỉu result.
  int next_ = 3;
  // Left is Xỉu and right is Tài. The value becomes part of a button's name, so it must be one the
  // panel offers: 100 clicks btnBetValue_100. A failed click leaves only this helper, and the
  // calling test goes on.
  void Bet(bool left, std::int32_t value) {
    ASSERT_TRUE(Click(left ? "Btn_BetLeft" : "Btn_BetRight"));
    ASSERT_TRUE(Click(("btnBetValue_" + std::to_string(value)).c_str()));
    ASSERT_TRUE(Click("Btn_Accept"));
  }
  void StepUntilPaid() {
    // Waits at most 600 steps, or 10 s. With no coins under way the loop ends at once, so this
    // also serves after a lost bet.
    for (int i = 0; i < 600 && Game().PlayerWinEffect != WinEffect::None; ++i) engine.Step();
    EXPECT_EQ(Game().PlayerWinEffect, WinEffect::None);
  }
};

TEST_F(DiceGame, TheTurnCountsDownItsSecondsThenThrowsAndTheNextTurnStartsAtTheThrowsEnd) {
  engine::Text* clock = Object("Cooldown")->GetComponent<engine::Text>();
  engine::Text* small = Object("cooldowmTime_Minimized")->GetComponent<engine::Text>();
  // 2.5 s after the first throw began, 0.5 s after it ended: 19.5 s left.
  EXPECT_EQ(clock->text, "00:19");
  EXPECT_EQ(small->text, "00:19");
  EXPECT_TRUE(ButtonOf("Btn_Accept").interactable);
  // Taken before the wait, because the next throw may change it; the turn's 20 s are measured from
  // this moment.
  const double endOfThrow = DicesController::lastRollTime;
  while (DicesController::isFinishRollDices) engine.Step();
  // The tolerance of 0.05 s is three steps, as the throw can start only on a step.
  EXPECT_NEAR(engine.device().Now() - endOfThrow, 20.0, 0.05);
  EXPECT_EQ(small->text, "00:00");
  EXPECT_EQ(small->color.g, 0.0f) << "red at the end";
  EXPECT_FALSE(ButtonOf("Btn_Accept").interactable);
  engine.Step();
  EXPECT_EQ(clock->text, "") << "no clock while the dice roll";
  // A device time moved forward shortens the turn.
  while (!DicesController::isFinishRollDices) engine.Step();
  // Of the 20 s, 15 are skipped and one step passes, leaving just under 5 s, which is cut to
  // 00:04.
  engine.device().ChangeClock(15.0);
  engine.Step();
  EXPECT_EQ(clock->text, "00:04");
}

TEST_F(DiceGame, AWinningBetIsPaidTwiceWhenTheCoinsArriveALosingOneIsGone) {
  struct Case {
    bool left;
    std::array<int, 3> faces;
    std::int32_t after;
  };
  // 1 + 4 + 5 = 10 is Xỉu; 11 is Tài.
  const Case cases[] = {{true, {1, 4, 5}, 1100}, {false, {1, 4, 5}, 900}, {false, {1, 4, 6}, 1100},
                        {true, {1, 4, 6}, 900}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << " " << c.faces[2]);
    FreshWorld();
    Bet(c.left, 100);
    EXPECT_EQ(UserSeatScore(), 900);
    engine.Step();
    EXPECT_EQ(TextOf(c.left ? "txt_Curr_LeftValue" : "txt_Curr_RightValue"), "100");
    EXPECT_EQ(TextOf(c.left ? "Text_Xiu_Score_1" : "Text_Tai_Score_1"), "100");
    EXPECT_EQ(TextOf(c.left ? "Text_Xiu_Name_1" : "Text_Tai_Name_1"), Constant::m_UserName);
    NextThrow(c.faces[0], c.faces[1], c.faces[2]);
    StepToResult();
    StepUntilPaid();
    EXPECT_EQ(UserSeatScore(), c.after);
    EXPECT_EQ(PlayerController::getPlayerScore(), c.after);
    // The books hold the net change: -100 for the stake and +200 for the win give 100. It is
    // entered under "other", so the tally's won stays 0.
    EXPECT_EQ(OtherOf("dice"), c.after - 1000);
    EXPECT_EQ(Constant::tally.other, c.after - 1000);
    EXPECT_EQ(Constant::tally.won, 0);
  }
}

TEST_F(DiceGame, ChangingSidesBeforeTheThrowMovesTheWholeBet) {
  Bet(true, 100);
  Bet(false, 500);
  // 1000 - 100 = 900; the change of side gives the 100 back before the 500 is taken, which leaves
  // 500. The win on 18 then pays 1000, hence the 1500 at the end.
  EXPECT_EQ(UserSeatScore(), 500);
  EXPECT_EQ(Game().left_BetValue, 0);
  EXPECT_EQ(Game().right_BetValue, 500);
  engine.Step();
  EXPECT_EQ(TextOf("Text_Xiu_Name_1"), "");
  EXPECT_EQ(TextOf("Text_Tai_Score_1"), "500");
  NextThrow(6, 6, 6);
  StepToResult();
  StepUntilPaid();
  EXPECT_EQ(UserSeatScore(), 1500);
}

TEST_F(DiceGame, ABetAboveTheBalanceIsNeverPlaced) {
  ASSERT_TRUE(Click("Btn_BetLeft"));
  ASSERT_TRUE(Click("btnBetValue_1000"));  // chosen while the balance allowed it
  Constant::SetScoreUser(100);             // the balance falls before the accept
  ASSERT_TRUE(Click("Btn_Accept"));
  EXPECT_EQ(UserSeatScore(), 100);
  EXPECT_EQ(Game().left_BetValue, 0) << "no bet is placed";
  // With an open bet, the bet may use what it gives back, and no more.
  Constant::SetScoreUser(1000);
  // The second accept finds a balance of 0, yet the open 500 on the same side is returned first
  // and covers the new 500. Balance and bet therefore both end where they were.
  Bet(true, 500);
  ASSERT_TRUE(Click("btnBetValue_500"));
  Constant::SetScoreUser(0);
  ASSERT_TRUE(Click("Btn_Accept"));
  EXPECT_EQ(UserSeatScore(), 0);
  EXPECT_EQ(Game().left_BetValue, 500);
  ASSERT_TRUE(Click("btnBetValue_5000"));
  EXPECT_EQ(Game().total_BetValue, 500) << "a value above the balance is not even chosen";
}

TEST_F(DiceGame, TheWinIsFixedAtTheResultABetPlacedWhileTheCoinsFlyIsNotPaidByIt) {
  Bet(true, 100);
  NextThrow(1, 1, 1);
  StepToResult();
  EXPECT_EQ(Game().pendingWin(), 200);
  EXPECT_NE(Game().PlayerWinEffect, WinEffect::None);
  // The coins crawl, so the throw ends while they still fly; a new bet is placed at once.
  for (float& speed : Game().CoinMoveSpeed) speed = 0.001f;
  while (!DicesController::isFinishRollDices) engine.Step();
  // The rest of the test needs coins still in flight after the throw has ended; had they landed,
  // the win would already be paid.
  ASSERT_EQ(Game().PlayerWinEffect, WinEffect::Update);
  Bet(true, 500);
  for (float& speed : Game().CoinMoveSpeed) speed = 0.3f;
  // 1000 - 100 - 500 = 400. Were the old stake still counted as an open bet, replacing it would
  // return 100 and show 500 here.
  EXPECT_EQ(UserSeatScore(), 400) << "the won stake is not given back a second time";
  StepUntilPaid();
  EXPECT_EQ(UserSeatScore(), 600) << "only the fixed 200 is paid";
  EXPECT_EQ(Game().left_BetValue, 500) << "the new bet waits for its own throw";
}

TEST_F(DiceGame, OpenBetsAndAFixedWinComeBackWhenThePopupGoes) {
  struct Case {
    const char* name;
    bool background;
  };
  for (const Case c : {Case{"the scene is left", false}, Case{"the application goes to the background", true}}) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    Bet(false, 500);
    EXPECT_EQ(PlayerController::getPlayerScore(), 500);
    if (c.background) {
      engine.SetApplicationPaused(true);
    } else {
      ASSERT_TRUE(engine.LoadScene("MainMenu"));
      engine.Step();
    }
    // Reads the player's score, not the seat's, because one of the two cases has left the scene
    // with the seat. 500 remained after the bet and the returned 500 makes it 1000.
    EXPECT_EQ(PlayerController::getPlayerScore(), 1000);
    EXPECT_EQ(OtherOf("dice"), 0) << "stake and return cancel out";
  }
}

TEST_F(DiceGame, AnAcceptWithNothingChosenPlacesNothingOnTaiAndListsIt) {
  // No side chosen since the popup started: Tài; no value chosen: a bet of 0.
  Game().EnableChooseValue(true);  // the value panel, with its accept button, without a side
  ASSERT_TRUE(Click("Btn_Accept"));
  EXPECT_EQ(UserSeatScore(), 1000);
  EXPECT_EQ(Game().right_BetValue, 0);
  engine.Step();
  EXPECT_EQ(TextOf("Text_Tai_Name_1"), Constant::m_UserName);
  EXPECT_EQ(TextOf("Text_Tai_Score_1"), "0");
  NextThrow(6, 6, 6);
  StepToResult();
  // 18 is a Tài throw, so the listed side does win; twice a stake of 0 is still 0, and no coins
  // start.
  EXPECT_EQ(Game().PlayerWinEffect, WinEffect::None) << "a bet of 0 wins nothing";
  EXPECT_EQ(UserSeatScore(), 1000);
}

// A guest's name is the device's identifier: the bet lists and the bet's notice call the guest
// "Guest", as the seat and the chat do.
TEST_F(DiceGame, AGuestsBetIsShownUnderTheNameGuest) {
  Constant::m_UserName = "62b63d0f9a4c4e1b8f7d2a3c5e6f88e3";
  Object("SystemMessageText")->SetActive(true);
  Bet(false, 100);
  engine.Step();
  EXPECT_EQ(TextOf("Text_Tai_Name_1"), "Guest");
  EXPECT_EQ(TextOf("SystemMessageText"), "Guest đã đặt Tài : 100");
  Constant::m_UserName = "ngoc_anh";
  // The seat's second bet on the same side replaces its pair, so the new name appears in row 1
  // again, not in a second row.
  Bet(false, 100);
  engine.Step();
  EXPECT_EQ(TextOf("Text_Tai_Name_1"), "ngoc_anh");
}

TEST_F(DiceGame, TheBetListsAreClearedAtTheEndOfTheThrowWhileTheCoinsStillFly) {
  // The bet has to win, since only a win sends out the coins that must still be flying when the
  // lists are cleared.
  Bet(false, 500);
  NextThrow(6, 6, 6);
  StepToResult();
  for (float& speed : Game().CoinMoveSpeed) speed = 0.001f;
  EXPECT_EQ(TextOf("Text_Tai_Score_1"), "500");
  while (!DicesController::isFinishRollDices) engine.Step();
  engine.Step();
  EXPECT_EQ(Game().PlayerWinEffect, WinEffect::Update);
  EXPECT_EQ(TextOf("Text_Tai_Name_1"), "");
  EXPECT_EQ(TextOf("Text_Tai_Score_1"), "");
  EXPECT_EQ(Game().RightBetList[0], -1);
}

TEST_F(DiceGame, ChoosingAndAcceptingAreRefusedWhileTheDiceRoll) {
  while (DicesController::isFinishRollDices) engine.Step();
  engine.Step();
  // These clicks are not asserted: a button may refuse them or its handler may ignore them, and
  // either way the scores below must not change.
  Click("Btn_BetLeft");
  Click("btnBetValue_100");
  // Forced on so that the click can get past the button's own lock; the bet must then be refused
  // by the code behind it.
  ButtonOf("Btn_Accept").interactable = true;
  Click("Btn_Accept");
  EXPECT_EQ(UserSeatScore(), 1000);
  EXPECT_EQ(Game().left_BetValue, 0);
  EXPECT_EQ(Game().total_BetValue, 0);
}

TEST_F(DiceGame, TheLauncherOpensThePopupWhoseDiceShowOnlyWhileItIsOpen) {
  EXPECT_FALSE(MiniGamePopupController::isOpen);
  ASSERT_TRUE(Click("btnMiniGame"));
  // Half a second lets the slide or scaling finish before the next click or check.
  engine.StepFrames(30);
  ASSERT_TRUE(Click("btnBarTaiXiu"));
  engine.StepFrames(30);
  EXPECT_TRUE(MiniGamePopupController::isOpen);
  EXPECT_FLOAT_EQ(Object("PopupMiniGameTaiXiu")->localScale().x, 1.0f);
  while (DicesController::isFinishRollDices) engine.Step();
  EXPECT_TRUE(Object("Dices_1")->GetComponent<engine::SpriteRenderer>()->enabled());
  ASSERT_TRUE(Click("btnPopupClose"));
  engine.StepFrames(30);
  EXPECT_FALSE(MiniGamePopupController::isOpen);
  EXPECT_FLOAT_EQ(Object("PopupMiniGameTaiXiu")->localScale().x, 0.0f);
}

// Each finished round writes its side into the newest history mark, the older marks moving one
// place towards the oldest, and the popup shows the round's sum and side until the next throw.
TEST_F(DiceGame, EachRoundFillsTheNextHistoryMarkAndShowsItsSumAndSide) {
  // The history's marks, oldest first.
  const auto History = [this](DiceGame&) {
    std::vector<std::string> marks;
    for (int k = 0; k <= 16; ++k) {
      engine::GameObject* mark = Object(("btn_" + std::to_string(k)).c_str());
      auto* image = mark ? mark->GetComponent<engine::Image>() : nullptr;
      marks.push_back(image ? image->sprite : "<none>");
    }
    return marks;
  };
  const std::string xiu = "minigameTaiXiu/btn_xiu-1";
  const std::string tai = "minigameTaiXiu/btn_tai-1";
  // Starts from what the marks show now, as the throw during set-up may already have left its own.
  std::vector<std::string> expected = History(*this);
  struct Round {
    int a, b, c;
    const char* sum;
    bool tai;
  };
  for (const Round r : {Round{6, 5, 4, "Tổng: 15", true}, Round{1, 2, 3, "Tổng: 6", false},
                        Round{4, 3, 4, "Tổng: 11", true}, Round{4, 3, 3, "Tổng: 10", false}}) {
    SCOPED_TRACE(r.sum);
    NextThrow(r.a, r.b, r.c);
    // An assertion failing inside the helper would end only the helper; the wrapper ends the test
    // too, before a wrong history is compared.
    ASSERT_NO_FATAL_FAILURE(StepToResult());
    expected.erase(expected.begin());
    expected.push_back(r.tai ? tai : xiu);
    EXPECT_EQ(History(*this), expected);
    EXPECT_EQ(TextOf("RollSum"), r.sum);
    EXPECT_EQ(Object("gfxTai")->activeSelf(), r.tai);
    EXPECT_EQ(Object("gfxXiu")->activeSelf(), !r.tai);
    while (!DicesController::isFinishRollDices) engine.Step();
    // One second into the next turn the marks must not have moved again, which would happen if the
    // result were written on every step instead of once.
    engine.StepFrames(60);
    EXPECT_EQ(TextOf("RollSum"), r.sum) << "still shown while the next turn counts down";
    EXPECT_EQ(History(*this), expected) << "once per round";
  }
  while (DicesController::isFinishRollDices) engine.Step();
  engine.Step();
  EXPECT_EQ(TextOf("RollSum"), "") << "a new throw";
  EXPECT_FALSE(Object("gfxTai")->activeSelf());
  EXPECT_FALSE(Object("gfxXiu")->activeSelf());
}

// The bowl and the dice stand on the open popup, drawn with it (not under it in the play field),
// and tumble through their faces until they come to rest.
TEST_F(DiceGame, TheThrowIsDrawnOnThePopupAndTheDiceTumbleUntilTheyRest) {
  ASSERT_TRUE(Click("btnMiniGame"));
  engine.StepFrames(30);
  ASSERT_TRUE(Click("btnBarTaiXiu"));
  engine.StepFrames(30);
  while (DicesController::isFinishRollDices) engine.Step();
  engine.Step();
  engine::GameObject* popup = Object("PopupMiniGameTaiXiu");
  const engine::Rect area = popup->GetComponent<engine::RectTransform>()->ScreenRect();
  std::set<std::string> faces;
  // 60 steps are 1 s, half of the 2 s throw, so the dice are watched while they are still rolling.
  for (int i = 0; i < 60; ++i) {
    for (const char* name : {"Dices", "Dices_1", "Dices_2", "Dices_3"}) {
      auto* sprite = Object(name)->GetComponent<engine::SpriteRenderer>();
      ASSERT_TRUE(sprite->enabled()) << name;
      EXPECT_EQ(sprite->interfaceElement.get(), popup) << name << " is drawn with the popup";
      const engine::Vector3 at = engine.camera().WorldToScreenPoint(Object(name)->position());
      // The sprites live in world space and the popup in screen space, so each position goes
      // through the camera before it is compared.
      EXPECT_TRUE(area.Contains({at.x, at.y})) << name;
    }
    faces.insert(Object("Dices_1")->GetComponent<engine::SpriteRenderer>()->sprite);
    engine.Step();
  }
  EXPECT_GE(faces.size(), 6u) << "the die tumbles through its faces";
}

TEST_F(DiceGame, ThePopupsFrameSlidingItInOpensTheDiceGame) {
  // Created before the slide, so that messages logged while the popup opens are captured.
  engine::LogCapture log;
  Object("PopupHolder")->GetComponent<PanelConfirmQuitController>()->OnButton_Bar();
  engine.StepFrames(30);
  EXPECT_TRUE(MiniGamePopupController::isOpen);
  EXPECT_FLOAT_EQ(Object("PopupMiniGameTaiXiu")->localScale().x, 1.0f);
  EXPECT_FALSE(log.contains("MiniGamePort")) << log.text();
  // The win coins of an open popup start at the winning side's current bet.
  Bet(true, 100);
  NextThrow(1, 1, 1);
  StepToResult();
  // Fatal, because front() on an empty list is undefined.
  ASSERT_FALSE(Game().CoinPlayerWin.empty());
  const engine::Rect panel = Object("Curr_LeftValue")->GetComponent<engine::RectTransform>()->ScreenRect();
  // The middle of the bet panel, taken from screen to world space. The coin is compared right
  // after the result, before further steps carry it away from its start.
  const engine::Vector3 at =
      engine.camera().ScreenToWorldPoint({panel.x + panel.width / 2.0f, panel.y + panel.height / 2.0f, 0.0f});
  EXPECT_NEAR(Game().CoinPlayerWin.front()->position().x, at.x, 0.01f) << "from the Xỉu side's current bet";
  EXPECT_NEAR(Game().CoinPlayerWin.front()->position().y, at.y, 0.01f);
}

}  // namespace
