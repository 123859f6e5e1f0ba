#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/rect_transform.h"

namespace {

using engine::Canvas;
using engine::Engine;
using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

// A 960 x 560 canvas with a panel anchored to the top-right corner (100 x 50, pivot at its own
// top-right, 10 units in from each edge) and a child stretched over the panel with 5-unit insets.
struct Layout {
  Engine engine;
  GameObject* canvas_object = nullptr;
  RectTransform* panel = nullptr;
  RectTransform* inner = nullptr;

  explicit Layout(int screen_w, int screen_h) {
    engine.camera().SetScreenSize(screen_w, screen_h);
    GameObject& root = engine.activeScene().CreateObject("Canvas");
    root.AddComponent<Canvas>();
    canvas_object = &root;
    GameObject& p = engine.activeScene().CreateObject("panel", &root);
    panel = &p.AddComponent<RectTransform>(100.0f, 50.0f);
    panel->SetAnchor({1.0f, 1.0f});
    panel->pivot = {1.0f, 1.0f};
    panel->anchoredPosition = {-10.0f, -10.0f};
    GameObject& i = engine.activeScene().CreateObject("inner", &p);
    inner = &i.AddComponent<RectTransform>();
    inner->Stretch(5.0f, 5.0f, 5.0f, 5.0f);
  }
};

TEST(UiRectTransform, AnchorsPlaceTheSameLayoutOnTheReferenceScreenAtEveryScreenSize) {
  struct Case {
    int w, h;
    float sx, sy;
  };
  for (const Case c : {Case{960, 560, 1.0f, 1.0f}, Case{1920, 1080, 2.0f, 1080.0f / 560.0f}}) {
    SCOPED_TRACE(c.w);
    Layout layout(c.w, c.h);
    ExpectRect(layout.panel->ReferenceRect(), 850.0f, 500.0f, 100.0f, 50.0f);
    ExpectRect(layout.inner->ReferenceRect(), 855.0f, 505.0f, 90.0f, 40.0f);
    ExpectRect(layout.panel->ScreenRect(), 850.0f * c.sx, 500.0f * c.sy, 100.0f * c.sx, 50.0f * c.sy);
    // The panel's top-right corner stays 10 reference units from the screen's corner.
    const Rect screen = layout.panel->ScreenRect();
    EXPECT_NEAR(static_cast<float>(c.w) - screen.max().x, 10.0f * c.sx, 1e-2f);
    EXPECT_TRUE(layout.panel->ContainsScreenPoint({900.0f * c.sx, 520.0f * c.sy}));
    EXPECT_FALSE(layout.panel->ContainsScreenPoint({840.0f * c.sx, 520.0f * c.sy}));
  }
}

TEST(UiRectTransform, StretchedElementsFollowTheirParentAndScalesActAboutThePivot) {
  Layout layout(960, 560);
  layout.panel->gameObject().SetLocalScale({2.0f, 2.0f, 1.0f});
  // The panel doubles about its top-right pivot (950, 550); its child doubles with it.
  ExpectRect(layout.panel->ReferenceRect(), 750.0f, 450.0f, 200.0f, 100.0f);
  ExpectRect(layout.inner->ReferenceRect(), 760.0f, 460.0f, 180.0f, 80.0f);
  EXPECT_NEAR(layout.inner->LayoutSize().x, 90.0f, 1e-3f);

  // A zero scale folds the rectangle to its pivot: no local point can be computed.
  layout.panel->gameObject().SetLocalScale({0.0f, 1.0f, 1.0f});
  Vector2 local{7.0f, 7.0f};
  EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(*layout.panel, {900.0f, 520.0f}, local));
  EXPECT_EQ(local.x, 7.0f);
}

TEST(UiRectTransform, ScreenPointsBecomeLocalPointsRelativeToThePivotInReferenceUnits) {
  Layout layout(1920, 1120);  // twice the reference on both axes
  layout.panel->pivot = {0.5f, 0.5f};
  layout.panel->anchoredPosition = {-60.0f, -35.0f};  // centre at (900, 525)
  Vector2 local;
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*layout.panel, {1800.0f, 1050.0f}, local));
  EXPECT_NEAR(local.x, 0.0f, 1e-3f);
  EXPECT_NEAR(local.y, 0.0f, 1e-3f);
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*layout.panel, {1700.0f, 1000.0f}, local));
  EXPECT_NEAR(local.x, -50.0f, 1e-3f);
  EXPECT_NEAR(local.y, -25.0f, 1e-3f);
}

TEST(UiRectTransform, OutsideACanvasTheRectangleSitsOnTheObjectInWorldUnits) {
  Engine engine;
  GameObject& label = engine.activeScene().CreateObject("label");
  label.SetPosition({1.0f, 2.0f, 0.0f});
  auto& rect = label.AddComponent<RectTransform>(4.0f, 1.0f);
  ExpectRect(rect.ReferenceRect(), -1.0f, 1.5f, 4.0f, 1.0f);
  // The default camera shows 10 world units over 560 pixels, centred on (0, 0).
  const Rect screen = rect.ScreenRect();
  EXPECT_NEAR(screen.width, 4.0f * 56.0f, 1e-2f);
  EXPECT_TRUE(rect.ContainsScreenPoint({480.0f + 56.0f, 280.0f + 112.0f}));
}

TEST(UiRectTransform, TheCanvasScaleFollowsTheScreenAndNeverDividesByZero) {
  Engine engine;
  engine.camera().SetScreenSize(480, 280);
  GameObject& root = engine.activeScene().CreateObject("Canvas");
  auto& canvas = root.AddComponent<Canvas>();
  EXPECT_NEAR(canvas.Scale().x, 0.5f, 1e-6f);
  EXPECT_NEAR(canvas.ScreenToReference({240.0f, 140.0f}).x, 480.0f, 1e-3f);
  canvas.referenceWidth = 0.0f;
  EXPECT_EQ(canvas.Scale().x, 1.0f);
  EXPECT_EQ(Canvas::Of(root), &canvas);
}

}  // namespace

namespace {

// Places every element of a canvas from its parent's place, as a walk down the canvas does.
void ExpectPlacesMatchScreenRects(GameObject& object, const Canvas& canvas, const RectTransform::Placement* parent,
                                  int& checked) {
  const Canvas* own = object.GetComponent<Canvas>();
  const Canvas& in = own ? *own : canvas;
  RectTransform::Placement place;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (rect) {
    place = rect->PlaceIn(in, parent);
    const Rect walked = RectTransform::ScreenRectOf(place, in);
    const Rect direct = rect->ScreenRect();
    SCOPED_TRACE(object.name());
    // The very same arithmetic: equal to the bit.
    EXPECT_EQ(walked.x, direct.x);
    EXPECT_EQ(walked.y, direct.y);
    EXPECT_EQ(walked.width, direct.width);
    EXPECT_EQ(walked.height, direct.height);
    ++checked;
  }
  for (GameObject* child : object.children()) ExpectPlacesMatchScreenRects(*child, in, rect ? &place : nullptr, checked);
}

}  // namespace

TEST(UiRectTransform, PlacesFoundFromTheParentsPlaceAreTheScreenRectangles) {
  Layout layout(1280, 720);
  Engine& engine = layout.engine;
  GameObject& inner = layout.inner->gameObject();
  inner.SetLocalScale({0.7f, 1.3f, 1.0f});
  layout.panel->gameObject().SetLocalScale({1.1f, 0.9f, 1.0f});
  layout.panel->gameObject().SetLocalPosition({3.5f, -2.25f, 0.0f});
  // Deeper: a row with anchors of its own, a plain grouping object (which counts as the whole
  // canvas), an element under it, and a canvas of its own inside the panel.
  GameObject& row = engine.activeScene().CreateObject("row", &inner);
  auto& row_rect = row.AddComponent<RectTransform>(-10.0f, 12.0f);
  row_rect.anchorMin = {0.0f, 0.25f};
  row_rect.anchorMax = {1.0f, 0.75f};
  row_rect.pivot = {0.2f, 0.6f};
  row.SetLocalScale({1.0f, 0.5f, 1.0f});
  GameObject& cell = engine.activeScene().CreateObject("cell", &row);
  cell.AddComponent<RectTransform>(7.0f, 3.0f).anchoredPosition = {1.5f, -0.75f};
  GameObject& group = engine.activeScene().CreateObject("group", &row);
  group.SetLocalScale({2.0f, 2.0f, 1.0f});
  engine.activeScene().CreateObject("grouped", &group).AddComponent<RectTransform>(20.0f, 10.0f).Stretch(1, 2, 3, 4);
  GameObject& nested = engine.activeScene().CreateObject("nested", &layout.panel->gameObject());
  nested.AddComponent<Canvas>();
  nested.AddComponent<RectTransform>(30.0f, 30.0f);
  engine.activeScene().CreateObject("inNested", &nested).AddComponent<RectTransform>(5.0f, 5.0f);
  int checked = 0;
  ExpectPlacesMatchScreenRects(*layout.canvas_object, *layout.canvas_object->GetComponent<Canvas>(), nullptr,
                               checked);
  EXPECT_EQ(checked, 7);
  // Without the parent's place (or with another element's) the place is found by going up.
  const RectTransform::Placement unrelated = layout.panel->PlaceIn(*layout.canvas_object->GetComponent<Canvas>(), nullptr);
  const Rect alone = RectTransform::ScreenRectOf(
      cell.GetComponent<RectTransform>()->PlaceIn(*layout.canvas_object->GetComponent<Canvas>(), &unrelated),
      *layout.canvas_object->GetComponent<Canvas>());
  EXPECT_EQ(alone.x, cell.GetComponent<RectTransform>()->ScreenRect().x);
  EXPECT_EQ(alone.height, cell.GetComponent<RectTransform>()->ScreenRect().height);
}
