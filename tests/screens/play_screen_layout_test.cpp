// Where the shipped play screen puts its openers, the right-hand bar and the in-game menu, as a
// player meets them: nothing covers a button that can be pressed, the two columns of the right
// edge never stand over each other, and the top seats' cannons keep clear of the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/rect.h"
#include "engine/rect_transform.h"
#include "engine/sprite_renderer.h"
#include "screens/button_controller.h"
#include "screens/gui_controller.h"
#include "tests/screens/play_scene_fixture.h"

namespace {

using engine::Rect;
using engine::Vector2;

// Overlap of more than a hair: rectangles that only share an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0.01f && h > 0.01f;
}

std::string Show(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
}

class PlayScreenLayout : public screentest::PlaySceneFixture {
 protected:
  Rect Box(const char* name) { return Object(name).GetComponent<engine::RectTransform>()->ScreenRect(); }
  bool OnScreen(const Rect& r) {
    const Rect screen{0.0f, 0.0f, static_cast<float>(engine.camera().ScreenWidth()),
                      static_cast<float>(engine.camera().ScreenHeight())};
    return Overlap(r, screen);
  }
  void Tap(const char* name) {
    const Vector2 p = Box(name).center();
    engine.input().PointerDown(engine::Input::kMouse, p);
    engine.Step();
    engine.input().PointerUp(engine::Input::kMouse, p);
    engine.Step();
  }
  // The object a press at the middle of the named button reaches.
  engine::GameObject* Reached(const char* name) {
    engine::GameObject* target = engine::EventSystem::Raycast(engine, Box(name).center());
    return target ? engine::EventSystem::HandlerOf(*target) : nullptr;
  }
  ButtonController& Bar() { return *Object("RightBar").GetComponent<ButtonController>(); }
  bool MenuHidden() { return Object("MenuSlider").GetComponent<engine::Animator>()->GetBool("isHidden"); }

  // The active buttons of the play screen's canvas that show on the screen now.
  std::vector<engine::GameObject*> ShownButtons() {
    std::vector<engine::GameObject*> shown;
    engine.activeScene().Walk([&](engine::GameObject& o) {
      if (!o.activeInHierarchy() || !o.GetComponent<engine::Button>()) return;
      const auto* rect = o.GetComponent<engine::RectTransform>();
      if (rect && OnScreen(rect->ScreenRect())) shown.push_back(&o);
    });
    return shown;
  }

  static constexpr const char* kBarButtons[] = {"btnBarCard",  "btnBarLuckyWheel", "btnBarHome",
                                                "btnBarIGM",   "btnBarHelp",       "btnBarTransfer"};
  static constexpr const char* kMenuButtons[] = {"btnOptionOpen", "btnFishTypeOpen", "btnStatictisOpen",
                                                 "btnLuckyWheelOpen", "btnHome",     "btnGameExit",
                                                 "btnChangePassOpen"};
};

TEST_F(PlayScreenLayout, TheOpenBarsButtonsAndItsToggleStandApartAndEachTapReachesItsOwn) {
  Load();
  engine.StepFrames(5);
  ASSERT_FALSE(Bar().m_RightBar_IsOn);
  Tap("btnRightBar");
  engine.StepFrames(30);
  ASSERT_TRUE(Bar().m_RightBar_IsOn);

  const Rect toggle = Box("btnRightBar");
  for (const char* name : kBarButtons) {
    EXPECT_FALSE(Overlap(toggle, Box(name))) << name << " " << Show(Box(name)) << " under the toggle " << Show(toggle);
    EXPECT_TRUE(OnScreen(Box(name))) << name;
    EXPECT_EQ(Reached(name), &Object(name)) << "a press on " << name << " reaches something else";
  }
  EXPECT_EQ(Reached("btnRightBar"), &Object("btnRightBar"));

  // The first button does its own work: it closes the bar and opens the card shop.
  Tap("btnBarCard");
  engine.StepFrames(30);
  EXPECT_FALSE(Bar().m_RightBar_IsOn);
  EXPECT_TRUE(Object("PanelTotalTab").activeSelf()) << "the card shop did not open";
}

TEST_F(PlayScreenLayout, TheToggleTapToggles) {
  Load();
  engine.StepFrames(5);
  Tap("btnRightBar");
  engine.StepFrames(30);
  EXPECT_TRUE(Bar().m_RightBar_IsOn);
  engine.StepFrames(4 * 60 + 10);  // past the toggle's four seconds off
  Tap("btnRightBar");
  engine.StepFrames(30);
  EXPECT_FALSE(Bar().m_RightBar_IsOn);
  EXPECT_FALSE(OnScreen(Box("RightBar_B"))) << "the closed bar is away";
}

TEST_F(PlayScreenLayout, TheMenuOpenerSendsAnOpenBarAwayAndTheMenuNeverStandsOverIt) {
  Load();
  engine.StepFrames(5);
  Tap("btnRightBar");
  engine.StepFrames(30);
  ASSERT_TRUE(Bar().m_RightBar_IsOn);

  Tap("btnGameIGM");
  engine.StepFrames(30);
  EXPECT_FALSE(MenuHidden()) << "the menu opens";
  EXPECT_FALSE(Bar().m_RightBar_IsOn) << "and the bar closes";
  const Rect menu = Box("MenuSlider");
  EXPECT_TRUE(OnScreen(menu));
  EXPECT_FALSE(Overlap(menu, Box("RightBar_B"))) << "the bar " << Show(Box("RightBar_B")) << " under the menu " << Show(menu);
  for (const char* name : kMenuButtons) {
    EXPECT_TRUE(OnScreen(Box(name))) << name;
    EXPECT_EQ(Reached(name), &Object(name)) << "a press on " << name << " reaches something else";
  }
  // The toggle stays in reach beside the open menu.
  EXPECT_FALSE(Overlap(menu, Box("btnRightBar")));
  EXPECT_EQ(Reached("btnRightBar"), &Object("btnRightBar"));
}

TEST_F(PlayScreenLayout, TheBarsToggleSendsAnOpenMenuAway) {
  Load();
  engine.StepFrames(5);
  Tap("btnGameIGM");
  engine.StepFrames(30);
  ASSERT_FALSE(MenuHidden());

  Tap("btnRightBar");
  engine.StepFrames(30);
  EXPECT_TRUE(Bar().m_RightBar_IsOn);
  EXPECT_TRUE(MenuHidden()) << "the menu slides away";
  EXPECT_FALSE(OnScreen(Box("MenuSlider")));
  const Rect bar = Box("RightBar_B");
  for (const char* name : kBarButtons) EXPECT_EQ(Reached(name), &Object(name)) << name;
  EXPECT_FALSE(Overlap(bar, Box("btnGameIGM"))) << "the menu's opener stays in reach";
  EXPECT_EQ(Reached("btnGameIGM"), &Object("btnGameIGM"));

  // Closing the bar leaves the menu where it is.
  engine.StepFrames(4 * 60 + 10);
  Tap("btnRightBar");
  engine.StepFrames(30);
  EXPECT_FALSE(Bar().m_RightBar_IsOn);
  EXPECT_TRUE(MenuHidden());
}

TEST_F(PlayScreenLayout, TheMenuOpenerLeavesAClosedBarAsItIs) {
  Load();
  engine.StepFrames(30);  // the start's slides have ended
  const Vector2 a = Object("RightBar_A").GetComponent<engine::RectTransform>()->anchoredPosition;
  Tap("btnGameIGM");
  engine.StepFrames(2);
  // No slide starts: the closed bar's backing stays, the open bar stays away.
  const Vector2 now = Object("RightBar_A").GetComponent<engine::RectTransform>()->anchoredPosition;
  EXPECT_EQ(now.x, a.x);
  EXPECT_EQ(now.y, a.y);
  EXPECT_FALSE(OnScreen(Box("RightBar_B")));
}

TEST_F(PlayScreenLayout, TheTopSeatsCannonsTurnClearOfEveryButtonOnTheScreen) {
  Load();
  engine.StepFrames(5);
  // The buttons a player sees at the start and with each column open.
  std::vector<engine::GameObject*> buttons = ShownButtons();
  Tap("btnRightBar");
  engine.StepFrames(30);
  for (engine::GameObject* b : ShownButtons()) buttons.push_back(b);
  Tap("btnGameIGM");
  engine.StepFrames(30);
  for (engine::GameObject* b : ShownButtons()) buttons.push_back(b);
  ASSERT_FALSE(buttons.empty());

  const engine::Camera& camera = engine.camera();
  for (const char* seat : {"TopLeft", "TopRight"}) {
    engine::GameObject* anchor = Object(seat).Find("gunBar/CannonAnchor");
    ASSERT_NE(anchor, nullptr) << seat;
    // A top seat's cannon, where the seat puts it, at every angle it can take.
    engine::GameObject& cannon = Object("cannonAI_3");
    cannon.SetPosition(anchor->position());
    const auto* sprite = cannon.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    for (int degrees = 0; degrees < 360; degrees += 5) {
      cannon.SetEulerZ(static_cast<float>(degrees));
      const engine::Bounds b = sprite->WorldBounds();
      const engine::Vector3 p = camera.WorldToScreenPoint(b.min);
      const engine::Vector3 q = camera.WorldToScreenPoint(b.max);
      const Rect reach{std::min(p.x, q.x), std::min(p.y, q.y), std::abs(q.x - p.x), std::abs(q.y - p.y)};
      ASSERT_TRUE(OnScreen(reach)) << seat;
      for (engine::GameObject* button : buttons) {
        if (button->IsDescendantOf(Object(seat))) continue;  // the seat's own cannon buttons
        const Rect r = button->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_FALSE(Overlap(reach, r)) << seat << "'s cannon at " << degrees << " degrees " << Show(reach)
                                        << " under " << button->name() << " " << Show(r);
      }
    }
  }
}

TEST_F(PlayScreenLayout, TheTopRowsOpenersStandApartAndEachTapReachesItsOwn) {
  Load();
  engine.StepFrames(5);
  const char* openers[] = {"btnTradeMarket", "btnSlotGame", "btnGameIGM"};
  for (const char* name : openers) {
    EXPECT_TRUE(OnScreen(Box(name))) << name;
    EXPECT_EQ(Reached(name), &Object(name)) << name;
    for (const char* other : openers) {
      if (other != name) {
        EXPECT_FALSE(Overlap(Box(name), Box(other))) << name << " and " << other;
      }
    }
  }
}

}  // namespace
