#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/sdl/sdl_shape_cache.h"
#include "engine/sdl/sdl_shapes.h"

namespace {

using engine::Vector2;
using engine::sdl::SdlShapeCache;
using engine::sdl::SdlShapes;

constexpr SDL_Color kGround{16, 72, 120, 255};

// Two memory surfaces of the same size, each with a software renderer: one draws the shapes
// directly, the other through the cache. No display is needed.
class ShapeCache : public ::testing::Test {
 protected:
  struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
  };
  void SetUp() override {
    for (Canvas* c : {&direct, &cached}) {
      c->surface = SDL_CreateRGBSurfaceWithFormat(0, 120, 90, 32, SDL_PIXELFORMAT_ARGB8888);
      ASSERT_NE(c->surface, nullptr);
      c->renderer = SDL_CreateSoftwareRenderer(c->surface);
      ASSERT_NE(c->renderer, nullptr);
      SDL_SetRenderDrawColor(c->renderer, kGround.r, kGround.g, kGround.b, 255);
      SDL_RenderClear(c->renderer);
    }
  }
  void TearDown() override {
    for (Canvas* c : {&direct, &cached}) {
      SDL_DestroyRenderer(c->renderer);
      SDL_FreeSurface(c->surface);
    }
  }
  static SDL_Color Pixel(const Canvas& c, int x, int y) {
    const auto* row = static_cast<const Uint8*>(c.surface->pixels) + y * c.surface->pitch;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], c.surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
  }
  // The pixels whose colours differ by more than `by` in a channel between the two surfaces.
  int Differing(int by) const {
    int count = 0;
    for (int y = 0; y < direct.surface->h; ++y) {
      for (int x = 0; x < direct.surface->w; ++x) {
        const SDL_Color a = Pixel(direct, x, y), b = Pixel(cached, x, y);
        if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > by) ++count;
      }
    }
    return count;
  }
  Canvas direct;
  Canvas cached;
};

// A small fish-like figure in its own pixels, shifted by (dx, dy).
void Figure(SdlShapes& shapes, float dx, float dy, Uint8 alpha) {
  shapes.Ellipse({dx + 30.0f, dy + 20.0f}, 22.0f, 14.0f, {230, 120, 40, alpha}, 20);
  shapes.Triangle({dx + 12.0f, dy + 20.0f}, {dx + 0.5f, dy + 6.0f}, {dx + 0.5f, dy + 34.0f}, {200, 90, 30, alpha});
}

TEST_F(ShapeCache, APictureCopiedOnWholePixelsLooksLikeItsShapesDrawnThere) {
  {
    SdlShapes shapes(direct.renderer);
    Figure(shapes, 17.0f, 23.0f, 255);
    shapes.RoundedRect({60.0f, 50.0f, 50.0f, 30.0f}, 8.0f, {72, 168, 232, 255}, {28, 96, 176, 255},
                       {206, 234, 255, 255}, 2.0f);
    shapes.Flush();
  }
  SdlShapeCache cache(cached.renderer);
  SdlShapes batch(cached.renderer);
  ASSERT_TRUE(cache.Draw(batch, {1}, 60, 42, [](SdlShapes& s) { Figure(s, 0.0f, 0.0f, 255); }, 17, 23, 255));
  cache.RoundedRect(batch, {60.0f, 50.0f, 50.0f, 30.0f}, 8.0f, {72, 168, 232, 255}, {28, 96, 176, 255},
                    {206, 234, 255, 255}, 2.0f);
  batch.Flush();
  // At most a few pixels of the edges fall the other way.
  EXPECT_LE(Differing(2), 4);
  EXPECT_EQ(cache.drawn(), 2);
  // The ground shows round the figure: the picture's transparent pixels are not copied.
  const SDL_Color corner = Pixel(cached, 18, 24);
  EXPECT_EQ(corner.r, kGround.r);
  EXPECT_EQ(corner.b, kGround.b);
}

TEST_F(ShapeCache, ASeeThroughPictureIsBlendedOnceOverWhatLiesBelow) {
  {
    SdlShapes shapes(direct.renderer);
    Figure(shapes, 10.0f, 10.0f, 128);
    shapes.Flush();
  }
  SdlShapeCache cache(cached.renderer);
  SdlShapes batch(cached.renderer);
  // The figure's parts overlap: drawn directly, the overlap is blended twice, from the picture once.
  ASSERT_TRUE(cache.Draw(batch, {2}, 60, 42, [](SdlShapes& s) { Figure(s, 0.0f, 0.0f, 128); }, 10, 10, 255));
  const SDL_Color body = Pixel(cached, 40, 30);
  EXPECT_NEAR(body.r, (230 + kGround.r) / 2, 2);
  EXPECT_NEAR(body.b, (40 + kGround.b) / 2, 2);
  const SDL_Color overlap = Pixel(cached, 19, 30);
  EXPECT_NEAR(overlap.r, (200 + kGround.r) / 2, 2);
  EXPECT_NEAR(overlap.b, (30 + kGround.b) / 2, 2);
  // At a lower alpha the whole picture fades.
  ASSERT_TRUE(cache.Draw(batch, {3}, 60, 42, [](SdlShapes& s) { Figure(s, 0.0f, 0.0f, 255); }, 50, 40, 64));
  const SDL_Color faded = Pixel(cached, 80, 60);
  EXPECT_NEAR(faded.r, kGround.r + (230 - kGround.r) / 4, 3);
}

TEST_F(ShapeCache, EachPictureIsDrawnOnceAndTheCacheKeepsToItsBudget) {
  SdlShapeCache cache(cached.renderer);
  SdlShapes batch(cached.renderer);
  int painted = 0;
  auto paint = [&](SdlShapes& s) {
    ++painted;
    Figure(s, 0.0f, 0.0f, 255);
  };
  for (int frame = 0; frame < 5; ++frame) {
    ASSERT_TRUE(cache.Draw(batch, {7, 1}, 60, 42, paint, 0, 0, 255));
    ASSERT_TRUE(cache.Draw(batch, {7, 2}, 60, 42, paint, 40, 30, 255));
  }
  EXPECT_EQ(painted, 2);
  EXPECT_EQ(cache.size(), 2u);
  // Big pictures push the oldest out; the figure used last stays.
  for (std::uint32_t i = 0; i < 40; ++i) {
    ASSERT_TRUE(cache.Draw(batch, {8, i}, 400, 400, [](SdlShapes&) {}, 0, 0, 255));
    ASSERT_TRUE(cache.Draw(batch, {7, 2}, 60, 42, paint, 40, 30, 255));
    EXPECT_LE(cache.bytes(), SdlShapeCache::kBudgetBytes);
  }
  EXPECT_EQ(painted, 2);
  ASSERT_TRUE(cache.Draw(batch, {7, 1}, 60, 42, paint, 0, 0, 255));
  EXPECT_EQ(painted, 3);
  // Sizes out of range make no picture: the caller draws the shape itself.
  EXPECT_FALSE(cache.Draw(batch, {9}, 0, 10, paint, 0, 0, 255));
  EXPECT_FALSE(cache.Draw(batch, {9}, SdlShapeCache::kMaxSide + 1, 10, paint, 0, 0, 255));
  EXPECT_EQ(painted, 3);
}

// A see-through rounded rectangle that keeps its alphas (a gauge's pale track with a brighter rim,
// a plate) is copied from pictures with the alphas in their pixels, the rim's over the body's, and
// looks as it did when first drawn (as shapes, or as its opaque picture faded); while its alphas
// change (a fade) it is drawn the first way, with no picture per alpha.
TEST_F(ShapeCache, ASeeThroughRoundedRectangleThatKeepsItsAlphasLooksAsWhenFirstDrawn) {
  struct Case {
    const char* name;
    SDL_Color top, bottom, border;
    float borderWidth;
  };
  const Case cases[] = {
      {"a track with a brighter rim", {200, 220, 255, 60}, {200, 220, 255, 60}, {220, 235, 255, 130}, 1.0f},
      {"a plate of one alpha", {90, 140, 220, 235}, {30, 60, 120, 235}, {150, 190, 240, 235}, 1.5f},
      {"a plate of one colour", {90, 140, 220, 120}, {90, 140, 220, 120}, {150, 190, 240, 120}, 2.0f},
      {"a body alone", {240, 80, 60, 100}, {240, 80, 60, 100}, {0, 0, 0, 0}, 0.0f},
  };
  auto ground = [](SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, kGround.r, kGround.g, kGround.b, 255);
    SDL_RenderClear(renderer);
  };
  const SDL_FRect rect{20.0f, 15.0f, 70.0f, 40.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // As it is drawn the first time, by a cache of its own.
    ground(direct.renderer);
    {
      SdlShapeCache first(direct.renderer);
      SdlShapes shapes(direct.renderer);
      first.RoundedRect(shapes, rect, 9.0f, c.top, c.bottom, c.border, c.borderWidth);
      shapes.Flush();
      first.direct().Flush();
      SDL_RenderFlush(direct.renderer);
    }
    // Drawn again with the same alphas, on the same ground.
    SdlShapeCache cache(cached.renderer);
    SdlShapes batch(cached.renderer);
    cache.RoundedRect(batch, rect, 9.0f, c.top, c.bottom, c.border, c.borderWidth);
    batch.Flush();
    ground(cached.renderer);
    batch.ResetCount();
    cache.RoundedRect(batch, rect, 9.0f, c.top, c.bottom, c.border, c.borderWidth);
    batch.Flush();
    cache.direct().Flush();
    SDL_RenderFlush(cached.renderer);
    EXPECT_EQ(batch.triangles(), 0) << "no shapes are filled";
    EXPECT_LE(Differing(2), 2);
    const std::int64_t painted = cache.drawn();
    // A fade: new alphas every time, and no new picture for any of them.
    for (int alpha = 200; alpha > 100; alpha -= 10) {
      SDL_Color top = c.top, bottom = c.bottom, border = c.border;
      top.a = bottom.a = static_cast<Uint8>(alpha);
      border.a = static_cast<Uint8>(c.border.a == c.top.a ? alpha : alpha / 2);
      cache.RoundedRect(batch, rect, 9.0f, top, bottom, border, c.borderWidth);
    }
    batch.Flush();
    EXPECT_LE(cache.drawn(), painted + 1);
  }
}

TEST_F(ShapeCache, GatheredTrianglesAreCopiedFromOnePictureWhereverTheFigureMovesByWholePixels) {
  SdlShapeCache cache(cached.renderer);
  SdlShapes batch(cached.renderer);
  std::vector<SDL_Vertex> taken;
  auto gather = [](SdlShapes& shapes, float dx, float dy) {
    shapes.Line({dx + 10.3f, dy + 10.6f}, {dx + 30.2f, dy + 25.1f}, 4.0f, {255, 255, 255, 255});
    shapes.Ellipse({dx + 20.5f, dy + 14.25f}, 6.0f, 5.0f, {28, 96, 176, 255});
  };
  for (const auto& [dx, dy] : {std::pair{0.0f, 0.0f}, std::pair{41.0f, 3.0f}, std::pair{7.0f, 50.0f}}) {
    SdlShapes shapes(direct.renderer);
    gather(shapes, dx, dy);
    shapes.Flush();
    gather(batch, dx, dy);
    batch.TakePending(taken);
    cache.Triangles(batch, taken);
  }
  batch.Flush();
  EXPECT_EQ(Differing(2), 0);
  EXPECT_EQ(cache.drawn(), 1) << "one picture for the three places";
  // A see-through figure is drawn as it stands.
  batch.Ellipse({60.0f, 60.0f}, 8.0f, 8.0f, {255, 0, 0, 100});
  batch.TakePending(taken);
  cache.Triangles(batch, taken);
  batch.Flush();
  EXPECT_EQ(cache.drawn(), 1);
  EXPECT_NEAR(Pixel(cached, 60, 60).r, kGround.r + (255 - kGround.r) * 100 / 255, 2);
}

}  // namespace
