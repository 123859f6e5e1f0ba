#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ports.h"
#include "engine/preferences.h"
#include "engine/text_mesh.h"
#include "net/account_screens_port.h"
#include "net/request_screens_port.h"
#include "play/background_controller.h"
#include "play/boss_port.h"
#include "play/chat_port.h"
#include "play/game_update.h"
#include "play/lucky_money_port.h"
#include "play/play_screens_port.h"
#include "play/player_controller.h"
#include "play/seat_listener_port.h"
#include "screens/gui_controller.h"
#include "screens/main_menu_controller.h"
#include "screens/mini_game_port.h"
#include "state/constant.h"
#include "state/ledger_port.h"
#include "state/ledger_screens_port.h"
#include "state/storage_local.h"
#include "state/util.h"
#include "tests/support/test_world.h"

namespace {

// The shipped content on a fresh engine with no port installed before it, offline.
class ShippedPorts : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    content::RegisterContent(engine);
  }

  void Load(const char* scene, int frames) {
    ASSERT_TRUE(engine.LoadScene(scene));
    engine.StepFrames(frames);
    ASSERT_EQ(engine.activeScene().name(), scene);
  }
  std::string SeatLabel(const char* block) {
    engine::GameObject* seat = engine.activeScene().FindIncludingInactive(block);
    engine::GameObject* text = seat ? seat->Find("gunBar/txtScore") : nullptr;
    auto* mesh = text ? text->GetComponent<engine::TextMesh>() : nullptr;
    return mesh ? mesh->text : "<none>";
  }
};

TEST_F(ShippedPorts, EveryPortTheShippedScenesNeedIsInstalled) {
  engine::LogCapture log;
  Load("MainMenu", 30);
  Load("game", 120);

  // Installed by content::RegisterContent.
  EXPECT_TRUE(engine::Ports::Installed<LedgerPort>());
  EXPECT_TRUE(engine::Ports::Installed<LedgerScreensPort>());
  EXPECT_TRUE(engine::Ports::Installed<PlayScreensPort>());
  EXPECT_TRUE(engine::Ports::Installed<RequestScreensPort>());
  EXPECT_TRUE(engine::Ports::Installed<AccountScreensPort>());
  EXPECT_TRUE(engine::Ports::Installed<LuckyMoneyPort>()) << "the lucky-money envelope";
  EXPECT_TRUE(engine::Ports::Installed<MiniGamePort>()) << "the lucky wheel and the dice popup's frame";
  EXPECT_TRUE(engine::Ports::Installed<ChatPort>()) << "the chat panel";
  for (const char* port : {"LedgerPort ", "LedgerScreensPort ", "PlayScreensPort ", "RequestScreensPort ",
                           "LuckyMoneyPort ", "MiniGamePort ", "ChatPort "}) {
    EXPECT_FALSE(log.contains(std::string("port ") + port)) << log.text();
  }

  // Installed by the program itself (app/main.cpp), not by the content.
  EXPECT_FALSE(engine::Ports::Installed<SeatListenerPort>());

  // Waiting for the parts that answer them; each of those issues flips its line to EXPECT_TRUE.
  EXPECT_TRUE(engine::Ports::Installed<BossPort>()) << "the frozen mermaid";
}

TEST_F(ShippedPorts, ThePlayStartShowsTheBalanceOnTheSeatItDrawsNotOnTheLastOne) {
  PlayerController::setPlayerScore(4321);
  PlayerController::m_posShooter = 3;  // the seat of the last play; the cannon takes its new one after
  ASSERT_TRUE(engine.LoadScene("game"));
  // The computer player of that seat would write its own score there as it starts, hiding a
  // balance written on the wrong seat.
  engine::GameObject* computer = engine.activeScene().FindIncludingInactive("cannonAI_3");
  ASSERT_NE(computer, nullptr);
  computer->SetActive(false);
  engine.Step();
  const char* blocks[] = {"DownLeft", "DownRight", "TopLeft", "TopRight"};
  const int seat = GameUpdate::Instance().playGunPosition;
  ASSERT_TRUE(seat == 0 || seat == 1) << seat;
  EXPECT_EQ(SeatLabel(blocks[seat]), "4321");
  EXPECT_NE(SeatLabel("TopRight"), "4321") << "the last play's seat shows the user's balance";
}

TEST_F(ShippedPorts, ADragonKillStartsTheDragonEventWhichEndsAndPaysTheKiller) {
  Load("game", 2);
  const std::int32_t seat = PlayerController::m_posShooter;
  GameUpdate& play = GameUpdate::Instance();
  play.m_shooterKillDragon = seat;
  play.m_typeGunKillDragon = 0;
  play.m_timeBunus = 2;
  BackgroundController::SetShake(5.0f, true);
  const std::int32_t before = Constant::GetScoreByShooter(seat);
  play.DragonAppear();
  EXPECT_EQ(play.m_gamestate, GameUpdate::gamestate_dragonFishDie);
  EXPECT_EQ(play.m_specialEvent, GameUpdate::SpecialEvent::dragon);
  EXPECT_EQ(play.m_dragonClick, 5);

  engine.StepFrames(static_cast<int>(Constant::TimeDragonAppear * 60.0f) + 30);
  EXPECT_EQ(play.m_gamestate, GameUpdate::gamestate_gameplay);
  EXPECT_EQ(play.m_specialEvent, GameUpdate::SpecialEvent::none);
  EXPECT_FALSE(BackgroundController::isLooping) << "the sea stops shaking with the event";
  EXPECT_FALSE(play.IsPauseGameForDragonFishAppear());

  // The rolling score pays counter x bonus time x the gun's score a little later.
  engine.StepFrames(5 * 60);
  EXPECT_EQ(Constant::GetScoreByShooter(seat) - before, 5 * 2 * Constant::timeScore[0]);
}

}  // namespace
