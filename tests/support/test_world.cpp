#include "tests/support/test_world.h"

#include <optional>

#include "engine/log.h"
#include "engine/ports.h"
#include "engine/resources.h"
#include "minigames/slot/scene_slot_game.h"
#include "minigames/button_minigame_controller.h"
#include "minigames/dices_controller.h"
#include "minigames/mini_game_popup_controller.h"
#include "minigames/slot/zor_audio_manager.h"
#include "minigames/slot/zor_object_pool.h"
#include "minigames/slot/zor_setting.h"
#include "minigames/slot/zor_util.h"
#include "net/device_identity.h"
#include "net/server_config.h"
#include "play/background_controller.h"
#include "play/game_update.h"
#include "play/play_stats.h"
#include "play/prefab_manager.h"
#include "play/player_controller.h"
#include "screens/chat_new_gui.h"
#include "screens/gui_controller.h"
#include "screens/panel_confirm_quit_controller.h"
#include "screens/special_effects_helper.h"
#include "screens/trade_market_confirm_sell_ctlr.h"
#include "screens/main_menu_controller.h"
#include "state/constant.h"

namespace testsupport {

void ResetProcessState() {
  // The upward ports: none installed, none reported missing yet.
  engine::Ports::Reset();
  // The state layer.
  Constant::ForgetInitForTests();
  StorageLocal::ResetForTests();
  Util::ResetForTests();
  // The play.
  GameUpdate::ResetForTests();
  PlayerController::ResetForTests();
  BackgroundController::ResetForTests();
  PlayStats::Install();  // every tally at 0, the ledger's included
  PrefabManager::Instance().Load(engine::Resources());  // an empty catalogue until a scene loads one
  // The requests.
  DeviceIdentity::ResetForTests();
  ServerConfig::SetOverride(std::nullopt);
  // The screens.
  GuiController::ResetForTests();
  ChatNewGui::config = {};
  SpecialEffectsHelper::Instance = nullptr;
  TradeMarketConfirmSellCtlr::isOpen = false;
  MainMenuController::ResetForTests();
  // The mini-games.
  DicesController::ResetForTests();
  MiniGamePopupController::ResetForTests();
  ButtonMinigameController::ResetForTests();
  // The slot machine.
  Zor::ZorSetting::ResetForTests();
  Zor::ZorUtil::ResetForTests();
  Zor::ZorAudioManager::ResetForTests();
  Zor::ZorObjectPool::ResetForTests();
  Zor::SceneSlotGame::ResetForTests();
  // The engine's own.
  engine::Log::SetDiagnosticsEnabled(false);
}

TestWorld::TestWorld() : camera_binding_((engine.camera().SetScreenSize(960, 560), engine.camera())) {}

TestWorld::~TestWorld() = default;

}  // namespace testsupport
