// The shipped play screen in windows of other shapes: the 960 x 560 layout stands whole on a
// centred stage at one scale, so every element of the interface stays on the screen, keeps clear
// of the elements it kept clear of, and keeps its place relative to the seats' cannons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rect.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "tests/screens/play_scene_fixture.h"

namespace {

using engine::Rect;
using engine::Vector2;

struct Shape {
  int width;
  int height;
};

bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0.01f && h > 0.01f;
}

bool Inside(const Rect& r, float width, float height) {
  const float slack = 0.01f;
  return r.x >= -slack && r.y >= -slack && r.x + r.width <= width + slack && r.y + r.height <= height + slack;
}

struct Element {
  engine::GameObject* object;
  Rect rect;
};

class WindowShapes : public screentest::PlaySceneFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  // The interface elements that show: active, under a canvas, with an area on the screen.
  std::vector<Element> Shown() {
    std::vector<Element> shown;
    const float w = static_cast<float>(engine.camera().ScreenWidth());
    const float h = static_cast<float>(engine.camera().ScreenHeight());
    engine.activeScene().Walk([&](engine::GameObject& o) {
      if (!o.activeInHierarchy() || !engine::Canvas::Of(o)) return;
      const auto* rect = o.GetComponent<engine::RectTransform>();
      if (!rect) return;
      const Rect r = rect->ScreenRect();
      if (r.width > 0.0f && r.height > 0.0f && Overlap(r, {0.0f, 0.0f, w, h})) shown.push_back({&o, r});
    });
    return shown;
  }
  // The seats' cannon anchors on the screen.
  std::vector<Vector2> Cannons() {
    std::vector<Vector2> at;
    for (const char* seat : {"DownLeft", "DownRight", "TopLeft", "TopRight"}) {
      engine::GameObject* anchor = Object(seat).Find("gunBar/CannonAnchor");
      EXPECT_NE(anchor, nullptr) << seat;
      if (anchor) at.push_back(engine.camera().WorldToScreenPoint(anchor->position()).xy());
    }
    return at;
  }
};

TEST_P(WindowShapes, TheInterfaceStandsOnTheStageWithTheCannonsAndNothingNewOverlaps) {
  Load();
  engine.StepFrames(5);
  const std::vector<Element> before = Shown();
  const std::vector<Vector2> cannonsBefore = Cannons();
  ASSERT_GT(before.size(), 10u);
  ASSERT_EQ(cannonsBefore.size(), 4u);

  const Shape shape = GetParam();
  engine.camera().SetScreenSize(shape.width, shape.height);
  const float s = std::min(shape.width / 960.0f, shape.height / 560.0f);
  const Vector2 offset{(shape.width - 960.0f * s) / 2.0f, (shape.height - 560.0f * s) / 2.0f};
  const std::vector<Vector2> cannons = Cannons();
  ASSERT_EQ(cannons.size(), 4u);
  for (std::size_t i = 0; i < cannons.size(); ++i) {
    // Each cannon on the screen, where the stage puts its place of the 960 x 560 screen.
    EXPECT_NEAR(cannons[i].x, offset.x + cannonsBefore[i].x * s, 0.5f) << "cannon " << i;
    EXPECT_NEAR(cannons[i].y, offset.y + cannonsBefore[i].y * s, 0.5f) << "cannon " << i;
    EXPECT_TRUE(Inside({cannons[i].x, cannons[i].y, 0.0f, 0.0f}, shape.width, shape.height)) << "cannon " << i;
  }

  std::vector<Rect> now;
  for (const Element& e : before) {
    const Rect r = e.object->GetComponent<engine::RectTransform>()->ScreenRect();
    now.push_back(r);
    const std::string name = e.object->name();
    // The same place relative to the cannons (the first one's move) and the same shape.
    const Vector2 fromCannon{(r.x - cannons[0].x) / s, (r.y - cannons[0].y) / s};
    EXPECT_NEAR(fromCannon.x, e.rect.x - cannonsBefore[0].x, 0.5f) << name;
    EXPECT_NEAR(fromCannon.y, e.rect.y - cannonsBefore[0].y, 0.5f) << name;
    EXPECT_NEAR(r.width / s, e.rect.width, 0.5f) << name;
    EXPECT_NEAR(r.height / s, e.rect.height, 0.5f) << name;
    if (Inside(e.rect, 960.0f, 560.0f)) {
      EXPECT_TRUE(Inside(r, shape.width, shape.height)) << name << " leaves the screen";
    }
  }
  for (std::size_t i = 0; i < before.size(); ++i) {
    for (std::size_t j = i + 1; j < before.size(); ++j) {
      if (Overlap(before[i].rect, before[j].rect)) continue;
      EXPECT_FALSE(Overlap(now[i], now[j])) << before[i].object->name() << " and " << before[j].object->name();
    }
  }

}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes,
                         ::testing::Values(Shape{1280, 800}, Shape{800, 600}, Shape{700, 900}, Shape{1920, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(CameraStage, AStageOfTheScreensShapeChangesNothingAndATallScreenShowsMoreSeaAboveAndBelow) {
  engine::Camera camera;
  camera.SetScreenSize(960, 560);
  const engine::Vector3 plain = camera.ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
  camera.SetStage(960, 560);
  const engine::Vector3 staged = camera.ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(plain.x, staged.x);
  EXPECT_EQ(plain.y, staged.y);
  EXPECT_TRUE(camera.StageRect() == (Rect{0.0f, 0.0f, 960.0f, 560.0f}));

  camera.SetScreenSize(700, 900);
  const Rect stage = camera.StageRect();
  EXPECT_FLOAT_EQ(stage.width, 700.0f);
  EXPECT_NEAR(stage.height, 700.0f * 560.0f / 960.0f, 1e-3f);
  EXPECT_NEAR(stage.y, (900.0f - stage.height) / 2.0f, 1e-3f);
  // The stage's edges show the world that a 960 x 560 screen's edges show.
  const engine::Vector3 corner = camera.ScreenToWorldPoint({stage.x, stage.y, 0.0f});
  EXPECT_NEAR(corner.x, plain.x, 1e-4f);
  EXPECT_NEAR(corner.y, plain.y, 1e-4f);
  // A stage below one pixel is none: the screen is the stage again.
  camera.SetStage(0, 560);
  EXPECT_TRUE(camera.StageRect() == (Rect{0.0f, 0.0f, 700.0f, 900.0f}));
}

}  // namespace
