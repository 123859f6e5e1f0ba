// The play screen's popups over its bars, buttons and chat, in the shipped play scene: drawn after
// them and taking the pointer over their area.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/game_screens.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "screens/gui_controller.h"
#include "tests/screens/play_scene_fixture.h"

namespace {

using engine::Vector2;

// Plays the loaded play scene with mouse input and checks that its popups stand above the rest of
// the interface, both in draw order and in who receives a press. Tests take screen rectangles from
// ScreenRect, pick a point in them, and ask PopupUnder who owns that point or send a press there
// with Tap. Load has to come first, because objects are looked up by name in the active scene and
// the popups are opened through GuiController::me.
class PlayPopups : public screentest::PlaySceneFixture {
 protected:
  engine::Rect ScreenRect(const char* name) { return Object(name).GetComponent<engine::RectTransform>()->ScreenRect(); }
  static bool Inside(Vector2 p, const engine::Rect& r) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
  }
  // Press and release get a frame of their own, so the engine sees two separate pointer states.
  // The press goes to whatever lies topmost at `p`, not to a chosen object.
  void Tap(Vector2 p) {
    engine.input().PointerDown(engine::Input::kMouse, p);
    engine.Step();
    engine.input().PointerUp(engine::Input::kMouse, p);
    engine.Step();
  }
  // The popup that the topmost interface element under `p` belongs to; "" for none.
  std::string PopupUnder(Vector2 p) {
    // The raycast may hit a label or button deep inside a popup, so the walk climbs the parents
    // until a name from kPlayPopups matches. A hit outside them returns its own name in brackets,
    // such as "(InputFieldChat)", which cannot be mistaken for a popup and tells a failing test
    // what was hit.
    engine::GameObject* hit = engine::EventSystem::Raycast(engine, p);
    for (engine::GameObject* o = hit; o; o = o->parent()) {
      for (const char* popup : content::kPlayPopups) {
        if (o->name() == popup) return popup;
      }
    }
    return hit ? "(" + hit->name() + ")" : "";
  }
};

TEST_F(PlayPopups, EveryPopupComesAfterThePlaysBarsButtonsChatAndLauncherAndTheMessagePanelLast) {
  Load();
  engine::GameObject& canvas = Object("CanvasGP");
  const char* play[] = {"MenuSlider", "btnGameIGM", "RightBar", "ChatNewGui", "btnTradeMarket", "btnSlotGame",
                        "MiniGameLauncher", "EventInfoNotification"};
  for (const char* popup : content::kPlayPopups) {
    SCOPED_TRACE(popup);
    ASSERT_EQ(Object(popup).parent(), &canvas);
    for (const char* element : play) {
      ASSERT_EQ(Object(element).parent(), &canvas) << element;
      EXPECT_GT(Object(popup).siblingIndex(), Object(element).siblingIndex()) << element;
    }
  }
  EXPECT_EQ(Object("PanelThongBao").siblingIndex(), static_cast<int>(canvas.children().size()) - 1);
  // The dice game's bet notice runs in its popup's top bar, drawn with the popup.
  EXPECT_EQ(Object("SystemMessageText").parent(), &Object("PopupMiniGameTaiXiu"));
}

TEST_F(PlayPopups, TheOpenWheelPanelTakesTheClicksOnTheChatAndTheTopButtonsWithinItsArea) {
  Load();
  Object("ChatPanel").SetActive(true);  // the chat as a connected player has it
  GuiController::me->onClickLuckyWheelOpen();
  engine.Step();
  const engine::Rect panel = ScreenRect("PanelLuckyWheel");

  const engine::Rect chat = ScreenRect("InputFieldChat");
  // Ten pixels in from the field's right end, the part that reaches under the popup.
  const Vector2 field{chat.x + chat.width - 10.0f, chat.center().y};
  ASSERT_TRUE(Inside(field, panel)) << "the chat's input field lies partly under the popup";
  EXPECT_EQ(PopupUnder(field), "PanelLuckyWheel");
  Tap(field);
  EXPECT_FALSE(Object("InputFieldChat").GetComponent<engine::InputField>()->isFocused());

  // Left of the popup the chat is the player's still.
  const Vector2 outside{panel.x - 20.0f, field.y};
  ASSERT_TRUE(Inside(outside, chat));
  EXPECT_EQ(PopupUnder(outside), "(InputFieldChat)");

  // The top-right openers, where they reach into the popup.
  for (const char* button : {"btnTradeMarket", "btnSlotGame", "btnGameIGM"}) {
    SCOPED_TRACE(button);
    const engine::Rect r = ScreenRect(button);
    // The shared area runs from the larger left edge to the smaller right edge: a button over 700
    // to 800 and a panel ending at 750 share 700 to 750, and the test point lies at 725.
    const float left = std::max(r.x, panel.x), right = std::min(r.x + r.width, panel.x + panel.width);
    const float bottom = std::max(r.y, panel.y), top = std::min(r.y + r.height, panel.y + panel.height);
    // A button that does not reach into the popup has no shared point to test.
    if (left >= right || bottom >= top) continue;
    const Vector2 over{0.5f * (left + right), 0.5f * (bottom + top)};
    EXPECT_EQ(PopupUnder(over), "PanelLuckyWheel");
  }
  const engine::Rect market = ScreenRect("btnTradeMarket");
  // Three pixels inside the button's top right corner, the part that sticks out beyond the popup.
  const Vector2 beyond{market.x + market.width - 3.0f, market.y + market.height - 3.0f};
  ASSERT_FALSE(Inside(beyond, panel));
  Tap(beyond);
  EXPECT_TRUE(Object("PanelTradeMarket").activeSelf()) << "outside the popup the opener still opens";
}

TEST_F(PlayPopups, TheMessagePanelStaysOverAnOpenPopup) {
  Load();
  GuiController::me->onClickLuckyWheelOpen();
  // Shown after the wheel panel opens, so the later popup must not have covered the message panel.
  GuiController::showMessage(0, false, "x");
  engine.Step();
  EXPECT_EQ(PopupUnder(ScreenRect("PanelLuckyWheel").center()), "PanelThongBao");
}

// A closed popup shrinks to nothing where it stood: at the screen's centre nothing is left to take
// the pointer, so holding fire there aims the cannon.
TEST_F(PlayPopups, AClosedPopupOfNoSizeTakesNoPointerAndTheSeaUnderItIsAimedAt) {
  Load();
  for (int i = 0; i < 60; ++i) engine.Step();
  const Vector2 centre{480.0f, 280.0f};
  EXPECT_EQ(engine::EventSystem::Raycast(engine, centre), nullptr)
      << "taken by " << engine::EventSystem::Raycast(engine, centre)->name();
  engine.input().PointerDown(engine::Input::kMouse, centre);
  engine.Step();
  EXPECT_FALSE(engine.input().IsPointerOverUI());
  engine.input().PointerUp(engine::Input::kMouse, centre);
}

}  // namespace
