/*
 * Checks how a sprite of the world is kept on an interface element. Field builds both sides, a
 * canvas with a panel and a separate sprite whose SpriteOnElement refers to that panel. Stepping
 * the engine places and sizes the sprite, so the tests step after each change before they read.
 * Results are read back in pixels through the camera, which makes them comparable with the canvas
 * layout.
 */
#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/sprite_on_element.h"
#include "engine/sprite_renderer.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A 400 x 200 panel in the middle of a canvas, and a sprite of the play field kept on it 50 units
// to the right of its middle, 40 x 20 units large; the camera shows 5 world units over half the
// screen's height.
struct Field {
  engine::Engine engine;
  engine::RectTransform* panel = nullptr;
  GameObject* sprite = nullptr;
  engine::SpriteOnElement* place = nullptr;

  Field(int width, int height) {
    engine.camera().SetScreenSize(width, height);
    GameObject& canvas = engine.activeScene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& p = engine.activeScene().CreateObject("panel", &canvas);
    panel = &p.AddComponent<engine::RectTransform>(400.0f, 200.0f);
    sprite = &engine.activeScene().CreateObject("sprite");
    // A depth other than 0 lets a test see that the placing changes x and y alone.
    sprite->SetPosition({0.0f, 0.0f, 3.0f});
    sprite->AddComponent<engine::SpriteRenderer>();
    place = &sprite->AddComponent<engine::SpriteOnElement>();
    place->element = p.ref();
    place->offset = {50.0f, 0.0f};
    place->size = {40.0f, 20.0f};
  }
  Vector3 Screen() const { return engine.camera().WorldToScreenPoint(sprite->position()); }
  // The sprite's size in pixels.
  Vector2 Pixels() const {
    const Vector2 s = sprite->GetComponent<engine::SpriteRenderer>()->size;
    // The screen's height spans twice the orthographic size, so at 560 pixels and a size of 5 one
    // world unit is 560 / 10 = 56 pixels.
    const float perUnit = static_cast<float>(engine.camera().ScreenHeight()) / (2.0f * engine.camera().OrthographicSize());
    return {s.x * perUnit, s.y * perUnit};
  }
};

TEST(SpriteOnElement, TheSpriteStandsOnItsElementAtItsSmallerScaleInAWindowOfAnyShape) {
  struct Case {
    int width, height;
    float scale;  // pixels per panel unit: the smaller of the canvas's two scales
  };
  // Measured against 960 x 560, a 480 x 560 window has scales 0.5 and 1; the smaller wins, so the
  // sprite is 20 x 10 pixels and stands 25 to the right of the middle.
  const Case cases[] = {{960, 560, 1.0f}, {1920, 560, 1.0f}, {960, 1120, 1.0f}, {1920, 1120, 2.0f}, {480, 560, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Field field(c.width, c.height);
    field.engine.Step();
    const Vector3 at = field.Screen();
    EXPECT_NEAR(at.x, 0.5f * static_cast<float>(c.width) + 50.0f * c.scale, 1e-2f);
    EXPECT_NEAR(at.y, 0.5f * static_cast<float>(c.height), 1e-2f);
    EXPECT_FLOAT_EQ(field.sprite->position().z, 3.0f) << "its depth kept";
    EXPECT_NEAR(field.Pixels().x, 40.0f * c.scale, 1e-2f);
    EXPECT_NEAR(field.Pixels().y, 20.0f * c.scale, 1e-2f);
  }
}

TEST(SpriteOnElement, ItFollowsItsElementAndItsScaleAndStaysPutWithoutOne) {
  Field field(960, 560);
  field.panel->anchoredPosition = {100.0f, -60.0f};
  field.panel->gameObject().SetLocalScale({0.5f, 0.5f, 1.0f});
  field.engine.Step();
  // The panel's own scale shrinks the offset too: 50 * 0.5 = 25, which with the middle 480 and the
  // shift 100 makes 605.
  EXPECT_NEAR(field.Screen().x, 480.0f + 100.0f + 25.0f, 1e-2f);
  EXPECT_NEAR(field.Screen().y, 280.0f - 60.0f, 1e-2f);
  EXPECT_NEAR(field.Pixels().x, 20.0f, 1e-2f) << "a panel popping in carries its sprite's size with it";

  const Vector3 before = field.sprite->position();
  field.place->element = {};
  // The panel moves after the reference is cleared, so a sprite still tied to it would fail the
  // comparison.
  field.panel->anchoredPosition = {0.0f, 0.0f};
  field.engine.Step();
  EXPECT_FLOAT_EQ(field.sprite->position().x, before.x);
  EXPECT_FLOAT_EQ(field.sprite->position().y, before.y);
}

}  // namespace
