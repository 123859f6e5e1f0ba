/*
 * Draws pictures, added light, blended fills and fills coloured by row straight into a surface's
 * pixels. The draw calls check the target and pass a Command through Record into recording_.
 * Without workers it is drawn at once; with them commands gather until StartBatch swaps them into
 * flying_ for the workers, or Flush finishes everything before it returns. Shared work is cut into
 * horizontal bands, each replaying the commands in order, so the result does not depend on the
 * number of threads. Flush is needed before the surface is read or drawn on by other means.
 */
#include "engine/sdl/sdl_direct_draw.h"

#include "engine/sdl/sdl_draw_workers.h"
#include "engine/sdl/sdl_rle_picture.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sdl {
namespace {

// The rectangle's part on the surface and within `clip` (when given); empty when none.
SDL_Rect Clip(const SDL_Rect& rect, const SDL_Surface& surface, const SDL_Rect* clip = nullptr) {
  int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  // A negative width counts as 0. A rectangle at x -5 and 20 wide becomes x 0 and 15 wide.
  int x1 = std::min(rect.x + std::max(rect.w, 0), surface.w);
  int y1 = std::min(rect.y + std::max(rect.h, 0), surface.h);
  if (clip) {
    x0 = std::max(x0, clip->x);
    y0 = std::max(y0, clip->y);
    x1 = std::min(x1, clip->x + std::max(clip->w, 0));
    y1 = std::min(y1, clip->y + std::max(clip->h, 0));
  }
  // Rectangles that do not meet would give negative sizes; they are raised to 0, so loops over the
  // result do nothing.
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The per-byte values of a colour for a pixel of `format` (the fourth byte `other`); false for a
// layout these loops do not take.
bool Bytes(const SDL_PixelFormat& format, Uint8 r, Uint8 g, Uint8 b, std::uint8_t out[4], Uint8 other = 0) {
  int channel[3];
  if (!SdlRlePicture::ColourBytes(format, channel)) return false;
  for (int i = 0; i < 4; ++i) out[i] = other;
  // channel[] holds the place of red, green and blue within the pixel's four bytes in memory, so
  // the same loops serve the different byte orders.
  out[channel[0]] = r;
  out[channel[1]] = g;
  out[channel[2]] = b;
  return true;
}

// Four bytes as they lie in memory, as one 32-bit word.
std::uint32_t Pack(const std::uint8_t bytes[4]) {
  std::uint32_t word = 0;
  // Copying the bytes keeps their memory order whatever the machine's endianness, so storing the
  // word puts each colour byte back in its place.
  std::memcpy(&word, bytes, 4);
  return word;
}

// Sets `count` pixels from `p` on to `pixel`, 8 a step where SSE2 is there.
void FillPixels(std::uint32_t* p, int count, std::uint32_t pixel) {
#if defined(__SSE2__)
  const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
  for (; count >= 8; count -= 8, p += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), four);
  }
#endif
  for (; count > 0; --count) *p++ = pixel;
}

// Whether the loops take the surface's layout: 32 bits a pixel, a byte per colour.
bool Takes(const SDL_Surface* surface) {
  std::uint8_t bytes[4];
  return surface && surface->pixels && !SDL_MUSTLOCK(surface) && Bytes(*surface->format, 0, 0, 0, bytes);
}

}  // namespace

int SdlDirectDraw::DefaultWorkers() {
  const int threads = static_cast<int>(std::thread::hardware_concurrency());
  // One thread is left for the caller, which the band counts include as count() + 1.
  // hardware_concurrency may return 0 when it does not know; the clamp turns the resulting -1 into
  // 0.
  return std::clamp(threads - 1, 0, kMaxWorkers);
}

SdlDirectDraw::SdlDirectDraw(SDL_Renderer* renderer, int workers) : renderer_(renderer) {
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) {
    software_ = std::string_view(info.name) == "software";
    window_ = SDL_RenderGetWindow(renderer_);
  }
  SetWorkers(workers);
}

// The surface remains the caller's: the destructor does not free it, and it must outlive the draws
// recorded for it.
SdlDirectDraw::SdlDirectDraw(SDL_Surface* surface, int workers) : own_(surface) { SetWorkers(workers); }

// Waits for the workers, which still read flying_ and write to the surface. Commands that are only
// recorded are not drawn, so a caller who wants them calls Flush first.
SdlDirectDraw::~SdlDirectDraw() { Land(); }

void SdlDirectDraw::Batch::Clear() {
  commands.clear();
  rects.clear();
  rows.clear();
  target = nullptr;
}

bool SdlDirectDraw::available() const {
  if (own_) return Takes(own_);
  // With a render target set, the renderer's draws go to a texture and not to the window's
  // surface, so drawing directly would land in the wrong place.
  return software_ && window_ && !SDL_GetRenderTarget(renderer_);
}

Uint32 SdlDirectDraw::format() const {
  if (!available()) return SDL_PIXELFORMAT_UNKNOWN;
  const SDL_Surface* surface = Surface();
  return Takes(surface) ? surface->format->format : Uint32{SDL_PIXELFORMAT_UNKNOWN};
}

int SdlDirectDraw::workers() const { return workers_ ? workers_->count() : 0; }

void SdlDirectDraw::SetWorkers(int workers) {
  // Everything pending is drawn before the old workers go, since a batch in flight still depends
  // on them.
  Flush();
  workers_.reset();
  if (workers <= 0) return;
  workers_ = std::make_unique<SdlDrawWorkers>(workers);
  // When there are no threads, the null pointer makes Recording() false and each draw is carried
  // out at once.
  if (workers_->count() == 0) workers_.reset();
}

SDL_Surface* SdlDirectDraw::Surface() const {
  return own_ ? own_ : (window_ ? SDL_GetWindowSurface(window_) : nullptr);
}

SDL_Surface* SdlDirectDraw::Target() const {
  if (!available()) return nullptr;
  if (own_) return own_;
  SDL_Surface* surface = Surface();
  if (!Takes(surface)) return nullptr;
  // Draws queued in the renderer are carried out first; otherwise they would land on top of the
  // direct draws that follow them.
  SDL_RenderFlush(renderer_);
  return surface;
}

bool SdlDirectDraw::Recording() const { return workers_ != nullptr; }

// Adds the command and the area it covers on the surface to the recording. For light the area is
// that of the box around its rectangles, so pending_pixels_ is an estimate that steers when to
// start and whether to share, not an exact count.
void SdlDirectDraw::Record(Command command, SDL_Surface* target) {
  const SDL_Rect on = Clip(command.rect, *target);
  pending_pixels_ += static_cast<std::int64_t>(on.w) * on.h;
  recording_.commands.push_back(std::move(command));
  if (!Recording()) {
    Flush();
  } else if ((launch_wanted_ || pending_pixels_ >= kLaunchPixels) && !Busy()) {
    // Reached only while the workers are idle; as long as they draw, commands go on gathering for
    // the next batch.
    StartBatch();
  }
}

// False means nothing was recorded and the caller has to draw the picture another way; a picture
// wholly clipped away or with alpha 0 counts as drawn. The shared pointer in the command keeps the
// picture alive until its batch is cleared.
bool SdlDirectDraw::Copy(std::shared_ptr<const SdlRlePicture> picture, int x, int y, const SDL_Rect* clip,
                         Uint8 alpha) {
  SDL_Surface* target = picture ? Target() : nullptr;
  if (!target || picture->format() != target->format->format) return false;
  Command command;
  command.kind = Kind::Picture;
  command.rect = Clip({x, y, picture->width(), picture->height()}, *target, clip);
  if (command.rect.w <= 0 || command.rect.h <= 0 || alpha == 0) return true;
  // The unclipped corner is kept beside the clipped rect, because Draw needs it to match picture
  // pixels to surface pixels.
  command.at = {x, y};
  command.colour.a = alpha;
  command.picture = std::move(picture);
  Record(std::move(command), target);
  return true;
}

bool SdlDirectDraw::AddLight(const SDL_Rect* rects, int count, SDL_Color light) {
  SDL_Surface* target = Target();
  if (!target || count < 0 || (count > 0 && !rects)) return false;
  Command command;
  command.kind = Kind::Light;
  command.colour = light;
  std::vector<SDL_Rect>& lit = recording_.rects;
  // An index and not a pointer, as the shared list may move in memory when it grows.
  command.first = static_cast<int>(lit.size());
  command.count = count;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int i = 0; i < count; ++i) {
    const SDL_Rect r = Clip(rects[i], *target);
    if (r.w <= 0 || r.h <= 0) continue;
    lit.push_back(r);
    if (lit.size() == static_cast<std::size_t>(command.first) + 1) {
      // The first visible rectangle sets the box; growing it from the zeros above would stretch it
      // to the surface's corner.
      x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    } else {
      x0 = std::min(x0, r.x), y0 = std::min(y0, r.y), x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
    }
  }
  // Only visible rectangles were stored: of three with one off the surface, the count is 2.
  command.count = static_cast<int>(lit.size()) - command.first;
  if (command.count == 0) return true;
  command.rect = {x0, y0, x1 - x0, y1 - y0};
  Record(std::move(command), target);
  return true;
}

bool SdlDirectDraw::BlendFill(const SDL_Rect& rect, SDL_Color colour) {
  SDL_Surface* target = Target();
  if (!target) return false;
  Command command;
  command.kind = Kind::Blend;
  command.rect = rect;
  command.colour = colour;
  Record(std::move(command), target);
  return true;
}

bool SdlDirectDraw::FillRows(const SDL_Rect& rect, const std::uint32_t* rowPixels) {
  SDL_Surface* target = rowPixels ? Target() : nullptr;
  if (!target) return false;
  if (rect.w <= 0 || rect.h <= 0) return true;
  Command command;
  command.kind = Kind::Rows;
  // Left unclipped, since DrawBand finds a row's colour by its distance from rect.y: with rect.y
  // at -3, surface row 0 takes the fourth colour.
  command.rect = rect;
  std::vector<std::uint32_t>& rows = recording_.rows;
  command.first = static_cast<int>(rows.size());
  command.count = rect.h;
  rows.insert(rows.end(), rowPixels, rowPixels + rect.h);
  Record(std::move(command), target);
  return true;
}

void SdlDirectDraw::CutBands(Batch& batch, SDL_Surface* target, int parts) {
  // Bands of about equal work: each row weighs the pixels the draws cover on it.
  row_work_.assign(static_cast<std::size_t>(target->h) + 1, 0);
  auto weigh = [&](const SDL_Rect& rect) {
    const SDL_Rect r = Clip(rect, *target);
    if (r.w <= 0 || r.h <= 0) return;
    // Notes only where a width begins and ends: a rectangle 10 wide on rows 2 to 4 adds 10 at row
    // 2 and takes 10 off at row 5. A rectangle reaching the bottom writes to row h, hence the one
    // extra element.
    row_work_[static_cast<std::size_t>(r.y)] += r.w;
    row_work_[static_cast<std::size_t>(r.y + r.h)] -= r.w;
  };
  for (const Command& c : batch.commands) {
    if (c.kind == Kind::Light) {
      for (int i = 0; i < c.count; ++i) weigh(batch.rects[static_cast<std::size_t>(c.first + i)]);
    } else {
      weigh(c.rect);
    }
  }
  std::int64_t total = 0, width = 0;
  for (int y = 0; y < target->h; ++y) {
    // The running sum turns these changes into the pixels covered on each row.
    width += row_work_[static_cast<std::size_t>(y)];
    row_work_[static_cast<std::size_t>(y)] = width;
    total += width;
  }
  std::vector<int>& edges = batch.bandEdges;
  // Edges that are not reached below stay at the surface's height, so the bands always cover it to
  // the last row.
  edges.assign(static_cast<std::size_t>(parts) + 1, target->h);
  edges[0] = 0;
  std::int64_t done = 0;
  int band = 1;
  for (int y = 0; y < target->h && band < parts; ++y) {
    // A band closes after the row where its share of the work is reached. With four rows of 10 and
    // two parts the total is 40; after the second row 20 * 2 >= 40 * 1, so the edge is 2. One
    // heavy row may close several bands, leaving empty ones that RunBand skips.
    done += row_work_[static_cast<std::size_t>(y)];
    while (band < parts && done * parts >= total * band) edges[static_cast<std::size_t>(band++)] = y + 1;
  }
  batch.target = target;
}

void SdlDirectDraw::Land() {
  if (!in_flight_) return;
  // The wait has to come before the clear, as the workers read flying_ until they finish.
  workers_->Wait();
  in_flight_ = false;
  // The pictures copied are let go of here, on the caller's thread.
  flying_.Clear();
}

bool SdlDirectDraw::Busy() const { return in_flight_ && !workers_->finished(); }

void SdlDirectDraw::Launch() {
  if (Busy()) {
    // Started as soon as the workers are done with what they draw (see Record).
    launch_wanted_ = true;
    return;
  }
  StartBatch();
}

void SdlDirectDraw::StartBatch() {
  launch_wanted_ = false;
  // A small batch stays in recording_, where later draws join it or Flush draws it, unless sharing
  // is always wanted.
  if (recording_.commands.empty() || !workers_ || (!share_always_ && pending_pixels_ < kSerialPixels)) return;
  SDL_Surface* target = Surface();
  if (!Takes(target)) return;
  // The previous batch may be finished but not yet landed; it has to be let go of before flying_
  // is reused. Landing first also keeps the batches in drawing order.
  Land();
  std::swap(flying_, recording_);
  recording_.Clear();
  pending_pixels_ = 0;
  CutBands(flying_, target, (workers_->count() + 1) * kBandsPerThread);
  in_flight_ = true;
  // The workers get the address of flying_ itself, so it must not change before Land. There is one
  // band fewer than there are edges.
  workers_->Start(static_cast<int>(flying_.bandEdges.size()) - 1, &SdlDirectDraw::RunBand, &flying_);
}

void SdlDirectDraw::Flush() {
  // The batch in flight was recorded earlier, so it has to be on the surface before the rest is
  // drawn over it.
  Land();
  launch_wanted_ = false;
  if (recording_.commands.empty()) return;
  SDL_Surface* target = Surface();
  if (Takes(target)) {
    const SDL_Rect all{0, 0, target->w, target->h};
    bool share = false;
    if (workers_ && share_always_) {
      share = true;
    } else if (workers_ && pending_pixels_ >= kSerialPixels) {
      // Each way is tried until it has a figure, then the cheaper one is taken, and now and then
      // the other one again.
      share = shared_cost_ == 0.0 || (alone_cost_ != 0.0 && shared_cost_ < alone_cost_);
      if (alone_cost_ == 0.0 && shared_cost_ != 0.0) share = false;
      if (++large_flushes_ % kTrialEvery == 0) share = !share;
    }
    const auto start = std::chrono::steady_clock::now();
    if (!share) {
      DrawBand(recording_, target, all);
    } else {
      CutBands(recording_, target, (workers_->count() + 1) * kBandsPerThread);
      workers_->Run(static_cast<int>(recording_.bandEdges.size()) - 1, &SdlDirectDraw::RunBand, &recording_);
    }
    // Small flushes are not measured, as they are too short to compare the two ways by.
    if (workers_ && pending_pixels_ >= kSerialPixels) {
      const double took = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
      const double cost = took / static_cast<double>(pending_pixels_);
      double& recent = share ? shared_cost_ : alone_cost_;
      // A moving average: a recent cost of 2 and a new one of 4 give 2.5, so a single slow frame
      // does not settle the choice.
      recent = recent == 0.0 ? cost : 0.75 * recent + 0.25 * cost;
    }
  }
  recording_.Clear();
  pending_pixels_ = 0;
}

// The entry point for a worker. Parts share the batch read-only and write to separate rows, so
// they need no lock between them.
void SdlDirectDraw::RunBand(void* batch, int part) {
  const auto& b = *static_cast<const Batch*>(batch);
  const int top = b.bandEdges[static_cast<std::size_t>(part)];
  const int bottom = b.bandEdges[static_cast<std::size_t>(part) + 1];
  if (bottom > top) DrawBand(b, b.target, {0, top, b.target->w, bottom - top});
}

// Replays the whole batch clipped to one band. The order of commands matters, because blending and
// adding depend on what is already there.
void SdlDirectDraw::DrawBand(const Batch& batch, SDL_Surface* target, const SDL_Rect& band) {
  for (const Command& c : batch.commands) {
    switch (c.kind) {
      case Kind::Picture: {
        const SDL_Rect part = Clip(c.rect, *target, &band);
        if (part.w > 0 && part.h > 0) c.picture->Draw(target, c.at.x, c.at.y, part, c.colour.a);
        break;
      }
      case Kind::Light: AddLight(target, batch.rects.data() + c.first, c.count, c.colour, &band); break;
      case Kind::Blend: BlendFill(target, c.rect, c.colour, &band); break;
      case Kind::Rows: {
        const SDL_Rect r = Clip(c.rect, *target, &band);
        for (int y = r.y; y < r.y + r.h; ++y) {
          // The pitch is in bytes and may exceed the width of the pixels, so the row is found in
          // bytes before the cast.
          auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * target->pitch);
          FillPixels(row + r.x, r.w, batch.rows[static_cast<std::size_t>(c.first + y - c.rect.y)]);
        }
        break;
      }
    }
  }
}

bool SdlDirectDraw::AddLight(SDL_Surface* target, const SDL_Rect* rects, int count, SDL_Color light,
                             const SDL_Rect* clip) {
  std::uint8_t add[4];
  // As SDL adds: the colour times its alpha.
  auto times_alpha = [&](Uint8 c) { return static_cast<Uint8>(unsigned{c} * light.a / 255u); };
  if (!target || SDL_MUSTLOCK(target) || !target->pixels ||
      !Bytes(*target->format, times_alpha(light.r), times_alpha(light.g), times_alpha(light.b), add)) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const SDL_Rect r = Clip(rects[i], *target, clip);
    for (int y = r.y; y < r.y + r.h; ++y) {
      std::uint8_t* p = static_cast<std::uint8_t*>(target->pixels) + y * target->pitch + r.x * 4;
      int n = r.w;
#if defined(__SSE2__)
      const __m128i more = _mm_set1_epi32(static_cast<int>(Pack(add)));
      for (; n >= 4; n -= 4, p += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // The addition stops at 255 and does not wrap, as min does in the loop for the last
        // pixels. The fourth byte adds 0 and keeps its value.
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

bool SdlDirectDraw::BlendFill(SDL_Surface* target, const SDL_Rect& rect, SDL_Color colour, const SDL_Rect* clip) {
  std::uint8_t pre[4];
  // As SDL blends: the colour times its alpha, plus what is there times the rest, each /255
  // rounded down (the alpha byte, where there is one, the same way).
  auto times_alpha = [&](Uint8 c) { return static_cast<Uint8>(unsigned{c} * colour.a / 255u); };
  if (!target || SDL_MUSTLOCK(target) || !target->pixels ||
      !Bytes(*target->format, times_alpha(colour.r), times_alpha(colour.g), times_alpha(colour.b), pre, colour.a)) {
    return false;
  }
  // Example: colour 200 at alpha 128 over 100 gives 100 from the colour and 100 * 127 / 255 = 49
  // from below, so 149.
  const unsigned rest = 255u - colour.a;
  const SDL_Rect r = Clip(rect, *target, clip);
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
      // The largest product is 65025, and the sum then reaches 65025 + 1 + 254 = 65280, which
      // still fits in 16 bits unsigned.
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    for (; n >= 4; n -= 4, p += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i mixed = _mm_packus_epi16(scaled(_mm_unpacklo_epi8(x, zero)), scaled(_mm_unpackhi_epi8(x, zero)));
      // A plain addition cannot wrap here: the colour's part is at most alpha and the scaled part
      // at most 255 - alpha.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_add_epi8(mixed, base));
    }
#endif
    for (; n > 0; --n, p += 4) {
      // The same rounding as the vector loop, so the last pixels of a row match the others.
      for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(pre[k] + unsigned{p[k]} * rest / 255u);
    }
  }
  return true;
}

}  // namespace engine::sdl
