#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "play/player_controller.h"
#include "state/constant.h"
#include "tests/support/test_world.h"

// The shipped play scene, offline in debug mode, in a fresh test world with the tally cleared
// after the start, for the mini-games beside the play.
class MiniGameScene : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    content::RegisterContent(engine);
    Constant::isDebugMode = true;
    engine.random().Seed(11);
    ASSERT_TRUE(engine.LoadScene("game"));
    engine.StepFrames(3);
    Constant::tally = {};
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
};
