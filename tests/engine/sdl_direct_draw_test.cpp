#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/sdl/sdl_direct_draw.h"

namespace {

using engine::sdl::SdlDirectDraw;

// The same picture in two memory surfaces of a format: SDL's renderer fills one, the direct
// loops the other, and every pixel must come out the same.
class DirectDraw : public ::testing::TestWithParam<Uint32> {
 protected:
  void SetUp() override {
    for (SDL_Surface** s : {&sdl, &direct}) {
      *s = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, GetParam());
      ASSERT_NE(*s, nullptr);
    }
    // A ground of every level, so the arithmetic is tried at each.
    auto* pixels = static_cast<Uint32*>(sdl->pixels);
    for (int i = 0; i < sdl->w * sdl->h; ++i) {
      pixels[i] = SDL_MapRGBA(sdl->format, static_cast<Uint8>(i * 7), static_cast<Uint8>(255 - i * 3),
                              static_cast<Uint8>(i * 13 + 5), 255);
    }
    std::memcpy(direct->pixels, sdl->pixels, static_cast<std::size_t>(sdl->pitch) * sdl->h);
    renderer = SDL_CreateSoftwareRenderer(sdl);
    ASSERT_NE(renderer, nullptr);
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(sdl);
    SDL_FreeSurface(direct);
  }
  // The pixels whose colours differ between the two surfaces.
  int Differing() const {
    int count = 0;
    for (int y = 0; y < sdl->h; ++y) {
      for (int x = 0; x < sdl->w; ++x) {
        Uint8 a[3], b[3], alpha = 0;
        const auto at = [&](SDL_Surface* s) { return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x]; };
        SDL_GetRGBA(at(sdl), sdl->format, &a[0], &a[1], &a[2], &alpha);
        SDL_GetRGBA(at(direct), direct->format, &b[0], &b[1], &b[2], &alpha);
        if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) ++count;
      }
    }
    return count;
  }
  SDL_Surface* sdl = nullptr;
  SDL_Surface* direct = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_P(DirectDraw, AddedLightIsSdlsAdditiveFill) {
  // Rows of odd widths, one partly off the surface, one bright enough to saturate.
  const std::vector<SDL_Rect> rows = {{3, 2, 17, 4}, {-5, 8, 12, 3}, {30, 18, 20, 9}, {0, 12, 37, 2}};
  for (const SDL_Color light : {SDL_Color{12, 12, 14, 255}, SDL_Color{200, 90, 250, 255}, SDL_Color{60, 60, 60, 128}}) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_ADD);
    SDL_SetRenderDrawColor(renderer, light.r, light.g, light.b, light.a);
    SDL_RenderFillRects(renderer, rows.data(), static_cast<int>(rows.size()));
    SDL_RenderFlush(renderer);
    ASSERT_TRUE(SdlDirectDraw::AddLight(direct, rows.data(), static_cast<int>(rows.size()), light));
    EXPECT_EQ(Differing(), 0) << int{light.r} << "," << int{light.g} << "," << int{light.b} << " at " << int{light.a};
  }
}

TEST_P(DirectDraw, ABlendedFillIsSdlsBlendedFill) {
  for (const SDL_Color colour : {SDL_Color{0, 0, 0, 160}, SDL_Color{250, 128, 3, 1}, SDL_Color{90, 200, 255, 254}}) {
    const SDL_Rect rect{-3, 4, 31, 40};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRect(renderer, &rect);
    SDL_RenderFlush(renderer);
    ASSERT_TRUE(SdlDirectDraw::BlendFill(direct, rect, colour));
    EXPECT_EQ(Differing(), 0) << "alpha " << int{colour.a};
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, DirectDraw,
                         ::testing::Values(Uint32{SDL_PIXELFORMAT_RGB888}, Uint32{SDL_PIXELFORMAT_ARGB8888},
                                           Uint32{SDL_PIXELFORMAT_ABGR8888}));

TEST(DirectDrawElsewhere, OnlySdlsSoftwareRendererOnAWindowDrawsDirectly) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  SdlDirectDraw direct(renderer);  // a software renderer, but on a memory surface, not a window
  EXPECT_FALSE(direct.available());
  const SDL_Rect all{0, 0, 8, 8};
  EXPECT_FALSE(direct.BlendFill(all, {1, 2, 3, 100}));
  EXPECT_FALSE(direct.AddLight(&all, 1, {1, 2, 3, 255}));
  // Sixteen bits a pixel is not for the loops either.
  EXPECT_FALSE(SdlDirectDraw::BlendFill(surface, all, {1, 2, 3, 100}));
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
