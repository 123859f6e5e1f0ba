#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ports.h"
#include "engine/preferences.h"
#include "engine/text.h"
#include "play/background_controller.h"
#include "play/game_update.h"
#include "play/player_controller.h"
#include "screens/gui_controller.h"
#include "screens/main_menu_controller.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"

// The shipped play scene, offline in debug mode, with a fresh play state and tally, for the
// mini-games beside the play.
class MiniGameScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Ports::Reset();
    Constant::ResetForTests();
    GameUpdate::ResetForTests();
    PlayerController::ResetForTests();
    GuiController::ResetForTests();
    MainMenuController::ResetForTests();
    BackgroundController::ResetForTests();
    StorageLocal::Bind(&prefs);
    engine.camera().SetScreenSize(960, 560);
    Util::SetMainCamera(&engine.camera());
    content::RegisterContent(engine);
    Constant::isDebugMode = true;
    engine.random().Seed(11);
    ASSERT_TRUE(engine.LoadScene("game"));
    engine.StepFrames(3);
    Constant::tally = {};
  }
  void TearDown() override {
    GuiController::ResetForTests();
    StorageLocal::Bind(nullptr);
    Util::SetMainCamera(nullptr);
    engine::Ports::Reset();
    Constant::ResetForTests();
  }

  engine::GameObject* Object(const char* name) { return engine.activeScene().FindIncludingInactive(name); }
  engine::Button& ButtonOf(const char* name) {
    engine::GameObject* object = Object(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<engine::Button>();
  }
  // Clicks the button of that object; false when it is not clickable now.
  bool Click(const char* name) { return ButtonOf(name).Click(); }
  std::string TextOf(const char* name) {
    engine::GameObject* object = Object(name);
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  std::int32_t UserSeatScore() { return Constant::GetScoreByShooter(PlayerController::m_posShooter); }
  std::int64_t OtherOf(const char* kind) {
    auto it = Constant::tally.otherByKind.find(kind);
    return it == Constant::tally.otherByKind.end() ? 0 : it->second;
  }

  engine::Preferences prefs;
  engine::Engine engine;
};
