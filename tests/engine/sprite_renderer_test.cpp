/*
 * Compares the world box a SpriteRenderer reports with boxes worked out by hand for turns,
 * mirrored scales and a parent's transform. No test here steps the engine, so WorldBounds has to
 * answer from the transforms as they stand at the call.
 */
#include "engine/sprite_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vector2;
using engine::Vector3;

constexpr float kEps = 1e-4f;

struct BoundsCase {
  const char* name;
  Vector2 size;
  float degrees;
  Vector3 scale;
  Vector2 expected_size;
};

TEST(SpriteBounds, BoxOfTheTransformedCornersCentredOnTheObject) {
  const float root2 = std::sqrt(2.0f);
  // A turned w x h sprite is |w cos| + |h sin| wide: 2 x 1 at 45 degrees gives 2 / root2 + 1 /
  // root2 = 3 / root2, and the same in height. A negative scale counts by its magnitude, so -2 and
  // 3 on a unit square give 2 x 3.
  const BoundsCase cases[] = {
      {"plain", {2, 1}, 0, {1, 1, 1}, {2, 1}},
      {"turned 45 degrees", {2, 2}, 45, {1, 1, 1}, {2 * root2, 2 * root2}},
      {"turned 90 degrees swaps the sides", {2, 1}, 90, {1, 1, 1}, {1, 2}},
      {"mirrored keeps the box", {2, 1}, 0, {-1, 1, 1}, {2, 1}},
      {"mirrored both ways", {2, 1}, 0, {-1, -1, 1}, {2, 1}},
      {"mirrored and turned 45 degrees", {2, 1}, 45, {-1, 1, 1}, {3 / root2, 3 / root2}},
      {"scaled and mirrored", {1, 1}, 0, {-2, 3, 1}, {2, 3}},
      {"zero scale collapses", {2, 1}, 30, {0, 0, 1}, {0, 0}},
  };
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    GameObject& o = engine.activeScene().CreateObject("fish");
    // Away from the origin, a box centred on the wrong point is caught, also when mirroring or a
    // zero scale is applied.
    o.SetPosition({3.0f, -2.0f, 0.0f});
    o.SetLocalEulerZ(c.degrees);
    o.SetLocalScale(c.scale);
    auto& sr = o.AddComponent<SpriteRenderer>();
    sr.size = c.size;

    const engine::Bounds b = sr.WorldBounds();
    EXPECT_NEAR(b.size().x, c.expected_size.x, kEps);
    EXPECT_NEAR(b.size().y, c.expected_size.y, kEps);
    EXPECT_NEAR(b.center().x, 3.0f, kEps);
    EXPECT_NEAR(b.center().y, -2.0f, kEps);
    EXPECT_NEAR(b.extents().x * 2.0f, b.size().x, kEps);
  }
}

TEST(SpriteBoundsHierarchy, ParentScaleAndRotationReachTheChild) {
  Engine engine;
  GameObject& parent = engine.activeScene().CreateObject("parent");
  parent.SetLocalScale({2.0f, 1.0f, 1.0f});
  parent.SetLocalEulerZ(90.0f);
  parent.SetPosition({1.0f, 1.0f, 0.0f});
  GameObject& child = engine.activeScene().CreateObject("child", &parent);
  child.SetLocalPosition({1.0f, 0.0f, 0.0f});  // 2 units along the parent's turned x: up
  auto& sr = child.AddComponent<SpriteRenderer>();
  sr.size = {1.0f, 1.0f};

  const engine::Bounds b = sr.WorldBounds();
  // The parent's x scale doubles the child's width, and the parent's turn stands it upright.
  EXPECT_NEAR(b.size().x, 1.0f, kEps);
  // The child stands 1 * 2 = 2 units above the parent's (1, 1), so its centre is (1, 3) and a
  // height of 2 spans y from 2 to 4.
  EXPECT_NEAR(b.size().y, 2.0f, kEps);
  EXPECT_NEAR(b.center().x, 1.0f, kEps);
  EXPECT_NEAR(b.center().y, 3.0f, kEps);
  EXPECT_NEAR(b.min.y, 2.0f, kEps);
  EXPECT_NEAR(b.max.y, 4.0f, kEps);
}

TEST(SpriteBoundsHierarchy, ReadableWhileHiddenOrInactive) {
  Engine engine;
  GameObject& o = engine.activeScene().CreateObject("digit");
  o.SetPosition({-1.0f, 0.5f, 0.0f});
  auto& sr = o.AddComponent<SpriteRenderer>();
  sr.sprite = "num/num_3";
  sr.size = {0.5f, 0.75f};
  sr.SetEnabled(false);
  o.SetActive(false);
  // Neither switch empties the box: its left edge is -1 - 0.5 / 2 = -1.25 and its top 0.5 + 0.75 /
  // 2 = 0.875.
  const engine::Bounds b = sr.WorldBounds();
  EXPECT_NEAR(b.min.x, -1.25f, kEps);
  EXPECT_NEAR(b.max.y, 0.875f, kEps);
  EXPECT_EQ(sr.sprite, "num/num_3");
  EXPECT_FALSE(sr.isActiveAndEnabled());
}

}  // namespace
