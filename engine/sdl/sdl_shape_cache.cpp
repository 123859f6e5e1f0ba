#include "engine/sdl/sdl_shape_cache.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/sdl_shapes.h"

namespace engine::sdl {
namespace {

SDL_Color Opaque(SDL_Color c) {
  c.a = 255;
  return c;
}

}  // namespace

std::size_t SdlShapeCache::KeyHash::operator()(const EntryKey& key) const {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint32_t word : key) {
    h ^= word;
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

SdlShapeCache::SdlShapeCache(SDL_Renderer* renderer, int workers) : renderer_(renderer), direct_(renderer, workers) {}

SdlShapeCache::~SdlShapeCache() {
  direct_.Flush();
  for (auto& [key, entry] : entries_) Free(entry);
}

void SdlShapeCache::Free(Entry& entry) {
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  // A picture still to be copied by the direct draws lives on in them until they are drawn.
  entry = {};
}

bool SdlShapeCache::Draw(SdlShapes& batch, const Key& key, int width, int height, const Painter& paint, int x,
                         int y, Uint8 alpha) {
  return DrawPicture(batch, key, width, height, paint, x, y, alpha, 255);
}

bool SdlShapeCache::DrawPicture(SdlShapes& batch, const Key& key, int width, int height, const Painter& paint, int x,
                                int y, Uint8 alpha, Uint8 pictureAlpha) {
  if (!renderer_ || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  if (alpha == 0) return true;
  const bool direct = direct_.available();
  EntryKey full{};
  std::copy(key.begin(), key.end(), full.begin());
  full.back() = (direct ? 1u : 0u) | (std::uint32_t{pictureAlpha} << 8);
  ++clock_;
  auto it = entries_.find(full);
  if (it == entries_.end()) {
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    MakeRoom(bytes);
    // A failure is kept too, so it is not tried again every frame.
    it = entries_.emplace(full, Paint(width, height, paint, direct, pictureAlpha)).first;
    if (it->second.texture || it->second.picture) ++drawn_;
    bytes_ += it->second.bytes;
  }
  Entry& entry = it->second;
  entry.lastUse = clock_;
  if (!entry.texture && !entry.picture) return false;
  batch.Flush();
  if (entry.picture) return direct_.Copy(entry.picture, x, y, nullptr, alpha);
  direct_.Flush();
  SDL_SetTextureAlphaMod(entry.texture, alpha);
  const SDL_Rect dst{x, y, width, height};
  return SDL_RenderCopy(renderer_, entry.texture, nullptr, &dst) == 0;
}

bool SdlShapeCache::DrawOnce(SdlShapes& batch, int width, int height, const Painter& paint, int x, int y) {
  if (!renderer_ || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !direct_.available()) {
    return false;
  }
  Entry entry = Paint(width, height, paint, true, 255);
  if (!entry.picture) return false;
  ++drawn_once_;
  batch.Flush();
  return direct_.Copy(std::move(entry.picture), x, y);
}

void SdlShapeCache::RoundedRect(SdlShapes& batch, const SDL_FRect& rect, float radius, SDL_Color top,
                                SDL_Color bottom, SDL_Color border, float borderWidth) {
  const bool rim = borderWidth > 0.0f && border.a > 0;
  const float w = std::round(rect.w), h = std::round(rect.h);
  if (top.a != bottom.a || !(w >= 1.0f && h >= 1.0f && w <= kMaxSide && h <= kMaxSide) || !std::isfinite(rect.x) ||
      !std::isfinite(rect.y) || !std::isfinite(radius) || !std::isfinite(borderWidth)) {
    batch.RoundedRect(rect, radius, top, bottom, border, borderWidth);
    return;
  }
  const bool one_alpha = !rim || border.a == top.a;
  auto pack = [](SDL_Color c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b}; };
  auto quarters = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 4096.0f) * 4.0f)); };
  const std::uint32_t size = static_cast<std::uint32_t>(w) | (static_cast<std::uint32_t>(h) << 16);
  const std::uint32_t corners = quarters(radius) | (quarters(rim ? borderWidth : 0.0f) << 16);
  const int x = static_cast<int>(std::lround(rect.x)), y = static_cast<int>(std::lround(rect.y));
  const int iw = static_cast<int>(w), ih = static_cast<int>(h);
  const float width = rim ? borderWidth : 0.0f;
  // The alphas this rectangle had the last time it was drawn: one that keeps them has pictures with
  // the alphas in their pixels; one that fades (new alphas every frame) does not, as a picture
  // per alpha would only be painted, used once and push out pictures still in use.
  const std::uint32_t alphas = std::uint32_t{top.a} | (std::uint32_t{rim ? border.a : Uint8{0}} << 8);
  const bool steady = SameAlphas({0x52525452u, size, corners, pack(top), pack(bottom), pack(border)}, alphas);
  if (!one_alpha) {
    // The rim over the body, as the shapes blend it: the body's picture, then the rim's.
    if (!steady) {
      batch.RoundedRect(rect, radius, top, bottom, border, borderWidth);
      return;
    }
    const SDL_Color clear{0, 0, 0, 0};
    const Key body{0x52524244u,  // the kind: a see-through rounded rectangle's body
                   size, quarters(radius), pack(top), pack(bottom)};
    if (!DrawPicture(batch, body, iw, ih, [&](SdlShapes& shapes) {
          shapes.RoundedRect({0.0f, 0.0f, w, h}, radius, Opaque(top), Opaque(bottom), clear, 0.0f);
        }, x, y, 255, top.a)) {
      batch.RoundedRect(rect, radius, top, bottom, clear, 0.0f);
    }
    const Key ring{0x52525249u,  // the kind: a see-through rounded rectangle's rim
                   size, corners, pack(border)};
    if (!DrawPicture(batch, ring, iw, ih, [&](SdlShapes& shapes) {
          shapes.RoundedRect({0.0f, 0.0f, w, h}, radius, clear, clear, Opaque(border), width);
        }, x, y, 255, border.a)) {
      batch.RoundedRect(rect, radius, clear, clear, border, borderWidth);
    }
    return;
  }
  const Uint8 alpha = top.a;
  if (alpha < 255 && steady) {
    // Its alpha in the picture's pixels, which the direct draws blend as they copy.
    const Key key{0x52525452u,  // the kind: a rounded rectangle
                  size, corners, pack(top), pack(bottom), pack(border)};
    if (DrawPicture(batch, key, iw, ih, [&](SdlShapes& shapes) {
          shapes.RoundedRect({0.0f, 0.0f, w, h}, radius, Opaque(top), Opaque(bottom), Opaque(border), width);
        }, x, y, 255, alpha)) {
      return;
    }
  }
  const Key key{0x52525452u,  // the kind: a rounded rectangle
                size, corners, pack(top), pack(bottom), pack(border)};
  top.a = bottom.a = border.a = 255;
  const bool drawn = Draw(batch, key, iw, ih, [&](SdlShapes& shapes) {
    shapes.RoundedRect({0.0f, 0.0f, w, h}, radius, top, bottom, border, width);
  }, x, y, alpha);
  if (!drawn) {
    top.a = bottom.a = border.a = alpha;
    batch.RoundedRect(rect, radius, top, bottom, border, borderWidth);
  }
}

bool SdlShapeCache::SameAlphas(const Key& key, std::uint32_t alphas) {
  EntryKey full{};
  std::copy(key.begin(), key.end(), full.begin());
  // Bounded: a window that draws ever new rectangles forgets the oldest all at once.
  if (alphas_.size() >= kAlphaRecords) alphas_.clear();
  auto [it, added] = alphas_.try_emplace(full, alphas);
  if (added) return false;
  const bool same = it->second == alphas;
  it->second = alphas;
  return same;
}

void SdlShapeCache::Triangles(SdlShapes& batch, const std::vector<SDL_Vertex>& corners) {
  const std::size_t count = corners.size() - corners.size() % 3;
  auto add_to_batch = [&] {
    for (std::size_t i = 0; i < count; i += 3) {
      const SDL_Vertex* v = &corners[i];
      batch.Triangle({v[0].position.x, v[0].position.y}, v[0].color, {v[1].position.x, v[1].position.y}, v[1].color,
                     {v[2].position.x, v[2].position.y}, v[2].color);
    }
  };
  if (count == 0) return;
  float left = corners[0].position.x, top = corners[0].position.y, right = left, bottom = top;
  bool opaque = true;
  for (std::size_t i = 0; i < count; ++i) {
    const SDL_FPoint p = corners[i].position;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;  // as SdlShapes leaves such a triangle out
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
    opaque = opaque && corners[i].color.a == 255;
  }
  constexpr float kLargest = 1024.0f;
  if (!opaque || right - left > kLargest || bottom - top > kLargest) {
    add_to_batch();
    return;
  }
  // The picture's corner on whole pixels, so the corners keep their fractions and fill the same
  // pixels as they would on the screen.
  const float x0 = std::floor(left) - 1.0f, y0 = std::floor(top) - 1.0f;
  const int width = static_cast<int>(std::ceil(right) - x0) + 2;
  const int height = static_cast<int>(std::ceil(bottom) - y0) + 2;
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](std::uint32_t word) {
    hash ^= word;
    hash *= 1099511628211ull;
  };
  for (std::size_t i = 0; i < count; ++i) {
    // To a 256th of a pixel, so that the same figure moved by whole pixels finds its picture.
    mix(static_cast<std::uint32_t>(std::lround((corners[i].position.x - x0) * 256.0f)));
    mix(static_cast<std::uint32_t>(std::lround((corners[i].position.y - y0) * 256.0f)));
    const SDL_Color c = corners[i].color;
    mix((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
  }
  const Key key{0x54524953u,  // the kind: gathered triangles
                static_cast<std::uint32_t>(width) | (static_cast<std::uint32_t>(height) << 16),
                static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(hash >> 32),
                static_cast<std::uint32_t>(count)};
  const bool drawn = Draw(batch, key, width, height, [&](SdlShapes& shapes) {
    for (std::size_t i = 0; i < count; i += 3) {
      const SDL_Vertex* v = &corners[i];
      shapes.Triangle({v[0].position.x - x0, v[0].position.y - y0}, v[0].color,
                      {v[1].position.x - x0, v[1].position.y - y0}, v[1].color,
                      {v[2].position.x - x0, v[2].position.y - y0}, v[2].color);
    }
  }, static_cast<int>(x0), static_cast<int>(y0), 255);
  if (!drawn) add_to_batch();
}

SdlShapeCache::Entry SdlShapeCache::Paint(int width, int height, const Painter& paint, bool direct, Uint8 alpha) {
  Entry entry;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return entry;
  if (SDL_Renderer* painter = SDL_CreateSoftwareRenderer(surface)) {
    SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(painter, 0, 0, 0, 0);
    SDL_RenderClear(painter);
    {
      SdlShapes shapes(painter);
      shapes.SetReplace(true);
      paint(shapes);
      shapes.Flush();
    }
    SDL_RenderFlush(painter);
    SDL_DestroyRenderer(painter);
    if (alpha < 255 && surface->format->Amask == 0xff000000u) {
      // Painted opaque (see DrawPicture).
      for (int row = 0; row < height; ++row) {
        auto* p = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                   static_cast<std::ptrdiff_t>(row) * surface->pitch);
        for (int col = 0; col < width; ++col) {
          if (p[col] >> 24) p[col] = (p[col] & 0x00ffffffu) | (std::uint32_t{alpha} << 24);
        }
      }
    }
    entry.bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (direct) {
      if (SDL_PixelFormat* format = SDL_AllocFormat(direct_.format())) {
        entry.picture = SdlRlePicture::Make(surface, *format);
        SDL_FreeFormat(format);
      }
      // What the coded picture keeps: its transparent pixels take no room.
      entry.bytes = entry.picture ? entry.picture->bytes() : 0;
      SDL_FreeSurface(surface);
      return entry;
    }
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  }
  if (!entry.texture) entry.bytes = 0;
  SDL_FreeSurface(surface);
  return entry;
}

void SdlShapeCache::MakeRoom(std::size_t wanted) {
  while (!entries_.empty() && bytes_ + wanted > kBudgetBytes) {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    bytes_ -= oldest->second.bytes;
    Free(oldest->second);
    entries_.erase(oldest);
  }
}

}  // namespace engine::sdl
