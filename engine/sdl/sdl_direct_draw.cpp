#include "engine/sdl/sdl_direct_draw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sdl {
namespace {

// The byte of a channel within a 32-bit pixel in memory, -1 when the mask is not a whole byte.
int ByteOf(Uint32 mask, Uint8 shift) {
  if (mask != (Uint32{0xff} << shift) || shift % 8 != 0) return -1;
  const int index = shift / 8;
  return SDL_BYTEORDER == SDL_LIL_ENDIAN ? index : 3 - index;
}

// The rectangle's part on the surface; empty when none.
SDL_Rect Clip(const SDL_Rect& rect, const SDL_Surface& surface) {
  const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + std::max(rect.w, 0), surface.w);
  const int y1 = std::min(rect.y + std::max(rect.h, 0), surface.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The per-byte values of a colour for a pixel of `format` (the fourth byte `other`); false for a
// layout these loops do not take.
bool Bytes(const SDL_PixelFormat& format, Uint8 r, Uint8 g, Uint8 b, std::uint8_t out[4], Uint8 other = 0) {
  if (format.BytesPerPixel != 4) return false;
  const int ir = ByteOf(format.Rmask, format.Rshift), ig = ByteOf(format.Gmask, format.Gshift),
            ib = ByteOf(format.Bmask, format.Bshift);
  if (ir < 0 || ig < 0 || ib < 0 || ir == ig || ig == ib || ir == ib) return false;
  for (int i = 0; i < 4; ++i) out[i] = other;
  out[ir] = r;
  out[ig] = g;
  out[ib] = b;
  return true;
}

// Four bytes as they lie in memory, as one 32-bit word.
std::uint32_t Pack(const std::uint8_t bytes[4]) {
  std::uint32_t word = 0;
  std::memcpy(&word, bytes, 4);
  return word;
}

}  // namespace

SdlDirectDraw::SdlDirectDraw(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) {
    software_ = std::string_view(info.name) == "software";
    window_ = SDL_RenderGetWindow(renderer_);
  }
}

bool SdlDirectDraw::available() const { return software_ && window_ && !SDL_GetRenderTarget(renderer_); }

SDL_Surface* SdlDirectDraw::Target() const {
  if (!available()) return nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return nullptr;
  SDL_RenderFlush(renderer_);
  return surface;
}

bool SdlDirectDraw::Blit(SDL_Surface* picture, int x, int y) {
  SDL_Surface* target = picture ? Target() : nullptr;
  if (!target) return false;
  SDL_Rect dst{x, y, picture->w, picture->h};
  return SDL_BlitSurface(picture, nullptr, target, &dst) == 0;
}

bool SdlDirectDraw::AddLight(const SDL_Rect* rects, int count, SDL_Color light) {
  SDL_Surface* target = Target();
  return target && AddLight(target, rects, count, light);
}

bool SdlDirectDraw::BlendFill(const SDL_Rect& rect, SDL_Color colour) {
  SDL_Surface* target = Target();
  return target && BlendFill(target, rect, colour);
}

bool SdlDirectDraw::AddLight(SDL_Surface* target, const SDL_Rect* rects, int count, SDL_Color light) {
  std::uint8_t add[4];
  // As SDL adds: the colour times its alpha.
  auto times_alpha = [&](Uint8 c) { return static_cast<Uint8>(unsigned{c} * light.a / 255u); };
  if (!target || SDL_MUSTLOCK(target) || !target->pixels ||
      !Bytes(*target->format, times_alpha(light.r), times_alpha(light.g), times_alpha(light.b), add)) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const SDL_Rect r = Clip(rects[i], *target);
    for (int y = r.y; y < r.y + r.h; ++y) {
      std::uint8_t* p = static_cast<std::uint8_t*>(target->pixels) + y * target->pitch + r.x * 4;
      int n = r.w;
#if defined(__SSE2__)
      const __m128i more = _mm_set1_epi32(static_cast<int>(Pack(add)));
      for (; n >= 4; n -= 4, p += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_adds_epu8(x, more));
      }
#endif
      for (; n > 0; --n, p += 4) {
        for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(std::min(255u, unsigned{p[k]} + add[k]));
      }
    }
  }
  return true;
}

bool SdlDirectDraw::BlendFill(SDL_Surface* target, const SDL_Rect& rect, SDL_Color colour) {
  std::uint8_t pre[4];
  // As SDL blends: the colour times its alpha, plus what is there times the rest, each /255
  // rounded down (the alpha byte, where there is one, the same way).
  auto times_alpha = [&](Uint8 c) { return static_cast<Uint8>(unsigned{c} * colour.a / 255u); };
  if (!target || SDL_MUSTLOCK(target) || !target->pixels ||
      !Bytes(*target->format, times_alpha(colour.r), times_alpha(colour.g), times_alpha(colour.b), pre, colour.a)) {
    return false;
  }
  const unsigned rest = 255u - colour.a;
  const SDL_Rect r = Clip(rect, *target);
  for (int y = r.y; y < r.y + r.h; ++y) {
    std::uint8_t* p = static_cast<std::uint8_t*>(target->pixels) + y * target->pitch + r.x * 4;
    int n = r.w;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i times = _mm_set1_epi16(static_cast<short>(rest));
    const __m128i base = _mm_set1_epi32(static_cast<int>(Pack(pre)));
    // v / 255 rounded down is (v + 1 + (v >> 8)) >> 8 for every v up to 255 * 255.
    auto scaled = [&](__m128i v) {
      v = _mm_mullo_epi16(v, times);
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    for (; n >= 4; n -= 4, p += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i mixed = _mm_packus_epi16(scaled(_mm_unpacklo_epi8(x, zero)), scaled(_mm_unpackhi_epi8(x, zero)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_add_epi8(mixed, base));
    }
#endif
    for (; n > 0; --n, p += 4) {
      for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(pre[k] + unsigned{p[k]} * rest / 255u);
    }
  }
  return true;
}

}  // namespace engine::sdl
