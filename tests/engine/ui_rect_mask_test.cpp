// A rectangular clip on an element's children: what lies outside the masked rectangle is neither
// hit by a pointer nor drawn, what lies inside is, and masks nest.

#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/rect_mask.h"
#include "engine/rect_transform.h"
#include "engine/sdl/sdl_text.h"
#include "engine/sdl/sdl_ui_renderer.h"
#include "engine/text.h"
#include "engine/ui_polyline.h"

namespace {

using engine::Color;
using engine::Engine;
using engine::EventSystem;
using engine::GameObject;
using engine::RectMask;
using engine::RectTransform;
using engine::Vector2;

// A window of 200 x 100 units in the middle of the 960 x 560 canvas (x 380..580, y 230..330)
// carrying a mask, with a strip of cells inside it that scrolls like a reel.
struct Masked {
  Engine engine;
  GameObject* canvas = nullptr;
  GameObject* window = nullptr;
  GameObject* strip = nullptr;

  explicit Masked(int w = 960, int h = 560) {
    engine.camera().SetScreenSize(w, h);
    canvas = &engine.activeScene().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    window = &Element("Window", canvas, {0.0f, 0.0f}, {200.0f, 100.0f});
    window->AddComponent<RectMask>();
    strip = &Element("Strip", window, {0.0f, 0.0f}, {200.0f, 100.0f});
  }

  GameObject& Element(const char* name, GameObject* parent, Vector2 at, Vector2 size) {
    GameObject& o = engine.activeScene().CreateObject(name, parent);
    auto& rect = o.AddComponent<RectTransform>(size.x, size.y);
    rect.anchoredPosition = at;
    return o;
  }

  // A cell of 200 x 100 units at `y` from the strip's centre: a button of its own colour.
  GameObject& Cell(const char* name, float y, Color colour) {
    GameObject& cell = Element(name, strip, {0.0f, y}, {200.0f, 100.0f});
    cell.AddComponent<engine::Image>().color = colour;
    cell.AddComponent<engine::Button>();
    return cell;
  }
};

TEST(RectMask, APointerOutsideTheMaskReachesNoChildAndInsideItDoes) {
  Masked m;
  GameObject& shown = m.Cell("Shown", 0.0f, Color::White());
  GameObject& above = m.Cell("Above", 100.0f, Color::White());  // y 330..430: wholly above the window
  // Under the masked window, a button of the screen itself that the hidden cell lies over.
  GameObject& under = m.Element("Under", m.canvas, {0.0f, 150.0f}, {100.0f, 40.0f});
  under.AddComponent<engine::Image>();
  under.AddComponent<engine::Button>();
  under.SetSiblingIndex(0);
  m.engine.Step();

  EXPECT_EQ(EventSystem::Raycast(m.engine, {480.0f, 280.0f}), &shown);
  // Over the hidden cell, outside the window: the screen's own button below it takes the pointer.
  EXPECT_EQ(EventSystem::Raycast(m.engine, {480.0f, 430.0f}), &under);
  EXPECT_EQ(EventSystem::Raycast(m.engine, {480.0f, 400.0f}), nullptr);
  EXPECT_FALSE(RectMask::Reaches(above, {480.0f, 400.0f}));
  EXPECT_TRUE(RectMask::Reaches(above, {480.0f, 300.0f}));
  // The window itself is not clipped by its own mask.
  EXPECT_FALSE(RectMask::ClipOf(*m.window).has_value());
  EXPECT_EQ(RectMask::ShownPart(*m.window), RectMask::Shown::Whole);
}

TEST(RectMask, ShownPartFollowsTheScrollAndNestedMasksIntersect) {
  Masked m;
  GameObject& a = m.Cell("A", 0.0f, Color::White());
  GameObject& b = m.Cell("B", 100.0f, Color::White());
  m.engine.Step();
  EXPECT_EQ(RectMask::ShownPart(a), RectMask::Shown::Whole);
  EXPECT_EQ(RectMask::ShownPart(b), RectMask::Shown::None) << "a cell that only touches the edge shows nothing";

  struct Case {
    float scroll;
    RectMask::Shown a, b;
  };
  const Case cases[] = {
      {-1.0f, RectMask::Shown::Part, RectMask::Shown::Part},
      {-50.0f, RectMask::Shown::Part, RectMask::Shown::Part},
      {-100.0f, RectMask::Shown::None, RectMask::Shown::Whole},
      {-150.0f, RectMask::Shown::None, RectMask::Shown::Part},
      {0.0f, RectMask::Shown::Whole, RectMask::Shown::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scroll);
    m.strip->GetComponent<RectTransform>()->anchoredPosition = {0.0f, c.scroll};
    EXPECT_EQ(RectMask::ShownPart(a), c.a);
    EXPECT_EQ(RectMask::ShownPart(b), c.b);
  }

  // A second mask inside the first, over its right half: its children are clipped to both.
  GameObject& inner = m.Element("Inner", m.window, {100.0f, 0.0f}, {200.0f, 100.0f});
  inner.AddComponent<RectMask>();
  GameObject& c = m.Element("C", &inner, {0.0f, 0.0f}, {200.0f, 100.0f});
  const std::optional<engine::Rect> clip = RectMask::ClipOf(c);
  ASSERT_TRUE(clip.has_value());
  EXPECT_FLOAT_EQ(clip->x, 480.0f);
  EXPECT_FLOAT_EQ(clip->width, 100.0f);
  EXPECT_FLOAT_EQ(clip->y, 230.0f);
  EXPECT_FLOAT_EQ(clip->height, 100.0f);
  EXPECT_EQ(RectMask::ShownPart(c), RectMask::Shown::Part);

  // A disabled mask clips nothing.
  m.window->GetComponent<RectMask>()->SetEnabled(false);
  inner.GetComponent<RectMask>()->SetEnabled(false);
  EXPECT_EQ(RectMask::ShownPart(b), RectMask::Shown::Whole);
  EXPECT_FALSE(RectMask::ClipOf(c).has_value());
}

// Drawn into a 96 x 56 memory surface (a tenth of the canvas): no display is needed. The window
// is pixels 38..58 across and 23..33 down.
class RectMaskDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 96, 56, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Color Pixel(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  Masked m{96, 56};
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(RectMaskDrawing, ChildrenAreDrawnOnlyInsideTheMaskedRectangle) {
  m.Cell("Red", 0.0f, Color{1.0f, 0.0f, 0.0f, 1.0f});
  m.Cell("Green", 100.0f, Color{0.0f, 1.0f, 0.0f, 1.0f});  // wholly above the window
  // A sprite cell (a rounded panel without art) reaching past the window's right edge.
  GameObject& wide = m.Element("Wide", m.strip, {150.0f, -30.0f}, {200.0f, 20.0f});
  auto& image = wide.AddComponent<engine::Image>();
  image.sprite = "slot/symbol";
  image.color = Color{0.0f, 0.0f, 1.0f, 1.0f};
  // A line across the whole screen through the window's middle.
  GameObject& holder = m.Element("Line", m.strip, {0.0f, 0.0f}, {200.0f, 100.0f});
  auto& line = holder.AddComponent<engine::UiPolyline>();
  line.color = Color{1.0f, 1.0f, 0.0f, 1.0f};
  line.points = {{-480.0f, 20.0f}, {480.0f, 20.0f}};
  m.engine.Step();
  engine::sdl::SdlText text(renderer, std::nullopt);
  engine::sdl::SdlUiRenderer::Draw(renderer, m.engine, text);

  EXPECT_EQ(Pixel(48, 30).r, 255) << "the cell inside the window";
  EXPECT_EQ(Pixel(48, 18).g, 0) << "the cell above the window is not drawn";
  EXPECT_EQ(Pixel(48, 22).g, 0);
  EXPECT_GT(Pixel(55, 31).b, 100) << "the wide cell inside the window";
  EXPECT_EQ(Pixel(62, 31).b, 0) << "the wide cell past the window's edge";
  EXPECT_EQ(Pixel(50, 26).g, 255) << "the line inside the window";
  EXPECT_EQ(Pixel(20, 26).g, 0) << "the line outside it";
  EXPECT_EQ(Pixel(80, 26).g, 0);

  // The strip scrolled down by a whole cell: the green cell is in, the red one out.
  m.strip->GetComponent<RectTransform>()->anchoredPosition = {0.0f, -100.0f};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  engine::sdl::SdlUiRenderer::Draw(renderer, m.engine, text);
  EXPECT_EQ(Pixel(48, 28).g, 255);
  EXPECT_EQ(Pixel(48, 36).r, 0) << "the red cell below the window";
  EXPECT_EQ(Pixel(48, 28).r, 0);
}

}  // namespace
