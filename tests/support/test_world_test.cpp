#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "minigames/button_minigame_controller.h"
#include "minigames/dices_controller.h"
#include "minigames/mini_game_popup_controller.h"
#include "minigames/slot/scene_slot_game.h"
#include "minigames/slot/zor_setting.h"
#include "net/card_charge.h"
#include "play/background_controller.h"
#include "play/game_update.h"
#include "play/play_stats.h"
#include "play/player_controller.h"
#include "screens/gui_controller.h"
#include "screens/gui_sell_card_controller.h"
#include "screens/main_menu_controller.h"
#include "screens/trade_market_confirm_sell_ctlr.h"
#include "state/constant.h"
#include "state/util.h"

namespace {

// Each test writes into the process-wide records of one layer and starts a fresh world, which
// must read every value at its start: a value that a layer's reset forgets would reach the next
// test.
class TestWorldReset : public testsupport::WorldTest {};

TEST_F(TestWorldReset, TheStateLayersRecordsReadTheirStartInTheNextWorld) {
  // The screen values are the world camera's, which the world binds once it is reset.
  const engine::Vector2 worldSize = Util::WorldSize;
  const float alpha = Util::Alpha;
  Constant::m_UserType = "user";
  Constant::party[4].clear();
  Util::WorldSize = engine::Vector2(3.0f, 4.0f);
  Util::Alpha = 1.0f;
  Util::PasswordHash = "0123456789abcdef";

  FreshWorld();

  EXPECT_EQ(Constant::m_UserType, "demo");
  EXPECT_FALSE(Constant::party[4].empty());
  EXPECT_EQ(Util::WorldSize.x, worldSize.x);
  EXPECT_EQ(Util::WorldSize.y, worldSize.y);
  EXPECT_EQ(Util::Alpha, alpha);
  EXPECT_EQ(Util::PasswordHash, "");
}

TEST_F(TestWorldReset, ThePlaysRecordsReadTheirStartInTheNextWorld) {
  GameUpdate::m_currentMusic = 3;
  GameUpdate::m_lastTimeCheckConnect = 5000;
  GameUpdate::m_NetworkConnection = false;
  GameUpdate::m_lasTimeSubmit = 7000;
  GameUpdate::m_lastTimeCheckEventInfo = 12.0f;
  GameUpdate::m_CheckEventInfoDuration = 1.0f;
  GameUpdate::Instance().m_dragonClick = 40;
  GameUpdate::Instance().userNameId[2] = 17;
  PlayerController::m_posShooter = 1;
  PlayerController::typeGun = 9;
  PlayerController::id = 300;
  PlayerController::levelPos = engine::Vector3(1.0f, 2.0f, 3.0f);
  PlayerController::setPlayerScore(4321);
  PlayerController::setPlayerSpin(6, false);
  BackgroundController::SetShake(2.0f, true);
  PlayStats::fishSpawned = 12;
  PlayStats::eventsDragon = 2;
  Constant::tally.shots = 5;

  FreshWorld();

  EXPECT_EQ(GameUpdate::m_currentMusic, 1);
  EXPECT_EQ(GameUpdate::m_lastTimeCheckConnect, 0);
  EXPECT_TRUE(GameUpdate::m_NetworkConnection);
  EXPECT_EQ(GameUpdate::m_lasTimeSubmit, 0);
  EXPECT_EQ(GameUpdate::m_lastTimeCheckEventInfo, 0.0f);
  EXPECT_EQ(GameUpdate::m_CheckEventInfoDuration, 600.0f);
  EXPECT_EQ(GameUpdate::Instance().m_dragonClick, 0);
  EXPECT_EQ(GameUpdate::Instance().userNameId[2], -1);
  EXPECT_EQ(PlayerController::m_posShooter, 0);
  EXPECT_EQ(PlayerController::typeGun, 0);
  EXPECT_EQ(PlayerController::id, 0);
  EXPECT_EQ(PlayerController::levelPos.x, 0.0f);
  EXPECT_EQ(PlayerController::getPlayerScore(), 0);
  EXPECT_EQ(PlayerController::getPlayerSpin(), 0);
  EXPECT_EQ(BackgroundController::shake, 0.0f);
  EXPECT_FALSE(BackgroundController::isLooping);
  EXPECT_EQ(PlayStats::fishSpawned, 0);
  EXPECT_EQ(PlayStats::eventsDragon, 0);
  EXPECT_EQ(Constant::tally.shots, 0);
}

TEST_F(TestWorldReset, TheRequestsAndScreensRecordsReadTheirStartInTheNextWorld) {
  CardCharge::gatewayURL = "https://gateway.example/card";
  GuiController::m_MessageCurrent = 9;
  GuiController::submissionsSent = 4;
  GuiController::m_currenBackground = 2;
  GuiController::m_currentChoosingMoney = GuiController::money_50k;
  GuiController::guestPassword = "guest";
  GuiController::storeURL = "https://store.example";
  GuiController::RecordMessage(7, "a notice");
  GuiSellCardController::m_currentChoosingCarrier = GuiSellCardController::carrier_vina;
  MainMenuController::s_typeYesNo = MainMenuController::YESNO_LOGOUT;
  TradeMarketConfirmSellCtlr::isOpen = true;

  FreshWorld();

  EXPECT_EQ(CardCharge::gatewayURL, "");
  EXPECT_EQ(GuiController::m_MessageCurrent, 0);
  EXPECT_EQ(GuiController::submissionsSent, 0);
  EXPECT_EQ(GuiController::m_currenBackground, GuiController::m_numberBackground);
  EXPECT_EQ(GuiController::m_currentChoosingMoney, static_cast<GuiController::ChoosingMoney>(0));
  EXPECT_EQ(GuiController::guestPassword, "");
  EXPECT_EQ(GuiController::storeURL, "");
  EXPECT_EQ(GuiController::lastMessage().type, -1);
  EXPECT_TRUE(GuiController::messagesShown().empty());
  EXPECT_EQ(GuiSellCardController::m_currentChoosingCarrier, GuiSellCardController::carrier_invalid);
  EXPECT_EQ(MainMenuController::s_typeYesNo, MainMenuController::YESNO_NONE);
  EXPECT_FALSE(TradeMarketConfirmSellCtlr::isOpen);
}

TEST_F(TestWorldReset, TheMiniGamesRecordsReadTheirStartInTheNextWorld) {
  DicesController::RollDicesResult = 11;
  DicesController::isFinishRollDices = false;
  DicesController::lastRollTime = 99.0;
  MiniGamePopupController::isOpen = true;
  ButtonMinigameController::isCtrlDragging = true;
  Zor::ZorSetting::MusicVolume = 0;
  Zor::ZorSetting::StageRunCount = 8;
  Zor::ZorSetting::bFirstRun = true;
  Zor::ZorSetting::Gold = Zor::ZorSetting::GoldOf(5.0);
  Zor::SceneSlotGame::uiState = 1;
  engine::Log::SetDiagnosticsEnabled(true);

  FreshWorld();

  EXPECT_EQ(DicesController::RollDicesResult, -1);
  EXPECT_TRUE(DicesController::isFinishRollDices);
  EXPECT_EQ(DicesController::lastRollTime, 0.0);
  EXPECT_FALSE(MiniGamePopupController::isOpen);
  EXPECT_FALSE(ButtonMinigameController::isCtrlDragging);
  EXPECT_EQ(Zor::ZorSetting::MusicVolume, 100);
  EXPECT_EQ(Zor::ZorSetting::StageRunCount, 0);
  EXPECT_FALSE(Zor::ZorSetting::bFirstRun);
  EXPECT_EQ(Zor::ZorSetting::Gold.Current(), 2000.0);
  EXPECT_EQ(Zor::SceneSlotGame::uiState, 0);
  EXPECT_FALSE(engine::Log::DiagnosticsEnabled());
}

}  // namespace
