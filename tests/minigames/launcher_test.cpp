// The mini-game launcher of the play screen: dragged by its button, held inside the canvas, and
// tapped to slide its bar in or out.

#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/panel_mover.h"
#include "engine/rect_transform.h"
#include "minigames/button_minigame_controller.h"
#include "tests/minigames/mini_game_scene.h"

namespace {

using engine::Vector2;

class Launcher : public MiniGameScene {
 protected:
  void SetUp() override {
    MiniGameScene::SetUp();
    engine.StepFrames(30);  // the launcher's button has slid in
  }
  engine::Rect ScreenRectOf(const char* name) {
    return Object(name)->GetComponent<engine::RectTransform>()->ScreenRect();
  }
  ButtonMinigameController& Controller() { return *Object("btnMiniGame")->GetComponent<ButtonMinigameController>(); }
  // Presses the launcher's button in its middle, moves the pointer by `by` and lets it go there.
  void Drag(Vector2 by) {
    const Vector2 grip = ScreenRectOf("btnMiniGame").center();
    auto& input = engine.input();
    input.PointerDown(engine::Input::kMouse, grip);
    engine.Step();
    input.PointerMove(engine::Input::kMouse, grip + by);
    engine.Step();
    input.PointerUp(engine::Input::kMouse, grip + by);
    engine.Step();
  }
  void Tap() { Drag({0.0f, 0.0f}); }
};

TEST_F(Launcher, ADragKeepsTheGripAndNeverTakesTheLauncherOutOfTheCanvas) {
  const engine::Rect start = ScreenRectOf("MiniGameLauncher");
  Drag({200.0f, -100.0f});
  const engine::Rect moved = ScreenRectOf("MiniGameLauncher");
  EXPECT_NEAR(moved.x, start.x + 200.0f, 0.5f);
  EXPECT_NEAR(moved.y, start.y - 100.0f, 0.5f);

  const engine::Rect screen{0.0f, 0.0f, 960.0f, 560.0f};
  struct Case {
    const char* name;
    Vector2 by;
  };
  const Case cases[] = {{"past the left edge", {-3000.0f, 0.0f}},  {"past the right edge", {3000.0f, 0.0f}},
                        {"past the top", {0.0f, 3000.0f}},         {"past the bottom", {0.0f, -3000.0f}},
                        {"past a corner", {-3000.0f, -3000.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drag(c.by);
    const engine::Rect r = ScreenRectOf("MiniGameLauncher");
    EXPECT_TRUE(screen.Contains(r.min()) && screen.Contains(r.max()))
        << r.x << "," << r.y << " " << r.width << "x" << r.height;
    // Still under the finger: a tap on its middle reaches its button, which ends the drag.
    ASSERT_TRUE(ButtonMinigameController::isCtrlDragging) << "released off the button: no tap yet";
    Tap();
    EXPECT_FALSE(ButtonMinigameController::isCtrlDragging);
    EXPECT_FALSE(Controller().m_Bar_IsOn) << "that tap only ended the drag";
  }
}

TEST_F(Launcher, TheReleaseThatEndsADragIsNoTapAndATapWithinASecondFindsTheButtonDisabled) {
  Drag({50.0f, 0.0f});  // released on the button, which moved with the finger
  EXPECT_FALSE(ButtonMinigameController::isCtrlDragging) << "the release ended the drag";
  EXPECT_FALSE(Controller().m_Bar_IsOn) << "and opened nothing";
  Tap();
  EXPECT_TRUE(Controller().m_Bar_IsOn);
  EXPECT_FALSE(ButtonOf("btnMiniGame").interactable) << "disabled for 1 s";
  engine.StepFrames(62);
  EXPECT_TRUE(ButtonOf("btnMiniGame").interactable);
}

}  // namespace
