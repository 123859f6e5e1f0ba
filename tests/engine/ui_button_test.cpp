/*
 * Drives interface buttons from pointer input to their handlers. Screen builds a canvas with two
 * buttons that write their handler names into a list, and Tap sends a press and a release through
 * the input with an engine step after each. The event system finds the topmost raycast target
 * under the pointer and climbs from it to the object that handles the click. The tests vary what
 * lies on top, what is switched off and what a handler destroys, then read the list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/text.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::Engine;
using engine::EventSystem;
using engine::GameObject;
using engine::Image;
using engine::Input;
using engine::RectTransform;
using engine::Vector2;

// A canvas with two buttons side by side and, optionally, a panel laid over the left one.
struct Screen {
  Engine engine;
  GameObject* canvas = nullptr;
  Button* ok = nullptr;
  Button* close = nullptr;
  std::vector<std::string> clicks;

  explicit Screen(int w = 960, int h = 560) {
    engine.camera().SetScreenSize(w, h);
    GameObject& root = engine.activeScene().CreateObject("GuiGP");
    root.AddComponent<Canvas>();
    canvas = &root;
    ok = &AddButton("btnOK", {200.0f, 280.0f}, "onClickMessageOK");
    close = &AddButton("btnClose", {600.0f, 280.0f}, "onClickMessageClose");
    engine.Step();
  }

  Button& AddButton(const std::string& name, Vector2 centre, const std::string& handler) {
    GameObject& o = engine.activeScene().CreateObject(name, canvas);
    auto& rect = o.AddComponent<RectTransform>(120.0f, 40.0f);
    // Anchored to the canvas's corner, a centre is given in the same units as the pointer on a 960
    // x 560 screen.
    rect.SetAnchor({0.0f, 0.0f});
    rect.anchoredPosition = centre;
    o.AddComponent<Image>();
    auto& b = o.AddComponent<Button>();
    // The handler keeps a pointer to this Screen, so a Screen must stay where it was built while
    // its buttons can click.
    b.AddHandler(handler, [this, handler] { clicks.push_back(handler); });
    // A text on the button: clicks on it reach the button.
    GameObject& label = engine.activeScene().CreateObject("Text", &o);
    label.AddComponent<RectTransform>().Stretch();
    label.AddComponent<engine::Text>().raycastTarget = true;
    return b;
  }

  void Tap(Vector2 p, Vector2 up_at) {
    // Press and release fall in separate frames, so the press has to be remembered from one step
    // to the next.
    engine.input().PointerDown(Input::kMouse, p);
    engine.Step();
    engine.input().PointerUp(Input::kMouse, up_at);
    engine.Step();
  }
  void Tap(Vector2 p) { Tap(p, p); }
};

TEST(UiButton, APointerClickOverTheButtonRunsItsNamedHandlersAtEveryScreenSize) {
  for (Vector2 size : {Vector2{960.0f, 560.0f}, Vector2{1280.0f, 720.0f}}) {
    Screen s(static_cast<int>(size.x), static_cast<int>(size.y));
    // Positions stretch on each axis by itself: at 1280 x 720 the centre (200, 280) lies at about
    // (266.7, 360). The second tap is 50 units right of its button's centre and 10 off in height,
    // inside the half sizes of 60 and 20.
    const float sx = size.x / 960.0f;
    const float sy = size.y / 560.0f;
    s.Tap({200.0f * sx, 280.0f * sy});
    s.Tap({650.0f * sx, 290.0f * sy});
    s.Tap({400.0f * sx, 280.0f * sy});  // between the buttons
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"onClickMessageOK", "onClickMessageClose"}));
    EXPECT_TRUE(s.ok->HasHandler("onClickMessageOK"));
    EXPECT_FALSE(s.ok->HasHandler("onClickMessageClose"));
  }
}

TEST(UiButton, ReleasingAwayFromThePressedButtonIsNoClick) {
  Screen s;
  // The release lands on the other button, which must not take it for a click either.
  s.Tap({200.0f, 280.0f}, {600.0f, 280.0f});
  EXPECT_TRUE(s.clicks.empty());
}

TEST(UiButton, DisabledInactiveOrCoveredButtonsDoNotClick) {
  Screen s;
  s.ok->interactable = false;
  s.Tap({200.0f, 280.0f});
  // A direct Click obeys the same conditions as the pointer and reports false when nothing ran.
  EXPECT_FALSE(s.ok->Click());
  s.ok->interactable = true;

  s.close->gameObject().SetActive(false);
  s.Tap({600.0f, 280.0f});
  EXPECT_FALSE(s.close->Click());
  EXPECT_TRUE(s.clicks.empty());
  s.close->gameObject().SetActive(true);

  // A panel made later lies on top; its image catches the pointer, so the button below gets nothing.
  GameObject& panel = s.engine.activeScene().CreateObject("panelMessage", s.canvas);
  panel.AddComponent<RectTransform>().Stretch();
  panel.AddComponent<Image>();
  s.Tap({200.0f, 280.0f});
  EXPECT_TRUE(s.clicks.empty());
  EXPECT_TRUE(s.engine.input().IsPointerOverUI());

  // An image that is no raycast target lets it through.
  panel.GetComponent<Image>()->raycastTarget = false;
  s.Tap({200.0f, 280.0f});
  EXPECT_EQ(s.clicks, std::vector<std::string>{"onClickMessageOK"});
  // The tap above made one entry and this direct call makes the second.
  EXPECT_TRUE(s.ok->Click());
  EXPECT_EQ(s.clicks.size(), 2u);
}

TEST(UiButton, TheHigherCanvasIsOnTopAndTheOverUiQueryAnswersForThePointer) {
  Screen s;
  GameObject& top = s.engine.activeScene().CreateObject("Overlay");
  top.AddComponent<Canvas>().sortingOrder = -1;  // below GuiGP despite coming later
  GameObject& cover = s.engine.activeScene().CreateObject("cover", &top);
  cover.AddComponent<RectTransform>().Stretch();
  cover.AddComponent<Image>();
  // The hit is the label, the button's first child, since it lies over the button's image;
  // HandlerOf then climbs to the button.
  EXPECT_EQ(EventSystem::Raycast(s.engine, {200.0f, 280.0f}), s.ok->gameObject().children()[0]);
  EXPECT_EQ(EventSystem::HandlerOf(*EventSystem::Raycast(s.engine, {200.0f, 280.0f})), &s.ok->gameObject());
  // The new order counts for the very next raycast, with no step between.
  top.GetComponent<Canvas>()->sortingOrder = 1;
  EXPECT_EQ(EventSystem::Raycast(s.engine, {200.0f, 280.0f}), &cover);
  cover.SetActive(false);
  // The over-interface answer is read after a step, once the frame has taken in the new pointer
  // position.
  s.engine.input().PointerMove(Input::kMouse, {400.0f, 100.0f});
  s.engine.Step();
  EXPECT_FALSE(s.engine.input().IsPointerOverUI());
  s.engine.input().PointerMove(Input::kMouse, {600.0f, 280.0f});
  s.engine.Step();
  EXPECT_TRUE(s.engine.input().IsPointerOverUI());
}

TEST(UiButton, APressSelectsTheElementAndAPressOnNothingClearsTheSelection) {
  Screen s;
  s.Tap({200.0f, 280.0f});
  // The button is selected, not the label that was hit.
  EXPECT_EQ(s.engine.input().selectedUIElement(), &s.ok->gameObject());
  s.Tap({400.0f, 100.0f});
  EXPECT_EQ(s.engine.input().selectedUIElement(), nullptr);
}

TEST(UiButton, AHandlerThatDestroysItsButtonDoesNotBreakTheClick) {
  Screen s;
  // Destroying the button must not cut the click short: the handler added after this one still
  // runs. The object is gone once the tap has finished, so s.ok must not be used from then on.
  s.ok->AddHandler("close", [&] { s.engine.Destroy(s.ok->gameObject()); });
  s.ok->AddHandler("after", [&] { s.clicks.push_back("after"); });
  s.Tap({200.0f, 280.0f});
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"onClickMessageOK", "after"}));
  EXPECT_EQ(s.engine.Find("GuiGP/btnOK"), nullptr);
}

TEST(UiButton, ANewEngineInTheSameStorageClicksFromItsFirstFrame) {
  // The pointer memory of an earlier engine at the same address must not swallow the press.
  std::optional<Engine> engine;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The optional holds the engine in its own storage, so both rounds build it at the same
    // address.
    engine.emplace();
    GameObject& root = engine->activeScene().CreateObject("Canvas");
    root.AddComponent<Canvas>();
    GameObject& o = engine->activeScene().CreateObject("btn", &root);
    o.AddComponent<RectTransform>(100.0f, 100.0f);
    int clicks = 0;
    o.AddComponent<Button>().AddHandler("onClick", [&] { ++clicks; });
    // The button keeps to the middle of the canvas, (480, 280). Press and release in one frame
    // must still count as one click.
    engine->input().PointerDown(Input::kMouse, {480.0f, 280.0f});
    engine->input().PointerUp(Input::kMouse, {480.0f, 280.0f});
    engine->Step();  // frame 1 takes both in
    EXPECT_EQ(clicks, 1);
    // The handler refers to this round's counter, so the engine goes before the counter leaves
    // scope.
    engine.reset();
  }
}

}  // namespace
