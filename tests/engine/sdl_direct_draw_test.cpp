#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/sdl/sdl_direct_draw.h"
#include "engine/sdl/sdl_rle_picture.h"

namespace {

using engine::sdl::SdlDirectDraw;
using engine::sdl::SdlRlePicture;

// A picture with fully transparent, see-through (every alpha level) and opaque runs of odd
// lengths, as the shape cache paints them: ARGB with straight alpha.
SDL_Surface* MakePicture(int w, int h) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!picture) return nullptr;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < w; ++x) {
      const int k = x + y * w;
      Uint8 alpha = 255;
      if ((x + 2 * y) % 11 < 3) {
        alpha = 0;  // holes
      } else if ((x * 3 + y) % 7 < 2) {
        alpha = static_cast<Uint8>(k * 37 % 256);  // see-through runs
      }
      row[x] = SDL_MapRGBA(picture->format, static_cast<Uint8>(k * 11), static_cast<Uint8>(200 - k * 5),
                           static_cast<Uint8>(k * 29 + 3), alpha);
    }
  }
  return picture;
}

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
  // `source` coded for the surface, and set up for SDL's own run-length coded blit to compare with.
  std::shared_ptr<const SdlRlePicture> CodedLikeSdl(SDL_Surface* source) const {
    std::shared_ptr<const SdlRlePicture> picture = SdlRlePicture::Make(source, *direct->format);
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceRLE(source, 1);
    return picture;
  }
  // The pixels whose colours differ between the two surfaces.
  int Differing() const { return Compare().differing; }
  // The largest difference of a colour channel between the two surfaces.
  int MostApart() const { return Compare().most; }
  struct Apart {
    int differing = 0;
    int most = 0;
  };
  Apart Compare() const {
    Apart apart;
    for (int y = 0; y < sdl->h; ++y) {
      for (int x = 0; x < sdl->w; ++x) {
        Uint8 a[3], b[3], alpha = 0;
        const auto at = [&](SDL_Surface* s) { return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x]; };
        SDL_GetRGBA(at(sdl), sdl->format, &a[0], &a[1], &a[2], &alpha);
        SDL_GetRGBA(at(direct), direct->format, &b[0], &b[1], &b[2], &alpha);
        int most = 0;
        for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(a[k] - b[k]));
        if (most > 0) ++apart.differing;
        apart.most = std::max(apart.most, most);
      }
    }
    return apart;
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

TEST_P(DirectDraw, APictureCopyIsSdlsRunLengthCodedBlit) {
  SDL_Surface* source = MakePicture(19, 13);
  ASSERT_NE(source, nullptr);
  const std::shared_ptr<const SdlRlePicture> picture = CodedLikeSdl(source);
  ASSERT_NE(picture, nullptr);
  const SDL_Rect whole{0, 0, direct->w, direct->h};
  // Inside, over each other, and cut at every edge of the surface.
  for (const SDL_Point at : {SDL_Point{5, 4}, SDL_Point{9, 7}, SDL_Point{-6, -3}, SDL_Point{27, 15}, SDL_Point{-12, 16},
                             SDL_Point{30, -9}}) {
    SDL_Rect place{at.x, at.y, source->w, source->h};
    ASSERT_EQ(SDL_BlitSurface(source, nullptr, sdl, &place), 0);
    ASSERT_TRUE(picture->Draw(direct, at.x, at.y, whole));
    EXPECT_EQ(Differing(), 0) << "at " << at.x << "," << at.y;
  }
  SDL_FreeSurface(source);
}

// Long see-through runs (every alpha but none and full, over a ground of every level) are
// blended four pixels at a time where the processor can: the same pixels as SDL's blits, at
// every offset of a run and with the tails of every length.
TEST_P(DirectDraw, LongSeeThroughRunsAreBlendedAsSdlBlendsThem) {
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 33, 11, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(source, nullptr);
  for (int y = 0; y < source->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(source->pixels) + y * source->pitch);
    for (int x = 0; x < source->w; ++x) {
      const int k = x + y * source->w;
      // Runs that end at y + 4 pixels (one hole after each), so every tail length comes up.
      const Uint8 alpha = x % (y + 5) == y + 4 ? 0 : static_cast<Uint8>(1 + k * 23 % 254);
      row[x] = SDL_MapRGBA(source->format, static_cast<Uint8>(k * 41), static_cast<Uint8>(250 - k * 3),
                           static_cast<Uint8>(k * 17 + 9), alpha);
    }
  }
  const bool split = SdlRlePicture::TextureBlendIsSplit(*direct->format);
  const SDL_Rect whole{0, 0, direct->w, direct->h};
  for (const auto blend : {SdlRlePicture::Blend::RunLength, SdlRlePicture::Blend::Texture}) {
    const std::shared_ptr<const SdlRlePicture> picture = SdlRlePicture::Make(source, *direct->format, blend);
    ASSERT_NE(picture, nullptr);
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceRLE(source, blend == SdlRlePicture::Blend::RunLength ? 1 : 0);
    for (const SDL_Point at : {SDL_Point{0, 0}, SDL_Point{3, 5}, SDL_Point{-5, 2}, SDL_Point{7, 14}, SDL_Point{-2, -3}}) {
      SDL_Rect place{at.x, at.y, source->w, source->h};
      ASSERT_EQ(SDL_BlitSurface(source, nullptr, sdl, &place), 0);
      ASSERT_TRUE(picture->Draw(direct, at.x, at.y, whole));
      if (blend == SdlRlePicture::Blend::RunLength || split) {
        EXPECT_EQ(Differing(), 0) << "at " << at.x << "," << at.y;
      } else {
        EXPECT_LE(MostApart(), 2) << "at " << at.x << "," << at.y;
        std::memcpy(direct->pixels, sdl->pixels, static_cast<std::size_t>(sdl->pitch) * sdl->h);
      }
    }
  }
  SDL_FreeSurface(source);
}

// Where SDL blends with its split arithmetic (its MMX code, on x86, for a surface of the
// texture's channel order), exactly; elsewhere within two levels.
TEST_P(DirectDraw, APictureForATextureIsSdlsBlendedBlitOfThatTexture) {
  const bool split = SdlRlePicture::TextureBlendIsSplit(*direct->format);
#if defined(__x86_64__) || defined(__i386__)
  if (GetParam() != SDL_PIXELFORMAT_ABGR8888) {
    EXPECT_TRUE(split);
  }
#endif
  SDL_Surface* source = MakePicture(19, 13);
  ASSERT_NE(source, nullptr);
  const std::shared_ptr<const SdlRlePicture> picture =
      SdlRlePicture::Make(source, *direct->format, SdlRlePicture::Blend::Texture);
  ASSERT_NE(picture, nullptr);
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
  const SDL_Rect whole{0, 0, direct->w, direct->h};
  for (const SDL_Point at : {SDL_Point{5, 4}, SDL_Point{9, 7}, SDL_Point{-6, -3}, SDL_Point{27, 15}}) {
    SDL_Rect place{at.x, at.y, source->w, source->h};
    ASSERT_EQ(SDL_BlitSurface(source, nullptr, sdl, &place), 0);
    ASSERT_TRUE(picture->Draw(direct, at.x, at.y, whole));
    if (split) {
      EXPECT_EQ(Differing(), 0) << "at " << at.x << "," << at.y;
    } else {
      EXPECT_LE(MostApart(), 2) << "at " << at.x << "," << at.y;
      std::memcpy(direct->pixels, sdl->pixels, static_cast<std::size_t>(sdl->pitch) * sdl->h);
    }
  }
  SDL_FreeSurface(source);
}

TEST_P(DirectDraw, APictureCopiedBelowFullAlphaIsSdlsTextureCopyAtThatAlpha) {
  SDL_Surface* source = MakePicture(19, 13);
  ASSERT_NE(source, nullptr);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, source);
  ASSERT_NE(texture, nullptr);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const SDL_Rect whole{0, 0, direct->w, direct->h};
  for (const auto blend : {SdlRlePicture::Blend::RunLength, SdlRlePicture::Blend::Texture}) {
    const std::shared_ptr<const SdlRlePicture> picture = SdlRlePicture::Make(source, *direct->format, blend);
    ASSERT_NE(picture, nullptr);
    for (const Uint8 alpha : {Uint8{1}, Uint8{90}, Uint8{128}, Uint8{235}, Uint8{254}}) {
      const SDL_Point at{static_cast<int>(alpha % 23) - 4, static_cast<int>(alpha % 17) - 3};
      const SDL_Rect place{at.x, at.y, source->w, source->h};
      SDL_SetTextureAlphaMod(texture, alpha);
      SDL_RenderCopy(renderer, texture, nullptr, &place);
      SDL_RenderFlush(renderer);
      ASSERT_TRUE(picture->Draw(direct, at.x, at.y, whole, alpha));
      EXPECT_EQ(Differing(), 0) << "alpha " << int{alpha};
    }
  }
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(source);
}

// Every kind of direct draw, one over another, straddling the bands and the surface's edges,
// drawn by SDL and by SdlDirectDraw with 0 to 5 workers (1 to 6 bands).
TEST_P(DirectDraw, DrawsSharedBetweenWorkersGiveThePixelsOfDrawingOneAfterAnother) {
  SDL_Surface* source = MakePicture(23, 15);
  ASSERT_NE(source, nullptr);
  const std::shared_ptr<const SdlRlePicture> picture = CodedLikeSdl(source);
  ASSERT_NE(picture, nullptr);
  std::vector<std::uint32_t> rows;
  for (int y = 0; y < 30; ++y) rows.push_back(SDL_MapRGB(direct->format, static_cast<Uint8>(y * 8), 90, static_cast<Uint8>(250 - y * 3)));
  const SDL_Rect sea{-2, -4, 36, 30};
  const std::vector<SDL_Rect> light = {{1, 0, 12, 4}, {4, 4, 12, 4}, {7, 8, 12, 4}, {10, 12, 40, 4}, {13, 16, 12, 9}};
  const SDL_Rect veil{6, 3, 40, 14};
  const SDL_Color bright{60, 50, 72, 255}, shade{0, 10, 40, 150};
  const std::vector<SDL_Point> places = {{3, 2}, {12, 9}, {-7, 12}, {25, -5}, {20, 14}};

  auto* pixels = static_cast<Uint32*>(sdl->pixels);
  const std::vector<Uint32> ground(pixels, pixels + sdl->pitch / 4 * sdl->h);
  for (int y = sea.y; y < sea.y + sea.h; ++y) {
    SDL_Rect row{sea.x, y, sea.w, 1};
    SDL_FillRect(sdl, &row, rows[static_cast<std::size_t>(y - sea.y)]);
  }
  for (std::size_t i = 0; i < places.size(); ++i) {
    SDL_Rect place{places[i].x, places[i].y, source->w, source->h};
    SDL_BlitSurface(source, nullptr, sdl, &place);
    if (i == 1) {
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_ADD);
      SDL_SetRenderDrawColor(renderer, bright.r, bright.g, bright.b, bright.a);
      SDL_RenderFillRects(renderer, light.data(), static_cast<int>(light.size()));
      SDL_RenderFlush(renderer);
    }
    if (i == 3) {
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, shade.r, shade.g, shade.b, shade.a);
      SDL_RenderFillRect(renderer, &veil);
      SDL_RenderFlush(renderer);
    }
  }

  // Each draw recorded, and what was recorded so far launched on the workers after the draw
  // numbered `launch` (-1: never), the rest recorded while they draw.
  for (const int workers : {0, 1, 2, 3, 5}) {
    for (const int launch : {-1, 0, 2, 4, 5}) {
      std::memcpy(direct->pixels, ground.data(), ground.size() * sizeof(Uint32));
      SdlDirectDraw draw(direct, workers);
      draw.SetShareAlways(true);  // shared out however little there is
      ASSERT_EQ(draw.workers(), workers);
      ASSERT_TRUE(draw.available());
      ASSERT_EQ(draw.format(), GetParam());
      ASSERT_TRUE(draw.FillRows(sea, rows.data()));
      // Recorded, not drawn, while there are workers; drawn at once without.
      const bool drawn_at_once = static_cast<const Uint32*>(direct->pixels)[5] != ground[5];
      EXPECT_EQ(drawn_at_once, workers == 0);
      if (launch == 0) draw.Launch();
      for (std::size_t i = 0; i < places.size(); ++i) {
        ASSERT_TRUE(draw.Copy(picture, places[i].x, places[i].y));
        if (i == 1) {
          ASSERT_TRUE(draw.AddLight(light.data(), static_cast<int>(light.size()), bright));
        }
        if (i == 3) {
          ASSERT_TRUE(draw.BlendFill(veil, shade));
        }
        if (static_cast<int>(i) + 1 == launch) draw.Launch();
      }
      draw.Flush();
      EXPECT_EQ(Differing(), 0) << workers << " workers, launched after draw " << launch;
    }
  }
  SDL_FreeSurface(source);
}

// A sea's worth of rows starts on the idle workers as soon as it is recorded; pictures and a
// veil recorded meanwhile, some of them launched again while the first batch may still be drawn,
// come out over it as if each were drawn in turn by the caller alone.
TEST(DirectDrawWorkers, DrawsLaunchedWhileRecordingComeOutAsDrawnInTurn) {
  SDL_Surface* source = MakePicture(61, 47);
  ASSERT_NE(source, nullptr);
  constexpr int kW = 640, kH = 360;
  static_assert(kW * kH >= SdlDirectDraw::kLaunchPixels, "the rows alone are enough to launch");
  std::vector<std::uint32_t> rows;
  std::vector<Uint32> pixels[2];
  for (int pass = 0; pass < 2; ++pass) {
    const int workers = pass == 0 ? 0 : 3;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    const std::shared_ptr<const SdlRlePicture> picture = SdlRlePicture::Make(source, *surface->format);
    ASSERT_NE(picture, nullptr);
    rows.clear();
    for (int y = 0; y < kH; ++y) rows.push_back(SDL_MapRGB(surface->format, static_cast<Uint8>(y), 80, static_cast<Uint8>(255 - y / 2)));
    {
      SdlDirectDraw draw(surface, workers);
      for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(draw.FillRows({0, 0, kW, kH}, rows.data()));
        for (int i = 0; i < 120; ++i) {
          ASSERT_TRUE(draw.Copy(picture, (i * 53 + round * 7) % (kW - 20) - 20, (i * 31 + round * 11) % kH - 10));
        }
        ASSERT_TRUE(draw.BlendFill({40 + round * 90, 30, 300, 200}, {10, 20, 90, 120}));
        if (round == 1) draw.Launch();
      }
      draw.Flush();
    }
    const auto* p = static_cast<const Uint32*>(surface->pixels);
    pixels[pass].assign(p, p + surface->pitch / 4 * kH);
    SDL_FreeSurface(surface);
  }
  EXPECT_EQ(pixels[0], pixels[1]);
  SDL_FreeSurface(source);
}

TEST(DirectDrawWorkers, AWindowDrawsWithAFewWorkersAndAPictureForAnotherLayoutIsNotCopied) {
  EXPECT_GE(SdlDirectDraw::DefaultWorkers(), 0);
  EXPECT_LE(SdlDirectDraw::DefaultWorkers(), SdlDirectDraw::kMaxWorkers);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* source = MakePicture(5, 5);
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(source, nullptr);
  SDL_PixelFormat* other = SDL_AllocFormat(SDL_PIXELFORMAT_ABGR8888);
  ASSERT_NE(other, nullptr);
  SdlDirectDraw draw(surface, 2);
  EXPECT_FALSE(draw.Copy(SdlRlePicture::Make(source, *other), 1, 1));
  EXPECT_FALSE(draw.Copy(nullptr, 1, 1));
  // Sixteen bits a pixel is not a layout for the pictures.
  SDL_PixelFormat* narrow = SDL_AllocFormat(SDL_PIXELFORMAT_RGB565);
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(SdlRlePicture::Make(source, *narrow), nullptr);
  SDL_FreeFormat(narrow);
  SDL_FreeFormat(other);
  SDL_FreeSurface(source);
  SDL_FreeSurface(surface);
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
