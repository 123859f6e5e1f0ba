#include "content/content.h"

#include "content/cannon_templates.h"
#include "content/effect_templates.h"
#include "content/event_templates.h"
#include "content/fish_templates.h"
#include "content/game_scene.h"
#include "content/main_menu_scene.h"
#include "content/slot_machine.h"
#include "engine/engine.h"
#include "net/data_service.h"
#include "net/mm_data_service.h"
#include "play/game_update.h"
#include "play/level_controllder.h"
#include "play/prefab_manager.h"
#include "play/player_controller.h"
#include "screens/auto_fade.h"
#include "screens/gui_controller.h"
#include "screens/main_menu_controller.h"
#include "state/constant.h"

namespace content {
namespace {

// The request side's hooks: the ledger, the play state and the cannon reach the live interface
// controller, and the request clients' dispatchers reach the panels of their scene.
void InstallRequestHooks() {
  Constant::hooks.hasGui = [] { return static_cast<bool>(GuiController::me); };
  Constant::hooks.onTrackingLevelUp = [](std::int32_t bonus, std::int32_t level) {
    if (GuiController::me) GuiController::me->onTrackingLevelUp(bonus, level);
  };
  Constant::hooks.submitCurrentScore = [](bool force, std::int32_t added) {
    if (GuiController::me) GuiController::me->submitCurrentScore(force, added);
  };
  Constant::hooks.scoreUpdateOnGui = [](std::int32_t seat, std::int32_t score) {
    GuiController::ScoreUpdateOnGui(seat, score);
  };

  GameUpdate::hooks.messageCurrent = [] { return GuiController::m_MessageCurrent; };
  GameUpdate::hooks.setMessageCurrent = [](std::int32_t type) { GuiController::m_MessageCurrent = type; };
  GameUpdate::hooks.showMessage = [](std::int32_t type, bool spinner, const std::string& text, bool closeButton) {
    GuiController::showMessage(type, spinner, text, closeButton);
  };
  GameUpdate::hooks.submitCurrentScore = [](bool force, std::int32_t added) {
    if (GuiController::me) GuiController::me->submitCurrentScore(force, added);
  };
  GameUpdate::hooks.checkNetwork = [](bool force) {
    if (GuiController::me) GuiController::me->CheckNetwork(force);
  };
  PlayerController::hooks.onSubmitSpinCount = [](std::int32_t spin) {
    if (GuiController::me) GuiController::me->onSubmitSpinCount(spin);
  };

  DataService::hooks.showMessage = [](std::int32_t type, bool showLoading, const std::string& text) {
    GuiController::showMessage(type, showLoading, text);
  };
  DataService::hooks.fadeToMainMenu = [](engine::Engine& engine) {
    AutoFade::LoadLevel(engine, "MainMenu", 0.0f, 0.0f, engine::Color::Black());
  };
  MMDataService::hooks.showMessage = [](std::int32_t type, bool showLoading, const std::string& text) {
    MainMenuController::showMessage(type, showLoading, text);
  };
}

// The screens' hooks: the play state reaches the fader and the panels, the cannon asks whether a
// panel is open. The play state's engine is the one of the play scene that started last.
void InstallScreenHooks() {
  GameUpdate::hooks.loadLevel = [](const std::string& scene, float fadeOut, float fadeIn, engine::Color color) {
    if (engine::Engine* engine = GameUpdate::Instance().playEngine()) {
      AutoFade::LoadLevel(*engine, scene, fadeOut, fadeIn, color);
    }
  };
  GameUpdate::hooks.changeScreen = [](float fadeOut, float fadeIn, engine::Color color) {
    if (engine::Engine* engine = GameUpdate::Instance().playEngine()) {
      AutoFade::ChangeScreen(*engine, fadeOut, fadeIn, color);
    }
  };
  GameUpdate::hooks.turnOffScreen = [](float fadeOut, float fadeIn, engine::Color color, const std::string& background) {
    if (engine::Engine* engine = GameUpdate::Instance().playEngine()) {
      AutoFade::TurnOffScreen(*engine, fadeOut, fadeIn, color, background);
    }
  };
  GameUpdate::hooks.fading = [] {
    engine::Engine* engine = GameUpdate::Instance().playEngine();
    return engine && AutoFade::Fading(*engine);
  };
  GameUpdate::hooks.showEventInfo = [] {
    if (GuiController::me && GuiController::me->guiEventInfo) GuiController::me->guiEventInfo->SetActive(true);
  };
  GuiController::upperHooks.disconnectChat = [] {
    if (GameUpdate::hooks.disconnectChat) GameUpdate::hooks.disconnectChat();
  };
  PlayerController::hooks.isGuiOnScreen = [] { return GuiController::me && GuiController::me->isGuiOnScreen(); };
  PlayerController::hooks.isTouchMiniGame = [] {
    return GuiController::me ? GuiController::me->isTouchMiniGame : std::int32_t{0};
  };
}

}  // namespace

void RegisterContent(engine::Engine& engine) {
  // The one place where the order of component types is stated: the play state starts before the
  // cannons, which take their seats from its choice.
  engine.executionOrder().Set<PrefabManager>(-100);  // the catalogue first: starts create from it
  // The digit displays show their first number before the play state's start hides the dragon
  // counter.
  engine.executionOrder().Set<LevelControllder>(-60);
  engine.executionOrder().Set<GameUpdate>(-50);
  engine.executionOrder().Set<GuiController>(-40);  // the live interface controller before the cannons
  engine.executionOrder().Set<PlayerController>(0);

  engine.resources().RegisterScene("game", BuildGameScene);
  engine.resources().RegisterScene("MainMenu", BuildMainMenuScene);
  engine.resources().RegisterSprite("GUI/btnNewAcc");  // the new-account picture of "ButtonPlus"
  RegisterFishTemplates(engine);
  RegisterCannonTemplates(engine);
  RegisterEffectTemplates(engine);
  RegisterEventTemplates(engine);
  RegisterSlotTemplates(engine);

  PlayerController::InstallLedgerHooks();
  InstallRequestHooks();
  InstallScreenHooks();
}

}  // namespace content
