/*
 * Checks how Input turns pointer events into per-frame state. Events that arrive between frames
 * are held until BeginFrame, stay fixed while the frame runs, and their down and up marks are gone
 * in the next frame. Pointer -1 is the mouse and ids from 0 up are touches; touch 0 can also stand
 * in for the mouse. The later tests cover the query that tells whether a pointer is over the UI,
 * the selected UI element, and the same protocol driven by Engine::Step.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"

namespace {

using engine::Input;
using engine::Vector2;

// The three answers for one pointer in one frame, compared as a whole so that a test also catches
// a flag that should be off.
struct Seen {
  bool down, held, up;
  bool operator==(const Seen&) const = default;
};

// GoogleTest prints the values of a failed comparison through this operator.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{down " << s.down << ", held " << s.held << ", up " << s.up << "}";
}

Seen Look(const Input& in, int id) { return {in.GetPointerDown(id), in.GetPointer(id), in.GetPointerUp(id)}; }
Seen LookMouse(const Input& in) { return {in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0)}; }

// Runs one frame and returns what it saw of pointer id.
Seen Frame(Input& in, int id) {
  in.BeginFrame();
  const Seen seen = Look(in, id);
  in.EndFrame();
  return seen;
}

TEST(PointerFrames, DownHeldUpFollowTheFrameProtocolForMouseAndTouches) {
  for (int id : {-1, 0, 3}) {
    SCOPED_TRACE(id);
    Input in;
    in.PointerDown(id, {10, 20});
    EXPECT_EQ(Look(in, id), (Seen{false, false, false}));  // not before a frame begins
    EXPECT_EQ(Frame(in, id), (Seen{true, true, false}));
    in.PointerMove(id, {30, 40});
    EXPECT_EQ(Frame(in, id), (Seen{false, true, false}));
    in.PointerUp(id, {50, 60});
    in.BeginFrame();
    EXPECT_EQ(Look(in, id), (Seen{false, false, true}));
    // The position of the release is already in force in the frame that reports the up.
    EXPECT_FLOAT_EQ(in.PointerPosition(id).x, 50);
    in.EndFrame();
    EXPECT_EQ(Frame(in, id), (Seen{false, false, false}));
  }
}

TEST(PointerFrames, TapBetweenFramesStillCountsAndEventsDuringAFrameWait) {
  Input in;
  in.PointerDown(0, {1, 1});
  in.PointerUp(0, {1, 1});
  // Press and release both came before the frame, so it reports down, held and up together.
  // Without this a quick tap would be lost.
  EXPECT_EQ(Frame(in, 0), (Seen{true, true, true}));
  EXPECT_EQ(Frame(in, 0), (Seen{false, false, false}));

  in.BeginFrame();
  in.PointerDown(-1, {5, 5});
  EXPECT_EQ(Look(in, -1), (Seen{false, false, false}));
  // The position waits as well: it stays 0 until the next frame, although the event carried 5.
  EXPECT_FLOAT_EQ(in.PointerPosition(-1).x, 0);
  in.EndFrame();
  EXPECT_EQ(Frame(in, -1), (Seen{true, true, false}));
}

TEST(PointerFrames, StrayEventsAreIgnored) {
  Input in;
  in.PointerUp(2, {1, 1});    // never down
  in.PointerMove(2, {9, 9});  // a touch moves only while down
  in.PointerDown(-5, {1, 1});  // no such pointer
  EXPECT_EQ(Frame(in, 2), (Seen{false, false, false}));
  EXPECT_FLOAT_EQ(in.PointerPosition(2).x, 0);
  EXPECT_EQ(Frame(in, -5), (Seen{false, false, false}));

  in.PointerDown(1, {1, 1});
  Frame(in, 1);
  // A second down for a pressed pointer is dropped whole: there is no new down mark, and the
  // position stays at 1 instead of moving to 7.
  in.PointerDown(1, {7, 7});  // already down
  EXPECT_EQ(Frame(in, 1), (Seen{false, true, false}));
  in.BeginFrame();
  EXPECT_FLOAT_EQ(in.PointerPosition(1).x, 1);
  in.EndFrame();

  // The mouse moves without its button.
  in.PointerMove(-1, {33, 44});
  in.BeginFrame();
  EXPECT_EQ(Look(in, -1), (Seen{false, false, false}));
  EXPECT_FLOAT_EQ(in.mousePosition().x, 33);
  EXPECT_FLOAT_EQ(in.mousePosition().y, 44);
  in.EndFrame();
}

TEST(PointerFrames, TouchCountIncludesTouchesEndingThisFrame) {
  Input in;
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);
  in.EndFrame();
  in.PointerDown(0, {1, 1});
  in.PointerDown(1, {2, 2});
  in.PointerDown(-1, {3, 3});  // the mouse is no touch
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 2);
  in.EndFrame();
  in.PointerUp(1, {2, 2});
  in.BeginFrame();
  // Touch 1 ended before this frame but still counts in it, so code that loops over the touches
  // can see its up. The count falls to 1 one frame later.
  EXPECT_EQ(in.touchCount(), 2);
  in.EndFrame();
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 1);
  in.EndFrame();
}

TEST(PointerMouse, TouchZeroActsAsTheMouseWhileTouchesSimulateIt) {
  struct Case {
    const char* name;
    int id;
    bool simulate;
    bool acts_as_mouse;
  };
  // The real mouse works with simulation on or off, the first finger needs it on, and the second
  // finger does not act as the mouse in either case shown.
  const Case cases[] = {
      {"mouse", -1, true, true},
      {"first finger", 0, true, true},
      {"second finger", 1, true, false},
      {"first finger, simulation off", 0, false, false},
      {"mouse, simulation off", -1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input in;
    in.SetSimulateMouseWithTouches(c.simulate);
    in.PointerDown(c.id, {100, 200});
    in.BeginFrame();
    const Seen expected = c.acts_as_mouse ? Seen{true, true, false} : Seen{false, false, false};
    EXPECT_EQ(LookMouse(in), expected);
    EXPECT_FALSE(in.GetMouseButton(1));  // only button 0 exists
    // A pointer that does not act as the mouse leaves the mouse position at its start, 0.
    EXPECT_FLOAT_EQ(in.mousePosition().x, c.acts_as_mouse ? 100.0f : 0.0f);
    in.EndFrame();
    in.PointerUp(c.id, {110, 210});
    in.BeginFrame();
    EXPECT_EQ(LookMouse(in), c.acts_as_mouse ? (Seen{false, false, true}) : (Seen{false, false, false}));
    in.EndFrame();
  }
}

TEST(PointerMouse, MousePositionIsTheLatestOfTheMouseAndTheFirstFinger) {
  Input in;
  in.PointerMove(-1, {10, 10});
  // This event comes after the mouse move, so the finger's 20 wins. Below, the mouse moves last
  // and its 12 wins, while touch 0 keeps its own position of 25.
  in.PointerDown(0, {20, 20});
  in.BeginFrame();
  EXPECT_FLOAT_EQ(in.mousePosition().x, 20);
  in.EndFrame();
  in.PointerMove(0, {25, 25});
  in.PointerMove(-1, {12, 12});
  in.BeginFrame();
  EXPECT_FLOAT_EQ(in.mousePosition().x, 12);
  EXPECT_FLOAT_EQ(in.PointerPosition(0).x, 25);
  in.EndFrame();
}

TEST(PointerOverUI, AnswersThroughTheInstalledQueryById) {
  Input in;
  in.PointerDown(-1, {10, 10});
  in.PointerDown(0, {500, 10});
  in.PointerDown(1, {20, 10});
  in.BeginFrame();
  // With no query installed, the answer is false.
  EXPECT_FALSE(in.IsPointerOverUI());
  EXPECT_FALSE(in.IsPointerOverUI(0));

  std::vector<int> asked;
  // The UI covers the left 100 pixels.
  in.SetPointerOverUIQuery([&](int id, Vector2 at) {
    // Recording the ids shows which pointer was asked about. The pointers lie at x = 10, 500 and
    // 20, so only touch 0 is outside the UI.
    asked.push_back(id);
    return at.x < 100;
  });
  EXPECT_TRUE(in.IsPointerOverUI());
  EXPECT_TRUE(in.IsPointerOverUI(-1));
  EXPECT_FALSE(in.IsPointerOverUI(0));
  EXPECT_TRUE(in.IsPointerOverUI(1));
  // The first -1 comes from the call without an argument, which asks about the mouse.
  EXPECT_EQ(asked, (std::vector<int>{-1, -1, 0, 1}));
  // An empty function removes the query, and touch 1 reads false again.
  in.SetPointerOverUIQuery({});
  EXPECT_FALSE(in.IsPointerOverUI(1));
  in.EndFrame();
}

TEST(PointerOverUI, SelectedElementReadsNoneByDefaultAndOnceDestroyed) {
  engine::Engine engine;
  Input& in = engine.input();
  EXPECT_EQ(in.selectedUIElement(), nullptr);
  engine::GameObject& field = engine.activeScene().CreateObject("inputPassLogin");
  in.SetSelectedUIElement(&field);
  EXPECT_EQ(in.selectedUIElement(), &field);
  in.SetSelectedUIElement(nullptr);
  EXPECT_EQ(in.selectedUIElement(), nullptr);
  in.SetSelectedUIElement(&field);
  // The selection must not keep a pointer to a destroyed object. It is read after a Step, once the
  // destruction has been carried out.
  engine.activeScene().Destroy(field);
  engine.Step();
  EXPECT_EQ(in.selectedUIElement(), nullptr);
}

TEST(PointerFrames, EngineStepRunsThePointerFrameForComponents) {
  // Counts the frames that report a press or a release. Three frames with the finger down must
  // give one down, not three.
  struct Clicks : engine::Component {
    int downs = 0;
    int ups = 0;
    void Update() override {
      if (engine().input().GetMouseButtonDown(0)) ++downs;
      if (engine().input().GetMouseButtonUp(0)) ++ups;
    }
  };
  engine::Engine engine;
  auto& clicks = engine.activeScene().CreateObject("cannon").AddComponent<Clicks>();
  // Touch 0 is read through the mouse button, so this also relies on touches simulating the mouse
  // by default.
  engine.input().PointerDown(0, {1, 1});
  engine.StepFrames(3);
  engine.input().PointerUp(0, {1, 1});
  engine.StepFrames(3);
  EXPECT_EQ(clicks.downs, 1);
  EXPECT_EQ(clicks.ups, 1);
}

}  // namespace
