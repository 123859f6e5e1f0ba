#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/full_screen_quad.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/sdl/sdl_text.h"
#include "engine/sdl/sdl_ui_renderer.h"
#include "engine/text.h"
#include "engine/ui_polyline.h"

namespace {

using engine::Color;
using engine::Engine;
using engine::GameObject;

// Draws into a 96 x 56 memory surface (a tenth of the reference screen): no display is needed.
class UiSdlRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 96, 56, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    engine.camera().SetScreenSize(96, 56);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  void TearDown() override {
    engine::FullScreenQuad::Forget(engine);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Color Pixel(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // A green line on a full-screen holder of a canvas, its points in the holder's units.
  engine::UiPolyline& GreenPolyline() {
    GameObject& root = engine.activeScene().CreateObject("Slot");
    root.AddComponent<engine::Canvas>();
    GameObject& holder = engine.activeScene().CreateObject("WinLine", &root);
    holder.AddComponent<engine::RectTransform>(960.0f, 560.0f);
    auto& line = holder.AddComponent<engine::UiPolyline>();
    line.color = Color{0.0f, 1.0f, 0.0f, 1.0f};
    return line;
  }
  Engine engine;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(UiSdlRenderer, ImagesFillTheirScreenRectanglesAndTheQuadCoversEverything) {
  GameObject& root = engine.activeScene().CreateObject("GuiGP");
  root.AddComponent<engine::Canvas>();
  GameObject& bar = engine.activeScene().CreateObject("bar", &root);
  auto& rect = bar.AddComponent<engine::RectTransform>(480.0f, 280.0f);
  rect.SetAnchor({0.0f, 0.0f});
  rect.pivot = {0.0f, 0.0f};  // the lower-left quarter of the screen
  auto& image = bar.AddComponent<engine::Image>();
  image.color = Color{1.0f, 0.0f, 0.0f, 1.0f};
  image.SetFillAmount(0.5f);  // the left half of it
  GameObject& label = engine.activeScene().CreateObject("Text", &root);
  label.AddComponent<engine::RectTransform>(100.0f, 20.0f);
  label.AddComponent<engine::Text>().text = "Xin chào";
  engine.Step();

  engine::sdl::SdlText text(renderer, std::nullopt);  // no font: texts are counted, not drawn
  auto stats = engine::sdl::SdlUiRenderer::Draw(renderer, engine, text);
  EXPECT_EQ(stats.images, 1);
  EXPECT_EQ(stats.texts, 1);
  EXPECT_EQ(stats.quads, 0);
  EXPECT_EQ(Pixel(10, 50).r, 255);  // inside the filled part, near the bottom
  EXPECT_EQ(Pixel(35, 50).r, 0);    // the unfilled part
  EXPECT_EQ(Pixel(10, 10).r, 0);    // above the bar

  engine::FullScreenQuad::Draw(engine, Color::White(), 1.0f);
  stats = engine::sdl::SdlUiRenderer::Draw(renderer, engine, text);
  EXPECT_EQ(stats.quads, 1);
  EXPECT_EQ(Pixel(90, 5).g, 255);
}

TEST_F(UiSdlRenderer, APolylineIsDrawnAsJoinedSegmentsInItsColour) {
  engine::UiPolyline& line = GreenPolyline();
  // From the centre 300 units right, then 200 down: pixels (48, 28) to (78, 28) to (78, 48).
  line.points = {{0, 0}, {300, 0}, {300, -200}};
  engine::sdl::SdlText text(renderer, std::nullopt);
  engine::sdl::SdlUiRenderer::Draw(renderer, engine, text);
  EXPECT_EQ(Pixel(60, 28).g, 255);
  EXPECT_EQ(Pixel(78, 40).g, 255);
  EXPECT_EQ(Pixel(60, 40).g, 0);
  // Hidden as the machine hides it: fully transparent, nothing drawn.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  line.color.a = 0.0f;
  engine::sdl::SdlUiRenderer::Draw(renderer, engine, text);
  EXPECT_EQ(Pixel(60, 28).g, 0);
}

TEST_F(UiSdlRenderer, AWidePolylineIsDrawnAsWideAsItSaysWithClosedBends) {
  engine::UiPolyline& line = GreenPolyline();
  line.points = {{-300, 0}, {300, 0}, {300, -200}};
  line.width = 60.0f;  // 6 pixels on this tenth-size screen: rows 25..31 along the first segment
  engine::sdl::SdlText text(renderer, std::nullopt);
  engine::sdl::SdlUiRenderer::Draw(renderer, engine, text);
  for (int y : {26, 28, 30}) EXPECT_EQ(Pixel(40, y).g, 255) << y;
  EXPECT_EQ(Pixel(40, 22).g, 0);
  EXPECT_EQ(Pixel(40, 34).g, 0);
  EXPECT_EQ(Pixel(80, 28).g, 255) << "the bend";
  EXPECT_EQ(Pixel(80, 40).g, 255) << "the second segment";
}

}  // namespace
