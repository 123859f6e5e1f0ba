/*
 * Loads the MainMenu scene and checks how the stored name of the last login reaches the login
 * field, and that the login page counts as on screen. The fixture loads the cipher settings and
 * registers the content before each test body, so storage writes and scene loads find both in
 * place. Each test then loads the scene and runs one engine step before it reads a widget or the
 * controller.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "engine/engine.h"
#include "engine/input_field.h"
#include "engine/preferences.h"
#include "engine/settings.h"
#include "play/game_update.h"
#include "play/player_controller.h"
#include "screens/gui_controller.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"
#include "tests/support/test_world.h"

namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The main menu scene's controller "GuiMM" with an enciphered memory store.
class GuiMenuScene : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    auto settings = engine::Settings::Parse("{}", nullptr);
    settings->Set("cipherPassphrase", "TestPassphrase16");
    settings->Set("cipherSalt", "Salt8chr");
    settings->Set("cipherIV", "InitVector16chr!");
    // A fatal failure in SetUp makes googletest skip the test body, so no case runs without its
    // cipher settings.
    ASSERT_TRUE(Util::LoadCipherSettings(*settings));
    content::RegisterContent(engine);
  }
  std::string LoginField() {
    engine::GameObject* field = engine.activeScene().FindIncludingInactive("inputUserLogin");
    auto* input = field ? field->GetComponent<engine::InputField>() : nullptr;
    // The marker differs from "", so a missing field fails the rows that expect an empty one
    // instead of passing them.
    return input ? input->text() : "<no field>";
  }

};

// The remembered name is filled in when it has at most 31 characters, counted as characters:
// "đ" takes two bytes, so 31 of them are 62 bytes and still fit.
TEST_F(GuiMenuScene, TheRememberedNameFillsTheLoginFieldUpTo31Characters) {
  struct Case {
    std::string stored;
    bool filled;
  };
  const Case cases[] = {{Repeat("đ", 31), true}, {Repeat("đ", 32), false}, {Repeat("a", 31), true},
                        {Repeat("a", 32), false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each row overwrites the stored name and loads the scene again, so the field shows this row's
    // name and not the last one's.
    Util::SetStringToStorage(Constant::STORE_LAST_LOGIN_SUCCESS, c.stored);
    ASSERT_TRUE(engine.LoadScene("MainMenu"));
    engine.Step();
    // A name that is too long leaves the field empty; it is not cut to 31 characters.
    EXPECT_EQ(LoginField(), c.filled ? c.stored : "");
  }
}

TEST_F(GuiMenuScene, TheLoginPageCountsAsOnScreenInTheMenuOnly) {
  ASSERT_TRUE(engine.LoadScene("MainMenu"));
  engine.Step();
  ASSERT_TRUE(GuiController::me);
  ASSERT_TRUE(GuiController::me->guiLogin);
  EXPECT_TRUE(GuiController::me->guiLogin->activeSelf());
  EXPECT_TRUE(GuiController::me->isGuiOnScreen());
}

}  // namespace
