// A scroll view as the pointer moves it: a list of twenty rows of buttons in a view that shows
// five, dragged and turned with the wheel through the event system, frame by frame.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/rect.h"
#include "engine/rect_mask.h"
#include "engine/rect_transform.h"
#include "engine/scroll_rect.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;

constexpr float kRow = 40.0f;
constexpr int kRows = 20;
constexpr float kViewHeight = 200.0f;
// The furthest the list can scroll, in reference units: 40 * 20 - 200 = 600.
constexpr float kOverflow = kRow * kRows - kViewHeight;

// Builds the view, its content and the rows, and offers helpers that feed one pointer event and
// then step one frame. Helper positions are in screen pixels, while Offset is in reference units,
// so tests multiply by Scale to drag a known distance.
class ScrollView : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& root = engine.activeScene().CreateObject("Canvas");
    root.AddComponent<engine::Canvas>();
    GameObject& view = engine.activeScene().CreateObject("ScrollView", &root);
    view_ = &view.AddComponent<engine::RectTransform>(300.0f, kViewHeight);
    view.AddComponent<engine::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
    view.AddComponent<engine::RectMask>();
    scroll_ = &view.AddComponent<engine::ScrollRect>();
    GameObject& content = engine.activeScene().CreateObject("Content", &view);
    content_ = &content.AddComponent<engine::RectTransform>(300.0f, kRow * kRows);
    // Anchor and pivot both sit at the top centre, so offset 0 puts the top of the list on the top
    // of the view. A larger y lifts the list and brings later rows in.
    content_->SetAnchor({0.5f, 1.0f});
    content_->pivot = {0.5f, 1.0f};
    scroll_->content = content_->ref<engine::RectTransform>();
    clicks_.assign(kRows, 0);
    for (int i = 0; i < kRows; ++i) {
      GameObject& row = engine.activeScene().CreateObject("row" + std::to_string(i), &content);
      auto& rect = row.AddComponent<engine::RectTransform>(300.0f, kRow);
      rect.SetAnchor({0.5f, 1.0f});
      rect.pivot = {0.5f, 1.0f};
      // Rows hang down from the content's top edge: row 10 begins 400 units below it and ends at
      // 440.
      rect.anchoredPosition = {0.0f, -kRow * static_cast<float>(i)};
      row.AddComponent<engine::Image>();
      // `i` is captured by value so that each row adds to its own counter.
      row.AddComponent<engine::Button>().AddHandler("count", [this, i] { ++clicks_[static_cast<std::size_t>(i)]; });
      rows_.push_back(&row);
    }
    engine.Step();
  }

  Rect Box(int row) { return rows_[static_cast<std::size_t>(row)]->GetComponent<engine::RectTransform>()->ScreenRect(); }
  Rect View() { return view_->ScreenRect(); }
  // Screen pixels per reference unit.
  float Scale() { return View().height / kViewHeight; }
  float Offset() { return content_->anchoredPosition.y; }
  // The margin of 0.01 lets a row lying flush with the view's edge count as inside despite
  // rounding.
  bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
           inner.x + inner.width <= outer.x + outer.width + 0.01f && inner.y + inner.height <= outer.y + outer.height + 0.01f;
  }

  // The step lets the press be handled in a frame of its own, before a later move or release
  // arrives. MoveTo and Release work the same way.
  void Press(Vector2 p) {
    engine.input().PointerDown(engine::Input::kMouse, p);
    engine.Step();
  }
  void MoveTo(Vector2 p) {
    engine.input().PointerMove(engine::Input::kMouse, p);
    engine.Step();
  }
  void Release(Vector2 p) {
    engine.input().PointerUp(engine::Input::kMouse, p);
    engine.Step();
  }
  // A drag from `from`, `by` screen pixels up (negative: down), in ten moves.
  void Drag(Vector2 from, float by) {
    Press(from);
    // Each move is measured from the starting point, so the tenth lands exactly at `by`, where the
    // release follows.
    for (int step = 1; step <= 10; ++step) MoveTo({from.x, from.y + by * static_cast<float>(step) / 10.0f});
    Release({from.x, from.y + by});
  }
  // The pointer is placed first because the wheel acts on what lies under it; both events go into
  // the same frame.
  void Wheel(Vector2 at, float notches) {
    engine.input().PointerMove(engine::Input::kMouse, at);
    engine.input().Scroll({0.0f, notches});
    engine.Step();
  }

  engine::Engine engine;
  engine::RectTransform* view_ = nullptr;
  engine::RectTransform* content_ = nullptr;
  engine::ScrollRect* scroll_ = nullptr;
  std::vector<GameObject*> rows_;
  std::vector<int> clicks_;
};

TEST_F(ScrollView, ADragOnARowCarriesTheListWithThePointerAndClicksNothing) {
  const Vector2 from = Box(2).center();
  Press(from);
  MoveTo({from.x, from.y + 5.0f});  // short of a drag: a press that may still be a tap
  EXPECT_EQ(Offset(), 0.0f);
  MoveTo({from.x, from.y + 100.0f * Scale()});
  EXPECT_TRUE(scroll_->dragging());
  // The distance counts from the press, so the 5 pixels moved before the drag began are included.
  EXPECT_NEAR(Offset(), 100.0f, 0.01f) << "the list follows the pointer from where it was pressed";
  MoveTo({from.x, from.y + 60.0f * Scale()});
  EXPECT_NEAR(Offset(), 60.0f, 0.01f) << "and back";
  Release({from.x, from.y + 60.0f * Scale()});
  EXPECT_FALSE(scroll_->dragging());
  EXPECT_NEAR(Offset(), 60.0f, 0.01f) << "it stays where the drag left it";
  EXPECT_EQ(clicks_, std::vector<int>(kRows, 0)) << "a drag is no tap";
  // The normalized position is 1 at the top of the list and 0 at its end: here 1 - 60 / 600 = 0.9.
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1.0f - 60.0f / kOverflow, 1e-5f);
}

TEST_F(ScrollView, ADragStopsAtTheLastRowAndAtTheFirst) {
  const Vector2 middle = View().center();
  Drag(middle, 5000.0f);
  EXPECT_NEAR(Offset(), kOverflow, 0.01f) << "no further than the last row";
  EXPECT_TRUE(Inside(Box(kRows - 1), View())) << "the last row in view";
  // A rectangle's y is its bottom edge. The last row ends 800 units below the content's top, and
  // at offset 600 that is 200 below the view's top, its bottom edge.
  EXPECT_NEAR(Box(kRows - 1).y, View().y, 0.01f) << "at the view's bottom edge";
  EXPECT_FALSE(Inside(Box(0), View()));
  Drag(middle, -5000.0f);
  EXPECT_NEAR(Offset(), 0.0f, 0.01f) << "no further than the first row";
  EXPECT_NEAR(Box(0).y + Box(0).height, View().y + View().height, 0.01f);
}

TEST_F(ScrollView, TheWheelMovesTheListANotchAtATimeAndStopsAtItsEnds) {
  const Vector2 middle = View().center();
  Wheel(middle, -1.0f);  // towards the player: down the list
  EXPECT_NEAR(Offset(), scroll_->scrollSensitivity, 0.01f);
  Wheel(middle, -100.0f);
  EXPECT_NEAR(Offset(), kOverflow, 0.01f);
  EXPECT_TRUE(Inside(Box(kRows - 1), View()));
  Wheel(middle, 3.0f);
  // Turning back moves the list at once from 600, so the 100 notches before it left no surplus to
  // unwind.
  EXPECT_NEAR(Offset(), kOverflow - 3.0f * scroll_->scrollSensitivity, 0.01f);
  Wheel(middle, 100.0f);
  EXPECT_NEAR(Offset(), 0.0f, 0.01f);
  // Away from the view the wheel moves nothing.
  Wheel({View().x + View().width + 20.0f, middle.y}, -5.0f);
  // The list is at its top and the turn was downwards, so a wheel event that did reach the view
  // would show here.
  EXPECT_NEAR(Offset(), 0.0f, 0.01f);
  // A turn that is not a number is none.
  engine.input().PointerMove(engine::Input::kMouse, middle);
  engine.input().Scroll({0.0f, std::numeric_limits<float>::quiet_NaN()});
  engine.Step();
  // EXPECT_NEAR fails on NaN, so this would also catch an offset that had itself become NaN.
  EXPECT_NEAR(Offset(), 0.0f, 0.01f);
}

// The release is not where the press was, but the pointer is still on row 1 and the movement is
// too short to start a drag.
TEST_F(ScrollView, ATapOnARowStillClicksIt) {
  const Vector2 at = Box(1).center();
  Press(at);
  MoveTo({at.x + 3.0f, at.y - 3.0f});  // a finger's wobble is no drag
  Release({at.x + 3.0f, at.y - 3.0f});
  EXPECT_EQ(clicks_[1], 1);
  EXPECT_EQ(Offset(), 0.0f);
}

TEST_F(ScrollView, RowsPastTheViewsEdgeTakeNoPointerUntilTheyAreScrolledIn) {
  const int hidden = 10;
  // The centre of row 10 lies 420 units below the list's top, which is 220 below the bottom of the
  // view.
  const Vector2 at = Box(hidden).center();
  ASSERT_FALSE(View().Contains(at)) << "the row starts below the view";
  GameObject* reached = engine::EventSystem::Raycast(engine, at);
  EXPECT_NE(reached, rows_[hidden]) << "a row outside the view is out of reach";
  Press(at);
  Release(at);
  EXPECT_EQ(clicks_[hidden], 0);

  // Seven rows are 280 units, which brings the centre of row 10 to 140 below the view's top. Its
  // box has to be read again afterwards, since `at` still holds the old place.
  Drag(View().center(), 7.0f * kRow * Scale());
  ASSERT_TRUE(View().Contains(Box(hidden).center()));
  EXPECT_EQ(engine::EventSystem::Raycast(engine, Box(hidden).center()), rows_[hidden]);
  Press(Box(hidden).center());
  Release(Box(hidden).center());
  EXPECT_EQ(clicks_[hidden], 1);
}

TEST_F(ScrollView, AListThatFitsStaysPut) {
  // Content of 180 units in a view of 200 leaves a negative overflow of -20, and the offset must
  // stay 0 instead of following it.
  content_->height = kViewHeight - 20.0f;
  scroll_->Refresh();
  Drag(Box(0).center(), 150.0f);
  EXPECT_EQ(Offset(), 0.0f);
  Wheel(View().center(), -4.0f);
  EXPECT_EQ(Offset(), 0.0f);
}

}  // namespace
