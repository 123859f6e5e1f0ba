#include "content/content.h"

#include "content/account_screens.h"
#include "content/cannon_templates.h"
#include "content/chat_panel.h"
#include "content/panel_chat_port.h"
#include "content/effect_templates.h"
#include "content/event_templates.h"
#include "content/fish_templates.h"
#include "content/game_scene.h"
#include "content/main_menu_scene.h"
#include "content/mini_games.h"
#include "content/slot_machine.h"
#include "content/drawn_looks.h"
#include "content/sprite_looks.h"
#include "content/trade_market.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/ports.h"
#include "minigames/lucky_money_init_port.h"
#include "minigames/play_mini_games_port.h"
#include "net/data_service.h"
#include "net/mm_data_service.h"
#include "play/game_update.h"
#include "play/game_update_driver.h"
#include "play/level_controllder.h"
#include "play/other_controller.h"
#include "play/sea_boss_port.h"
#include "play/prefab_manager.h"
#include "play/player_controller.h"
#include "screens/auto_fade.h"
#include "screens/gui_account_port.h"
#include "screens/gui_controller.h"
#include "screens/gui_ledger_port.h"
#include "screens/gui_play_port.h"
#include "screens/main_menu_controller.h"
#include "screens/screens_request_port.h"
#include "state/constant.h"

namespace content {
namespace {

// The upward ports of the shipped game: the ledger reaches the cannon's statics and the interface,
// the play and the request clients reach the interface and the fader, the fish's envelopes, the
// interface's lucky wheel and the popup frame of the dice game reach the mini-games.
void InstallPorts() {
  PlayerController::InstallLedgerPort();
  engine::Ports::Install<LedgerScreensPort>(std::make_shared<GuiLedgerPort>());
  engine::Ports::Install<PlayScreensPort>(std::make_shared<GuiPlayPort>());
  engine::Ports::Install<RequestScreensPort>(std::make_shared<ScreensRequestPort>());
  engine::Ports::Install<BossPort>(std::make_shared<SeaBossPort>());
  engine::Ports::Install<AccountScreensPort>(std::make_shared<GuiAccountPort>());
  engine::Ports::Install<LuckyMoneyPort>(std::make_shared<LuckyMoneyInitPort>());
  engine::Ports::Install<MiniGamePort>(std::make_shared<PlayMiniGamesPort>());
  engine::Ports::Install<ChatPort>(std::make_shared<PanelChatPort>());
}

}  // namespace

void RegisterContent(engine::Engine& engine) {
  // The one place where the order of component types is stated: the play state starts before the
  // cannons, which take their seats from its choice.
  // The frame's pointer events reach the interface first, so that the cannon, which holds its fire
  // while the pointer is on the interface element it pressed, knows that element in the frame of
  // the press.
  engine.executionOrder().Set<engine::Canvas>(-200);
  engine.executionOrder().Set<PrefabManager>(-100);  // the catalogue first: starts create from it
  // The digit displays show their first number before the play state's start hides the dragon
  // counter.
  engine.executionOrder().Set<LevelControllder>(-60);
  engine.executionOrder().Set<GameUpdateDriver>(-50);
  engine.executionOrder().Set<GuiController>(-40);  // the live interface controller before the cannons
  engine.executionOrder().Set<PlayerController>(0);
  engine.executionOrder().Set<OtherController>(10);  // after the play state has chosen the user's seat

  DrawnLooks::Register(engine.resources());
  SpriteLooks::Register(engine.resources());
  engine.resources().RegisterScene("game", BuildGameScene);
  engine.resources().RegisterScene("MainMenu", BuildMainMenuScene);
  engine.resources().RegisterSprite("GUI/btnNewAcc");  // the new-account picture of "ButtonPlus"
  RegisterFishTemplates(engine);
  RegisterCannonTemplates(engine);
  RegisterEffectTemplates(engine);
  RegisterEventTemplates(engine);
  RegisterSlotTemplates(engine);
  RegisterCardShopTemplates(engine);
  RegisterMiniGameTemplates(engine);
  RegisterChatTemplates(engine);
  RegisterTradeMarketTemplates(engine);

  InstallPorts();
}

}  // namespace content
