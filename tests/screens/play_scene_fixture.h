#pragma once

#include <gtest/gtest.h>

#include "content/content.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "screens/gui_controller.h"
#include "state/constant.h"
#include "tests/support/test_world.h"

namespace screentest {

// The shipped play scene in a fresh test world, loaded for a user of the given type, with its
// objects found by name, active or not.
class PlaySceneFixture : public testsupport::WorldTest {
 protected:
  void SetUp() override { content::RegisterContent(engine); }

  void Load(const char* userType = "user") {
    Constant::m_UserType = userType;
    ASSERT_TRUE(engine.LoadScene("game"));
    engine.Step();
    ASSERT_TRUE(GuiController::me);
  }

  engine::GameObject& Object(const char* name) {
    engine::GameObject* o = engine.activeScene().FindIncludingInactive(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
};

}  // namespace screentest
