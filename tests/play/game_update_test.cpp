#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/sprite_renderer.h"
#include "engine/text_mesh.h"
#include "play/game_update.h"
#include "play/player_controller.h"
#include "screens/auto_fade.h"
#include "screens/chat_new_gui.h"
#include "screens/gui_controller.h"
#include "state/constant.h"
#include "state/util.h"
#include "tests/net/net_fixture.h"

namespace {

// The play scene as the game builds it, its interface and chat panel included, with the loopback
// game server answering its requests: what the play state asks of the layers above it shows in
// what they show and in what reaches the server.
class PlayLoop : public nettest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    PlayerController::setPlayerScore(5000);  // points: no submission waits on an empty balance
  }

  // Starts the play scene after the process has run for a while, as it does after the menu.
  void StartPlay(std::vector<int> draws, int frames_before = 600) {
    engine.StepFrames(frames_before);
    engine.random().Script(std::move(draws));
    ASSERT_TRUE(engine.LoadScene("game"));
    engine.Step();  // the scene's start and its first frame of play
    ASSERT_TRUE(GuiController::me);
  }
  GameUpdate& play() { return GameUpdate::Instance(); }
  // The time of the last herd or party column.
  float lastHerd() { return play().m_lastCreate; }
  void DestroyAllFish() {
    for (engine::GameObject* fish : engine.FindGameObjectsWithTag("Fish")) engine.activeScene().Destroy(*fish);
  }
  void Press(engine::Key key) {
    engine.input().PressKey(key);
    engine.Step();
    engine.input().ReleaseKey(key);
  }
  // The play scene's chat panel; null when the scene has none.
  ChatNewGui* Chat() { return engine.activeScene().FindObjectOfType<ChatNewGui>(true); }
  bool ChatOn() { return Chat() && Chat()->enabled(); }
  std::int64_t Submissions() const { return GuiController::submissionsSent; }
  bool EventInfoShown() { return GuiController::me->guiEventInfo && GuiController::me->guiEventInfo->activeSelf(); }
};

TEST_F(PlayLoop, SeatChoiceFollowsTheDrawsAndTheFirstHerdComesOnTheFirstFrame) {
  struct Case {
    std::vector<int> draws;
    bool first_in_room;
    int seat;
  };
  const Case cases[] = {
      {{0}, true, 0},     {{4}, true, 0},     {{996}, true, 0},
      {{1, 7}, false, 1}, {{2, 8}, false, 0}, {{3, 99}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draws[0]);
    FreshWorld();
    StartPlay(c.draws, 0);
    EXPECT_EQ(play().m_isFirstInRoom, c.first_in_room);
    EXPECT_EQ(play().playGunPosition, c.seat);
    EXPECT_EQ(engine.random().ScriptedLeft(), 0u);
    // Three herds laid out at start unless first in the room (no herd yet on the very first frame).
    EXPECT_EQ(play().m_fishArray.empty(), c.first_in_room);
    // The seat blocks of the other seats lose their cannon buttons.
    for (const char* seat : {"DownLeft", "DownRight"}) {
      const bool mine = (std::string(seat) == "DownLeft") == (c.seat == 0);
      // A computer player out of the room hides its seat block.
      EXPECT_EQ(engine.activeScene().FindIncludingInactive(seat)->Find("gunBar/btnCannonUp")->activeSelf(), mine)
          << seat;
    }
    EXPECT_FALSE(engine.activeScene().FindIncludingInactive("TopLeft")->Find("gunBar/btnCannonDown")->activeSelf());
  }
}

TEST_F(PlayLoop, TheFirstHerdEntersOnTheFirstFrameThenEveryOneAndAHalfSeconds) {
  StartPlay({1, 1});
  const float first = lastHerd();
  EXPECT_FLOAT_EQ(first, engine.time().time());
  engine.StepFrames(89);  // not yet more than 1.5 s since the last herd
  EXPECT_FLOAT_EQ(lastHerd(), first);
  engine.StepFrames(2);
  EXPECT_GT(lastHerd(), first);
  EXPECT_TRUE(engine.device().keepScreenOn());
}

TEST_F(PlayLoop, BackAndEndKeysActOnlyWhileThePlainMessageTypeIsCurrent) {
  StartPlay({1, 1});
  GameUpdate::m_lasTimeSubmit = engine.time().FrameClockMs();  // the interval runs: only a forced one goes
  const std::int64_t submissions = Submissions();
  for (int type : {1, 2, 6, 7, 8, 9}) {
    SCOPED_TRACE(type);
    GuiController::m_MessageCurrent = type;
    Press(engine::Key::Escape);
    Press(engine::Key::End);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Submissions(), submissions);
  }
  GuiController::m_MessageCurrent = 0;
  Press(engine::Key::End);
  EXPECT_EQ(Submissions(), submissions + 1);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() == 1; }));

  engine.input().PressKey(engine::Key::Escape);
  engine.input().PressKey(engine::Key::End);
  engine.Step();  // both in one frame: only the back key is handled
  engine.input().ReleaseKey(engine::Key::Escape);
  engine.input().ReleaseKey(engine::Key::End);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].type, 9);
  EXPECT_EQ(shown[0].text,
            "Số đạn bạn đang bắn trên màn hình sẽ bị mất.\nBạn có chắc mình muốn thoát về màn hình chính không?");
  EXPECT_EQ(GuiController::m_MessageCurrent, 9);
  EXPECT_EQ(Submissions(), submissions + 1);
  Press(engine::Key::Escape);  // the question is current now: nothing more
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(PlayLoop, WithoutNetworkThePlayStandsStillButTheProbeStillRuns) {
  StartPlay({1, 1});
  Constant::TimeCheckNetwork = 1;  // a probe once more than a second has passed
  GameUpdate::m_lastTimeCheckConnect = engine.time().FrameClockMs();
  GameUpdate::m_NetworkConnection = false;
  const float herd = lastHerd();
  const std::size_t probes = server.receivedFor("104").size();
  for (int second = 0; second < 10; ++second) {
    engine.StepFrames(60);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the loopback server answers the probe
  }
  EXPECT_FLOAT_EQ(lastHerd(), herd);
  // A probe every second or so of the ten, each waiting for the one before to be answered.
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("104").size() >= probes + 5; }, 2.0));
  EXPECT_FALSE(GameUpdate::m_NetworkConnection);  // an answered probe does not bring the play back
  GameUpdate::m_NetworkConnection = true;
  engine.Step();
  EXPECT_FLOAT_EQ(lastHerd(), engine.time().time());
}

TEST_F(PlayLoop, APartyWaveWaitsForAnEmptySeaFadesLaysOutColumnsAndHandsBackToHerds) {
  // The computer players hold their fire: a seat in full-power mode would keep its music.
  Constant::isOtherPlayerIdleMode = true;
  StartPlay({1, 1});
  engine::GameObject& fish = engine.activeScene().CreateObject("fish");
  fish.SetTag("Fish");
  // The wave is due once more than 150 s have passed since the scene started. The herds of a whole
  // wait draw a boss now and then (one herd draw in 131), and a boss holds the wave back by rule;
  // so the party clock is set 148 s back and only the last seconds of the wait are played.
  play().m_lastPartyCreate = engine.time().time() - 148.0f;
  engine.StepFrames(118);
  EXPECT_EQ(play().m_gamestate, GameUpdate::gamestate_gameplay) << "149.97 s: not yet";
  engine.StepFrames(4);
  EXPECT_EQ(play().m_gamestate, GameUpdate::gamestate_waitingparty);
  const float herd = lastHerd();
  engine.StepFrames(120);
  EXPECT_FLOAT_EQ(lastHerd(), herd);  // no herds while waiting
  EXPECT_FALSE(AutoFade::Fading(engine));
  const std::int32_t background = GuiController::m_currenBackground;

  engine.activeScene().Destroy(fish);
  DestroyAllFish();
  engine.StepFrames(2);  // the fish go at the end of a frame; the next frame sees an empty sea
  EXPECT_TRUE(AutoFade::Fading(engine)) << "the background fade";
  EXPECT_EQ(play().m_gamestate, GameUpdate::gamestate_effectscreen);
  for (int frame = 0; frame < 10; ++frame) {  // a new music on every frame of the fade
    const int music = GameUpdate::m_currentMusic;
    engine.Step();
    EXPECT_NE(GameUpdate::m_currentMusic, music);
  }
  for (int frame = 0; frame < 600 && AutoFade::Fading(engine); ++frame) {
    EXPECT_EQ(play().m_gamestate, GameUpdate::gamestate_effectscreen);
    engine.Step();
  }
  ASSERT_FALSE(AutoFade::Fading(engine));
  EXPECT_NE(GuiController::m_currenBackground, background) << "the next background came";
  play().m_PartyParam.currentPartyIndex = -1;
  engine.Step();
  EXPECT_GE(play().m_PartyParam.currentPartyIndex, 4);  // the wave was prepared
  EXPECT_EQ(play().m_gamestate, GameUpdate::gamestate_party);

  engine.StepFrames(3 * 60);
  EXPECT_GE(play().m_PartyParam.currentColumn, 1);
  play().m_PartyParam.isFinish = true;
  DestroyAllFish();
  engine.Step();
  EXPECT_EQ(play().m_gamestate, GameUpdate::gamestate_waitingendparty);
  engine.Step();
  EXPECT_EQ(play().m_gamestate, GameUpdate::gamestate_gameplay);
  EXPECT_FLOAT_EQ(play().m_lastPartyCreate, engine.time().time());
}

TEST_F(PlayLoop, ASpecialEventHoldsHerdsPartyAndEventInfoWhileThePartyClockRuns) {
  Constant::m_MessageToUser = "12345";  // five characters: never shown, still announced
  StartPlay({1, 1});
  EXPECT_TRUE(shown.empty());
  play().m_specialEvent = GameUpdate::SpecialEvent::dragon;
  const float herd = lastHerd();
  engine.StepFrames(700 * 60);
  EXPECT_FLOAT_EQ(lastHerd(), herd);
  EXPECT_FALSE(EventInfoShown());
  EXPECT_EQ(play().m_gamestate, GameUpdate::gamestate_gameplay);
  play().m_specialEvent = GameUpdate::SpecialEvent::none;
  engine.Step();
  EXPECT_EQ(play().m_gamestate, GameUpdate::gamestate_waitingparty);  // the wave may come at once
  EXPECT_TRUE(EventInfoShown());
}

TEST_F(PlayLoop, AServerMessageOfMoreThanFiveCharactersIsShownOnceAtStart) {
  Constant::m_MessageToUser = "Xin chào";
  StartPlay({1, 1});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].type, 0);
  EXPECT_EQ(shown[0].text, "Xin chào");
  EXPECT_TRUE(GuiController::me->guiMessage->activeSelf());
  EXPECT_EQ(Constant::m_MessageToUser, "");
}

TEST_F(PlayLoop, StartResetsTheVisitsCountersKeepsTheRestAndPauseLeavesForTheMenu) {
  play().m_dragonClick = 40;
  play().userNameId = {3, -1, 7, 9};
  // Every counter of the visit holds something left from the one before.
  Constant::m_ScoreSpent = 500;
  Constant::m_ScoreGot = 400;
  Constant::m_Bullet = 9;
  Constant::m_ForceDied = 3;
  Constant::m_ForceAlive = 2;
  Constant::m_ScoreGotFish = 300;
  Constant::m_MicroLastCheckScoreMin = -70;
  Constant::m_MicroLastCheckScoreMax = 80;
  Constant::isLockSubmitScore = true;
  Constant::m_UserName = "tuan";
  GuiController::m_MessageCurrent = 7;
  StartPlay({1, 1});
  EXPECT_EQ(play().m_dragonClick, 40);
  // The other seats' names are the computer players', which take or clear theirs as they start;
  // the user's seat keeps its entry.
  const auto seat = static_cast<std::size_t>(play().playGunPosition);
  EXPECT_EQ(play().userNameId[seat], seat == 0 ? 3 : -1);
  EXPECT_EQ(Constant::m_ScoreSpent, 0);
  EXPECT_EQ(Constant::m_ScoreGot, 0);
  EXPECT_EQ(Constant::m_Bullet, 0);
  EXPECT_EQ(Constant::m_ForceDied, 0);
  EXPECT_EQ(Constant::m_ForceAlive, 0);
  EXPECT_EQ(Constant::m_ScoreGotFish, 0);
  EXPECT_EQ(Constant::m_MicroLastCheckScoreMin, 0);
  EXPECT_EQ(Constant::m_MicroLastCheckScoreMax, 0);
  EXPECT_FALSE(Constant::isLockSubmitScore);
  EXPECT_EQ(GuiController::m_MessageCurrent, 0);
  ASSERT_NE(Chat(), nullptr);
  EXPECT_EQ(Chat()->UserName(), "tuan");
  EXPECT_TRUE(ChatOn());

  GameUpdate::m_lasTimeSubmit = engine.time().FrameClockMs();  // the interval runs: only a forced one goes
  const std::int64_t submissions = Submissions();
  engine.SetApplicationPaused(true);
  EXPECT_EQ(Submissions(), submissions + 1);
  EXPECT_FALSE(ChatOn());
  ASSERT_TRUE(AutoFade::m_Instance);
  EXPECT_TRUE(AutoFade::m_Instance->m_Fading);
  EXPECT_EQ(AutoFade::m_Instance->m_LevelName, "MainMenu");
  engine.SetApplicationPaused(false);  // nothing happens on resume
  EXPECT_EQ(Submissions(), submissions + 1);
  engine.StepFrames(2);
  EXPECT_EQ(AutoFade::m_Instance->loadsRequested(), 1);
  EXPECT_EQ(engine.activeScene().name(), "MainMenu");
}

// The play state is one process-wide object, not the scene's: the menu in between and a second
// visit find the same object, whose kept fields hold the first visit's values while the scene's
// handles read as empty once that scene is gone; the second visit's start drives the same object.
TEST_F(PlayLoop, ThePlayStateOutlivesThePlaySceneAndTheNextVisitDrivesTheSameObject) {
  StartPlay({1, 1});
  GameUpdate* const first = &play();
  play().m_dragonClick = 40;
  play().SpecialFishDie_totalScore = 1234;
  play().m_timeBunus = 2;
  ASSERT_TRUE(play().moneyBack);
  ASSERT_TRUE(engine.LoadScene("MainMenu"));
  engine.Step();
  EXPECT_EQ(&play(), first);
  EXPECT_FALSE(play().moneyBack);
  EXPECT_FALSE(play().m_SoundManagerCtrl);
  EXPECT_EQ(play().m_dragonClick, 40);

  StartPlay({1, 1}, 10);
  EXPECT_EQ(&play(), first);
  EXPECT_EQ(play().m_dragonClick, 40);
  EXPECT_EQ(play().SpecialFishDie_totalScore, 1234);
  EXPECT_EQ(play().m_timeBunus, 2);
  EXPECT_TRUE(play().moneyBack);  // made again by the second start
  EXPECT_EQ(play().playEngine(), &engine);
}

TEST_F(PlayLoop, AGuestsButtonsGoOutOfSightAndAnAccountsHomeButtonDoes) {
  StartPlay({1, 1});
  EXPECT_FLOAT_EQ(engine.Find("ButtonPlus")->position().x, -500.0f);
  EXPECT_FLOAT_EQ(engine.Find("btnHomeForDemo")->position().x, 0.0f);
  Constant::m_UserType = "user";
  Constant::m_ScoreLevelCurrent = Constant::GetScoreAllLevel(99);  // level 100
  ASSERT_TRUE(engine.LoadScene("game"));
  engine.Step();
  EXPECT_FLOAT_EQ(engine.Find("ButtonPlus")->position().x, 0.0f);
  EXPECT_FLOAT_EQ(engine.Find("btnHomeForDemo")->position().x, -500.0f);
  ASSERT_NE(Chat(), nullptr);
  EXPECT_EQ(Chat()->UserName(), "demo (uy tín)");
}

TEST_F(PlayLoop, StartHidesTheDragonCounterAndTheWheelAndShowsTheSpinCount) {
  PlayerController::setPlayerSpin(7, false);
  Constant::m_UserType = "friend";
  StartPlay({1, 1});
  for (const char* name : {"dragonScore", "dragonScore/tram", "dragonScore/chuc", "dragonScore/donvi", "icon-touch",
                           "luckywheel", "anchorLuckWheel"}) {
    engine::GameObject* object = engine.Find(name);
    ASSERT_NE(object, nullptr) << name;
    EXPECT_FALSE(object->GetComponent<engine::SpriteRenderer>()->enabled()) << name;
  }
  EXPECT_EQ(engine.Find("btnLuckyWheel/txtNumSpin")->GetComponent<engine::TextMesh>()->text, "7");
  EXPECT_EQ(engine.Find("ButtonPlus")->GetComponent<engine::Image>()->sprite, "GUI/btnNewAcc");
}

}  // namespace
