// The mini-games' decorations on the play screen: the spinning cards of the launcher's bar, its
// lever, a running light and an overlay that removes itself.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/image.h"
#include "minigames/color_bar_running_controller.h"
#include "minigames/minigame_controller.h"
#include "play/prefab_manager.h"
#include "state/util.h"
#include "tests/minigames/mini_game_scene.h"

namespace {

using Direction = ColorBarRunningController::DirectionStruct;

class Decorations : public MiniGameScene {};

TEST_F(Decorations, TheSpinningCardsFlickerThroughEveryOneOfTheFivePictures) {
  const auto& cards = PrefabManager::Instance().CardSprite;
  // Compared as sets, since neither the order of the pictures nor repeats matter.
  const std::set<std::string> pictures(cards.begin(), cards.end());
  std::set<std::string> seen;
  // 60 frames of five cards give 300 looks, enough for each of the five pictures to turn up.
  for (int frame = 0; frame < 60; ++frame) {
    engine.Step();
    for (const char* child : {"mot", "hai", "ba", "bon", "nam"}) {
      const std::string& sprite = Object(child)->GetComponent<engine::Image>()->sprite;
      EXPECT_TRUE(pictures.count(sprite)) << child << " shows " << sprite;
      seen.insert(sprite);
    }
  }
  EXPECT_EQ(seen, pictures) << "the fifth picture included";
}

TEST_F(Decorations, TheLeverStaysPressed) {
  engine::Animator* lever = Object("SpinStick")->GetComponent<engine::Animator>();
  EXPECT_FALSE(lever->GetBool("Pressed"));
  ASSERT_TRUE(Click("SpinStick"));
  // 120 frames leave time for a reset to show, had the animator treated the press as a passing
  // trigger.
  engine.StepFrames(120);
  EXPECT_TRUE(lever->GetBool("Pressed")) << "nothing sets it back";
}

TEST_F(Decorations, TheLightRunsRoundItsSquareFromItsStartingCorner) {
  engine::GameObject& light = engine.activeScene().CreateObject("ColorBarRunning");
  // The position must be set before the first step, because the controller's start takes its
  // square from it.
  light.SetPosition(Util::ScreenToWorldPoint(200.0f, 300.0f));
  auto& run = light.AddComponent<ColorBarRunningController>();
  run.offset = 0.05f;
  engine.Step();  // its start, and its first step
  // The sides are 100 pixels long. The start (200, 300) is the upper left corner, since screen y
  // grows upwards: `down` leads from 300 to 200.
  EXPECT_FLOAT_EQ(run.beginX, 200.0f);
  EXPECT_FLOAT_EQ(run.endX, 300.0f);
  EXPECT_FLOAT_EQ(run.beginY, 200.0f);
  EXPECT_FLOAT_EQ(run.endY, 300.0f);

  // Where the light is when it turns: each corner of the square, within one step.
  struct Turn {
    Direction to;
    float x;
    float y;
  };
  // The light sets out to the right, so its first turn is down at the upper right corner. The
  // fifth row repeats that corner and so proves a full round.
  const Turn turns[] = {{Direction::down, 300.0f, 300.0f}, {Direction::left, 300.0f, 200.0f},
                        {Direction::up, 200.0f, 200.0f},   {Direction::right, 200.0f, 300.0f},
                        {Direction::down, 300.0f, 300.0f}};
  // One step of 0.05 world units in pixels. Taking the difference of two points removes the
  // screen's origin from the result.
  const float step = std::fabs(Util::WorldToScreenPoint(0.05f, 0.0f).x - Util::WorldToScreenPoint(0.0f, 0.0f).x);
  ASSERT_GT(step, 0.0f);
  for (const Turn& turn : turns) {
    SCOPED_TRACE(static_cast<int>(turn.to));
    // Stops in the first frame with the new direction, when the light is at most one step from the
    // corner. The frame limit ends the loop if it never turns.
    for (int frame = 0; frame < 2000 && run.direction != turn.to; ++frame) engine.Step();
    ASSERT_EQ(run.direction, turn.to);
    const engine::Vector3 at = Util::WorldToScreenPoint(light.position());
    EXPECT_NEAR(at.x, turn.x, step);
    EXPECT_NEAR(at.y, turn.y, step);
  }
}

TEST_F(Decorations, AnOverlayRemovesItselfOnce) {
  engine::GameObject& overlay = engine.activeScene().CreateObject("MiniGameOverlay");
  auto& controller = overlay.AddComponent<MinigameController>();
  controller.gotoMaingame();
  controller.gotoMaingame();  // a second press before the end of the frame
  // The overlay lives until the frame ends, so its removal can be seen only after a step.
  engine.Step();
  EXPECT_EQ(Object("MiniGameOverlay"), nullptr);
}

}  // namespace
