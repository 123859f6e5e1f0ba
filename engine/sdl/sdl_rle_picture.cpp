/*
 * Turns a surface into per-row runs of ready-made pixel words and blits them onto surfaces of one
 * pixel format. Make works out where the target keeps its colour bytes, converts the source to
 * ARGB8888 and scans it once, filling three parallel tables: row starts index the runs, and runs
 * index the pixels. Draw clips, walks the runs of the visible rows and chooses per run between a
 * plain copy, a faded blend and one of two fixed-point blends. TextureBlendIsSplit settles which
 * of those two applies by blending a test row through SDL. The SSE2 helpers and the word loops
 * must give identical results, since one run can pass through both.
 */
#include "engine/sdl/sdl_rle_picture.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sdl {
namespace {

// The byte of a channel within a 32-bit pixel in memory, -1 when the mask is not a whole byte.
int ByteOf(Uint32 mask, Uint8 shift) {
  // A channel the format lacks has mask 0 and fails here as well, so callers get -1 for it.
  if (mask != (Uint32{0xff} << shift) || shift % 8 != 0) return -1;
  const int index = shift / 8;
  // The shift counts from the low end of the word, while the result counts bytes in memory. Red of
  // ARGB8888 has shift 16: byte 2 on a little-endian machine, byte 1 on a big-endian one.
  return SDL_BYTEORDER == SDL_LIL_ENDIAN ? index : 3 - index;
}

#if defined(__SSE2__)
// Four pixels at a time, each 32-bit lane worked exactly as the word loops below work theirs.

// x times a in every 32-bit lane, modulo 2^32, where `a16` holds a (below 2^16) in both halves of
// each lane.
__m128i TimesInLanes(__m128i x, __m128i a16) {
  // SSE2 has no 32-bit low multiply, so the product is built from 16-bit halves. The high part of
  // the lower half's product is moved up and added to the upper half; the upper half's own high
  // part falls off the top, which is the modulo.
  return _mm_add_epi32(_mm_mullo_epi16(x, a16), _mm_slli_epi32(_mm_mulhi_epu16(x, a16), 16));
}

// Each lane's value in both 16-bit halves.
__m128i BothHalves(__m128i v) { return _mm_or_si128(v, _mm_slli_epi32(v, 16)); }

// The alpha byte of each pixel (at bit `shift`) in both halves of its lane.
__m128i AlphaOf(__m128i s, int shift) {
  return BothHalves(_mm_and_si128(_mm_srl_epi32(s, _mm_cvtsi32_si128(shift)), _mm_set1_epi32(0xff)));
}

// SDL's run-length blend: d + (s - d) * alpha / 256 per channel, in two lanes a word.
__m128i BlendFour(__m128i s, __m128i d, int shift, __m128i keep) {
  // Selects bytes 0 and 2 of a pixel, leaving 8 spare bits above each for the product. Bytes 1 and
  // 3 get the same treatment after a shift by 8.
  const __m128i lanes = _mm_set1_epi32(0x00ff00ff);
  const __m128i a = AlphaOf(s, shift);
  const __m128i s0 = _mm_and_si128(s, lanes), d0 = _mm_and_si128(d, lanes);
  const __m128i s1 = _mm_and_si128(_mm_srli_epi32(s, 8), lanes), d1 = _mm_and_si128(_mm_srli_epi32(d, 8), lanes);
  // s0 - d0 may go negative and borrow from the upper channel, but adding d0 cancels that: 256 * d
  // + (s - d) * a equals s * a + d * (256 - a), which lies in 0..65280 and so fits its 16 bits.
  // With s = 10, d = 200, a = 128 the product is -24320, shifted -95, and the result 105.
  const __m128i even = _mm_and_si128(_mm_add_epi32(d0, _mm_srli_epi32(TimesInLanes(_mm_sub_epi32(s0, d0), a), 8)), lanes);
  const __m128i odd = _mm_and_si128(_mm_add_epi32(d1, _mm_srli_epi32(TimesInLanes(_mm_sub_epi32(s1, d1), a), 8)), lanes);
  const __m128i mixed = _mm_or_si128(even, _mm_slli_epi32(odd, 8));
  // The fourth byte was blended along with the colours, but that result is dropped and the
  // destination's own byte put back.
  return _mm_or_si128(_mm_and_si128(mixed, keep), _mm_andnot_si128(keep, d));
}

// SDL's split blend: s * alpha / 256 + d * (255 - alpha) / 256 per channel.
__m128i SplitBlendFour(__m128i s, __m128i d, int shift, __m128i keep) {
  const __m128i lanes = _mm_set1_epi32(0x00ff00ff);
  const __m128i a = AlphaOf(s, shift);
  // Alpha is at most 255 in each half, so one 32-bit subtraction gives 255 - alpha in both without
  // a borrow between them.
  const __m128i rest = _mm_sub_epi32(_mm_set1_epi32(0x00ff00ff), a);
  const __m128i s0 = _mm_and_si128(s, lanes), d0 = _mm_and_si128(d, lanes);
  const __m128i s1 = _mm_and_si128(_mm_srli_epi32(s, 8), lanes), d1 = _mm_and_si128(_mm_srli_epi32(d, 8), lanes);
  // The mask is needed after the shift, because the low bits of the upper channel's product slide
  // into the lower channel's spare byte.
  auto part = [&](__m128i v, __m128i by) { return _mm_and_si128(_mm_srli_epi32(TimesInLanes(v, by), 8), lanes); };
  // Both parts round down separately, so equal colours can darken: 255 over 255 at alpha 128 gives
  // 127 + 126 = 253, where BlendFour gives 255.
  const __m128i even = _mm_add_epi32(part(s0, a), part(d0, rest));
  const __m128i odd = _mm_add_epi32(part(s1, a), part(d1, rest));
  const __m128i mixed = _mm_or_si128(even, _mm_slli_epi32(odd, 8));
  return _mm_or_si128(_mm_and_si128(mixed, keep), _mm_andnot_si128(keep, d));
}
#endif

}  // namespace

bool SdlRlePicture::ColourBytes(const SDL_PixelFormat& format, int bytes[3]) {
  if (format.BytesPerPixel != 4) return false;
  const int ir = ByteOf(format.Rmask, format.Rshift), ig = ByteOf(format.Gmask, format.Gshift),
            ib = ByteOf(format.Bmask, format.Bshift);
  // The three bytes must differ, as Make derives the fourth byte's position from their sum.
  if (ir < 0 || ig < 0 || ib < 0 || ir == ig || ig == ib || ir == ib) return false;
  bytes[0] = ir;
  bytes[1] = ig;
  bytes[2] = ib;
  return true;
}

bool SdlRlePicture::TextureBlendIsSplit(const SDL_PixelFormat& target) {
  int channel[3];
  if (!ColourBytes(target, channel)) return false;
  // A row of every alpha over a ground of many levels, blended by SDL as it copies a texture.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* ground = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, target.format);
  // The pixels are written directly below, so surfaces that need locking are ruled out. Any
  // failure here answers false, which makes Make fall back to the run-length formula.
  bool split = source && ground && !SDL_MUSTLOCK(source) && !SDL_MUSTLOCK(ground);
  if (split) {
    auto* s = static_cast<std::uint32_t*>(source->pixels);
    auto* d = static_cast<std::uint8_t*>(ground->pixels);
    std::uint8_t colour[256][3], under[256][3];
    for (std::uint32_t a = 0; a < 256; ++a) {
      // The multiplications wrap modulo 256, which spreads the levels so that many pairs of source
      // and ground meet across the alphas.
      colour[a][0] = static_cast<std::uint8_t>(a * 7 + 3);
      colour[a][1] = static_cast<std::uint8_t>(255 - a);
      colour[a][2] = 200;
      under[a][0] = static_cast<std::uint8_t>(a * 13 + 90);
      under[a][1] = static_cast<std::uint8_t>(a);
      under[a][2] = 40;
      s[a] = (a << 24) | (std::uint32_t{colour[a][0]} << 16) | (std::uint32_t{colour[a][1]} << 8) | colour[a][2];
      for (int k = 0; k < 3; ++k) d[4 * a + static_cast<std::uint32_t>(channel[k])] = under[a][k];
    }
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    split = SDL_BlitSurface(source, nullptr, ground, nullptr) == 0;
    // Alphas 0 and 255 are not compared, since the picture skips or copies such pixels itself and
    // no blend formula touches them.
    for (std::uint32_t a = 1; split && a < 255; ++a) {
      for (int k = 0; k < 3; ++k) {
        // A single mismatch settles it. At a = 128 the second channel mixes 127 over 128: the
        // split form gives 63 + 63 = 126, the run-length form 127.
        const std::uint32_t want = ((colour[a][k] * a) >> 8) + ((under[a][k] * (255 - a)) >> 8);
        split = split && d[4 * a + static_cast<std::uint32_t>(channel[k])] == want;
      }
    }
  }
  if (source) SDL_FreeSurface(source);
  if (ground) SDL_FreeSurface(ground);
  return split;
}

std::shared_ptr<const SdlRlePicture> SdlRlePicture::Make(SDL_Surface* source, const SDL_PixelFormat& target,
                                                         Blend blend) {
  int channel[3];
  if (!source || !ColourBytes(target, channel)) return nullptr;
  // After the conversion the top byte of each word is alpha, whatever the source format was. The
  // converted copy is freed at the end; the caller's surface is left to the caller.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return nullptr;
  auto picture = std::make_shared<SdlRlePicture>();
  // The test blend runs only when Texture is asked for.
  picture->split_ = blend == Blend::Texture && TextureBlendIsSplit(target);
  picture->width_ = argb->w;
  picture->height_ = argb->h;
  picture->format_ = target.format;
  for (int k = 0; k < 3; ++k) picture->channel_[k] = channel[k];
  // The four byte positions add up to 6, so this is the one the colours leave over: colours at 2,
  // 1 and 0 give 3.
  picture->alpha_byte_ = 6 - channel[0] - channel[1] - channel[2];
  // What an opaque copy leaves in the fourth byte: full alpha where the surface has alpha.
  const std::uint8_t other = target.Amask ? 255 : 0;
  picture->row_start_.reserve(static_cast<std::size_t>(argb->h) + 1);
  for (int y = 0; y < argb->h; ++y) {
    // Pushed for rows without runs too; such a row starts where the next one does, and Draw's loop
    // over it is empty.
    picture->row_start_.push_back(static_cast<int>(picture->runs_.size()));
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * argb->pitch);
    int x = 0;
    while (x < argb->w) {
      const std::uint32_t alpha = row[x] >> 24;
      if (alpha == 0) {
        ++x;
        continue;
      }
      Run run;
      run.x = x;
      run.opaque = alpha == 255;
      run.offset = static_cast<int>(picture->pixels_.size());
      // A run ends at a transparent pixel or where opaque changes to see-through or back. Alphas
      // 0, 255, 255, 128, 0 give an opaque run at x 1 of 2 pixels and a see-through one at x 3 of
      // 1.
      while (x < argb->w && (row[x] >> 24) != 0 && ((row[x] >> 24) == 255) == run.opaque) {
        const std::uint32_t p = row[x];
        std::uint8_t bytes[4] = {other, other, other, other};
        bytes[channel[0]] = static_cast<std::uint8_t>(p >> 16);
        bytes[channel[1]] = static_cast<std::uint8_t>(p >> 8);
        bytes[channel[2]] = static_cast<std::uint8_t>(p);
        // See-through pixels carry their alpha here even if the target has none, because Draw
        // reads it from this byte.
        if (!run.opaque) bytes[picture->alpha_byte_] = static_cast<std::uint8_t>(p >> 24);
        std::uint32_t word = 0;
        std::memcpy(&word, bytes, 4);
        picture->pixels_.push_back(word);
        ++x;
      }
      run.count = x - run.x;
      picture->runs_.push_back(run);
    }
  }
  // The closing entry lets Draw read row + 1 for the last row as well.
  picture->row_start_.push_back(static_cast<int>(picture->runs_.size()));
  picture->runs_.shrink_to_fit();
  picture->pixels_.shrink_to_fit();
  SDL_FreeSurface(argb);
  return picture;
}

std::size_t SdlRlePicture::bytes() const {
  return runs_.size() * sizeof(Run) + row_start_.size() * sizeof(int) + pixels_.size() * sizeof(std::uint32_t);
}

bool SdlRlePicture::Draw(SDL_Surface* target, int x, int y, const SDL_Rect& clip, Uint8 alpha) const {
  if (!target || !target->pixels || SDL_MUSTLOCK(target) || target->format->format != format_) return false;
  // Nothing to draw counts as success, here and for an empty clip; false is kept for surfaces the
  // picture cannot be drawn on.
  if (alpha == 0) return true;
  const int cx0 = std::max({clip.x, 0, x}), cy0 = std::max({clip.y, 0, y});
  const int cx1 = std::min({clip.x + std::max(clip.w, 0), target->w, x + width_});
  const int cy1 = std::min({clip.y + std::max(clip.h, 0), target->h, y + height_});
  if (cx0 >= cx1 || cy0 >= cy1) return true;
  // The columns to draw, in the picture's own coordinates.
  const int from = cx0 - x, to = cx1 - x;
  for (int ty = cy0; ty < cy1; ++ty) {
    const int row = ty - y;
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                 static_cast<std::ptrdiff_t>(ty) * target->pitch);
    for (int i = row_start_[static_cast<std::size_t>(row)]; i < row_start_[static_cast<std::size_t>(row) + 1]; ++i) {
      const Run& run = runs_[static_cast<std::size_t>(i)];
      // Runs are stored from left to right, so the rest of the row lies beyond the clip too.
      if (run.x >= to) break;
      // A run at x 10 of 20 pixels, with columns 15 to 25 visible, is cut to 15..25 and its source
      // pointer moves on by 5.
      const int a = std::max(run.x, from), b = std::min(run.x + run.count, to);
      if (a >= b) continue;
      const std::uint32_t* in = pixels_.data() + run.offset + (a - run.x);
      if (alpha < 255) {
        auto* o = reinterpret_cast<std::uint8_t*>(out + (x + a));
        const auto* p = reinterpret_cast<const std::uint8_t*>(in);
        for (int k = 0; k < b - a; ++k, o += 4, p += 4) {
          // Opaque runs use 255 outright, as their fourth byte is 0 when the target has no alpha.
          // A pixel alpha of 100 drawn at 128 gives 12800 / 255 = 50.
          const unsigned mixed = (run.opaque ? 255u : unsigned{p[alpha_byte_]}) * alpha / 255u;
          if (mixed == 0) continue;
          for (const int c : channel_) o[c] = static_cast<std::uint8_t>(p[c] * mixed / 255u + (255u - mixed) * o[c] / 255u);
        }
        continue;
      }
      if (run.opaque) {
        std::memcpy(out + (x + a), in, static_cast<std::size_t>(b - a) * sizeof(std::uint32_t));
        continue;
      }
      // Two channels at a time, each in a 16-bit lane of a word: the products stay within their
      // lane and the rounding down is the lane's own, so this is the per-channel formula.
      const int shift = 8 * alpha_byte_;
      const std::uint32_t keep = ~(std::uint32_t{0xff} << shift);
      constexpr std::uint32_t kLanes = 0x00ff00ffu;
      // Shared by the loops below: the vector loop stops with at most three pixels left, and a
      // word loop continues from the same k.
      int k = 0;
#if defined(__SSE2__)
      const __m128i keep4 = _mm_set1_epi32(static_cast<int>(keep));
      for (; k + 4 <= b - a; k += 4) {
        // Runs and clips start at any pixel, so the loads and the store are the unaligned kind.
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
        auto* o = reinterpret_cast<__m128i*>(out + (x + a + k));
        const __m128i d = _mm_loadu_si128(o);
        _mm_storeu_si128(o, split_ ? SplitBlendFour(s, d, shift, keep4) : BlendFour(s, d, shift, keep4));
      }
#endif
      if (split_) {
        // Each part stays below 256 in its lane, and so does their sum.
        for (; k < b - a; ++k) {
          std::uint32_t s = 0, d = 0;
          std::memcpy(&s, in + k, 4);
          std::memcpy(&d, out + (x + a + k), 4);
          // This alpha is the pixel's own and hides the parameter, which is 255 on this path.
          const std::uint32_t alpha = (s >> shift) & 0xffu, rest = 255u - alpha;
          const std::uint32_t s0 = s & kLanes, d0 = d & kLanes;
          const std::uint32_t s1 = (s >> 8) & kLanes, d1 = (d >> 8) & kLanes;
          const std::uint32_t even = (((s0 * alpha) >> 8) & kLanes) + (((d0 * rest) >> 8) & kLanes);
          const std::uint32_t odd = (((s1 * alpha) >> 8) & kLanes) + (((d1 * rest) >> 8) & kLanes);
          const std::uint32_t mixed = ((even | (odd << 8)) & keep) | (d & ~keep);
          std::memcpy(out + (x + a + k), &mixed, 4);
        }
        continue;
      }
      for (; k < b - a; ++k) {
        std::uint32_t s = 0, d = 0;
        std::memcpy(&s, in + k, 4);
        std::memcpy(&d, out + (x + a + k), 4);
        const std::uint32_t alpha = (s >> shift) & 0xffu;
        const std::uint32_t s0 = s & kLanes, d0 = d & kLanes;
        const std::uint32_t s1 = (s >> 8) & kLanes, d1 = (d >> 8) & kLanes;
        // The unsigned subtraction wraps when a source channel is below the destination's; adding
        // d0 before the mask brings the result back into range, as in BlendFour.
        const std::uint32_t even = (d0 + (((s0 - d0) * alpha) >> 8)) & kLanes;
        const std::uint32_t odd = (d1 + (((s1 - d1) * alpha) >> 8)) & kLanes;
        const std::uint32_t mixed = ((even | (odd << 8)) & keep) | (d & ~keep);
        std::memcpy(out + (x + a + k), &mixed, 4);
      }
    }
  }
  return true;
}

}  // namespace engine::sdl
