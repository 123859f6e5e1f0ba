/*
 * Drives the screen fader frame by frame and checks when a requested scene load happens, when the
 * fade ends and what it does to the game's background picture. A test asks for a fade, steps the
 * engine by hand, then reads the active scene, the build counters and the last quad the fader
 * drew. A request made while a fade runs is dropped, so a test must step until idle before its
 * next request counts. The fader is reached through m_Instance and the same object serves one
 * scene after another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/content.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/sprite_renderer.h"
#include "play/game_update.h"
#include "play/player_controller.h"
#include "screens/auto_fade.h"
#include "screens/gui_controller.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"
#include "tests/support/test_world.h"

namespace {

// Two bare scenes that count their builds, and the play scene of the game for the background fades.
class AutoFadeTest : public testsupport::WorldTest {
 protected:
  // Registering the content supplies the game scene. Loading A here leaves builds_a at 1 before a
  // test body starts.
  void SetUp() override {
    content::RegisterContent(engine);
    engine.resources().RegisterScene("A", [this](engine::Scene& scene) {
      ++builds_a;
      scene.CreateObject("a");
    });
    engine.resources().RegisterScene("B", [this](engine::Scene& scene) {
      ++builds_b;
      scene.CreateObject("b");
    });
    ASSERT_TRUE(engine.LoadScene("A"));
  }
  // Needs a scene that has a background object, such as the game scene; A and B build none.
  std::string background() {
    return engine.activeScene().FindIncludingInactive("background")->GetComponent<engine::SpriteRenderer>()->sprite;
  }
  float backgroundAlpha() {
    return engine.activeScene().FindIncludingInactive("background")->GetComponent<engine::SpriteRenderer>()->color.a;
  }
  // The limit ends the loop if a fade does not finish. It gives up silently, so callers check the
  // state afterwards.
  void StepUntilIdle(int limit = 1000) {
    for (int i = 0; i < limit && AutoFade::Fading(engine); ++i) engine.Step();
  }

  int builds_a = 0;
  int builds_b = 0;
};

TEST_F(AutoFadeTest, ASecondLoadWhileFadingIsIgnored) {
  AutoFade::LoadLevel(engine, "B", 0.0f, 0.0f, engine::Color::Black());
  AutoFade::LoadLevel(engine, "A", 0.0f, 0.0f, engine::Color::Black());
  AutoFade::ChangeScreen(engine, 0.5f, 0.5f, engine::Color::White());
  EXPECT_TRUE(AutoFade::Fading(engine));
  engine.Step();  // the load is requested at the end of this frame
  EXPECT_EQ(engine.activeScene().name(), "B");
  EXPECT_EQ(builds_b, 1);
  EXPECT_TRUE(AutoFade::Fading(engine));
  engine.Step();  // and the fade ends at the end of the next
  EXPECT_FALSE(AutoFade::Fading(engine));
  EXPECT_EQ(AutoFade::m_Instance->loadsRequested(), 1);
  EXPECT_EQ(builds_a, 1) << "the ignored load of A never ran";
  ASSERT_TRUE(AutoFade::m_Instance->lastQuad());
  EXPECT_EQ(AutoFade::m_Instance->lastQuad()->a, 0.0f);
}

// At sixty frames a second, one second of fading out takes about 60 steps; the tolerance of one
// allows for rounding in the summed frame times. The cap of 200 ends the loop if the load does not
// come.
TEST_F(AutoFadeTest, AOneSecondFadeOutLoadsAfterSixtyFrames) {
  AutoFade::LoadLevel(engine, "B", 1.0f, 1.0f, engine::Color::Black());
  int frames = 0;
  while (engine.activeScene().name() != "B" && frames < 200) {
    engine.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_FLOAT_EQ(AutoFade::m_Instance->lastQuad()->a, 1.0f);
  engine.Step();
  EXPECT_LT(AutoFade::m_Instance->lastQuad()->a, 1.0f);
  StepUntilIdle();
  EXPECT_FALSE(AutoFade::Fading(engine));
  EXPECT_EQ(AutoFade::m_Instance->lastQuad()->a, 0.0f);
}

// With no fade time and no elapsed time, a plain progress division would be 0/0, which is NaN.
TEST_F(AutoFadeTest, ZeroTimeWithZeroDeltaEndsWithoutDrawingNaN) {
  AutoFade::LoadLevel(engine, "B", 0.0f, 0.0f, engine::Color::Black());
  engine.Step(0.0f);
  engine.Step(0.0f);
  EXPECT_FALSE(AutoFade::Fading(engine));
  EXPECT_EQ(engine.activeScene().name(), "B");
  ASSERT_TRUE(AutoFade::m_Instance->lastQuad());
  EXPECT_FALSE(std::isnan(AutoFade::m_Instance->lastQuad()->a));
}

TEST_F(AutoFadeTest, TheFaderOfOneSceneServesTheNextAndLoadsByIndex) {
  AutoFade& first = AutoFade::Instance(engine);
  AutoFade::LoadLevel(engine, "B", 0.0f, 0.0f, engine::Color::Black());
  StepUntilIdle();
  EXPECT_EQ(&AutoFade::Instance(engine), &first);
  EXPECT_EQ(engine.FindGameObjectsWithTag("Untagged").size() > 0, true);
  AutoFade::LoadLevel(engine, 1, 0.0f, 0.0f, engine::Color::Black());
  StepUntilIdle();
  EXPECT_EQ(engine.activeScene().name(), "game");
  EXPECT_EQ(&AutoFade::Instance(engine), &first);
  AutoFade::LoadLevel(engine, 7, 0.0f, 0.0f, engine::Color::Black());
  StepUntilIdle();
  EXPECT_EQ(engine.activeScene().name(), "game") << "an unknown build index loads nothing";
}

// Starting at 5, TurnOffScreen shows the picture it was given by name and still moves the number
// to 6. ChangeScreen then moves it on to 7, which picks GuiGP7.
TEST_F(AutoFadeTest, BackgroundSwitchThenChangeAdvanceTheNumberTwice) {
  ASSERT_TRUE(engine.LoadScene("game"));
  engine.Step();
  GuiController::m_currenBackground = 5;
  AutoFade::TurnOffScreen(engine, 0.5f, 0.5f, engine::Color::White(), "GuiGPMoney");
  engine.Step();
  EXPECT_LT(backgroundAlpha(), 1.0f);
  StepUntilIdle();
  EXPECT_EQ(background(), "Background/GuiGPMoney");
  EXPECT_EQ(GuiController::m_currenBackground, 6);
  EXPECT_FLOAT_EQ(backgroundAlpha(), 1.0f);
  AutoFade::ChangeScreen(engine, 0.5f, 0.5f, engine::Color::White());
  AutoFade::LoadLevel(engine, "A", 0.0f, 0.0f, engine::Color::Black());  // ignored: a fade runs
  StepUntilIdle();
  EXPECT_EQ(background(), "Background/GuiGP7");
  EXPECT_EQ(engine.activeScene().name(), "game");
}

}  // namespace
