/*
 * Breaks shapes into coloured triangles, gathers their corners in one list and hands the list to
 * SDL in runs that share a blend mode. Each shape ends in the six-argument Triangle, which drops
 * what cannot be seen, picks the blending and lets Begin flush the pending run when it differs.
 * Triangles are drawn in the order they were added, so code that draws on the same target by other
 * means has to call Flush first.
 */
#include "engine/sdl/sdl_shapes.h"

#include "engine/sdl/sdl_direct_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::sdl {
namespace {

// A NaN `t` counts as 0, since clamp would let it through and rounding it gives no usable number.
// Channels round to the nearest step: 0 and 255 at t = 0.5 give 127.5, kept as 128.
SDL_Color Mix(SDL_Color a, SDL_Color b, float t) {
  t = std::clamp(std::isnan(t) ? 0.0f : t, 0.0f, 1.0f);
  auto m = [t](Uint8 x, Uint8 y) {
    return static_cast<Uint8>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

SdlShapes::SdlShapes(SDL_Renderer* renderer) : renderer_(renderer) { vertices_.reserve(1024); }

void SdlShapes::SetAdditive(bool additive) { additive_ = additive; }

// Replacing wins over adding, and adding over the colour's own alpha. Only the alpha of `a` is
// read, so Triangle passes the lowest of its three corners.
SdlShapes::Blend SdlShapes::BlendFor(SDL_Color a) const {
  if (replace_) return Blend::None;
  if (additive_) return Blend::Add;
  return a.a == 255 ? Blend::None : Blend::Alpha;
}

void SdlShapes::Begin(Blend blend) {
  if (blend != blend_) {
    // The flush has to come before `blend_` changes, because Flush draws the pending corners with
    // whatever `blend_` holds.
    Flush();
    blend_ = blend;
  }
}

void SdlShapes::Push(Vector2 p, SDL_Color c) { vertices_.push_back({{p.x, p.y}, c, {0.0f, 0.0f}}); }

void SdlShapes::Triangle(Vector2 a, Vector2 b, Vector2 c, SDL_Color color) { Triangle(a, color, b, color, c, color); }

void SdlShapes::Triangle(Vector2 a, SDL_Color ca, Vector2 b, SDL_Color cb, Vector2 c, SDL_Color cc) {
  // One NaN or infinite corner drops the triangle whole, so such a number never reaches SDL.
  if (!Finite(a) || !Finite(b) || !Finite(c)) return;
  if (ca.a == 0 && cb.a == 0 && cc.a == 0) return;
  SDL_Color least = ca;
  // A single see-through corner makes the whole triangle blended: alphas 255, 255 and 254 give
  // Blend::Alpha, unless replacing or adding is on.
  least.a = std::min({ca.a, cb.a, cc.a});
  Begin(BlendFor(least));
  Push(a, ca);
  Push(b, cb);
  Push(c, cc);
}

void SdlShapes::Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, SDL_Color color) {
  // The split runs along a-c, so a shape bent inwards at b or d would be filled outside its
  // outline.
  Triangle(a, b, c, color);
  Triangle(a, c, d, color);
}

void SdlShapes::Rect(const SDL_FRect& r, SDL_Color color) {
  Quad({r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}, color);
}

void SdlShapes::VerticalGradient(const SDL_FRect& r, SDL_Color top, SDL_Color bottom) {
  const Vector2 a{r.x, r.y}, b{r.x + r.w, r.y}, c{r.x + r.w, r.y + r.h}, d{r.x, r.y + r.h};
  Triangle(a, top, b, top, c, bottom);
  Triangle(a, top, c, bottom, d, bottom);
}

void SdlShapes::Ellipse(Vector2 centre, float rx, float ry, SDL_Color color, int segments) {
  // Slices across the ellipse rather than a fan from its centre: the software renderer visits
  // every pixel of a triangle's bounding box, and thin slices waste none of it.
  const int half = std::clamp(segments / 2, 2, 32);
  // Both edges start at the right end (angle 0) and walk to the left end (angle pi). With 16
  // segments there are 8 slices of 22.5 degrees, the first and last narrowing to a point.
  Vector2 top{centre.x + rx, centre.y};
  Vector2 bottom = top;
  for (int i = 1; i <= half; ++i) {
    const float a = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(half);
    const Vector2 next_top{centre.x + rx * std::cos(a), centre.y - ry * std::sin(a)};
    const Vector2 next_bottom{centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)};
    Quad(top, next_top, next_bottom, bottom, color);
    top = next_top;
    bottom = next_bottom;
  }
}

void SdlShapes::Arc(Vector2 centre, float inner, float outer, float from, float to, SDL_Color color, int segments) {
  segments = std::clamp(segments, 1, 64);
  auto at = [&](float r, float a) { return Vector2{centre.x + r * std::cos(a), centre.y + r * std::sin(a)}; };
  for (int i = 0; i < segments; ++i) {
    const float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
    // The end angle uses the same formula as the next step's start, so neighbouring pieces share
    // their corners exactly and leave no seam.
    const float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(segments);
    Quad(at(inner, a0), at(outer, a0), at(outer, a1), at(inner, a1), color);
  }
}

void SdlShapes::Line(Vector2 a, Vector2 b, float width, SDL_Color color) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::hypot(dx, dy);
  // Written as a negated test so that a NaN length is turned away too, along with the zero length
  // that would divide by zero below.
  if (!(length > 0.0f)) return;
  const float nx = -dy / length * 0.5f * width, ny = dx / length * 0.5f * width;
  // Half the width is added past each end: a line from (0, 0) to (10, 0) of width 2 covers x from
  // -1 to 11 and y from -1 to 1.
  const float ex = dx / length * 0.5f * width, ey = dy / length * 0.5f * width;
  Quad({a.x - ex + nx, a.y - ey + ny}, {b.x + ex + nx, b.y + ey + ny}, {b.x + ex - nx, b.y + ey - ny},
       {a.x - ex - nx, a.y - ey - ny}, color);
}

void SdlShapes::RoundedRect(const SDL_FRect& r, float radius, SDL_Color top, SDL_Color bottom, SDL_Color border,
                            float borderWidth) {
  if (!(r.w > 0.0f) || !(r.h > 0.0f)) return;
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(r.w, r.h));
  constexpr int kCornerSteps = 4;
  // Horizontal bands from the top down: the corners' arcs give the bands' ends. Bands waste no
  // pixel of their bounding boxes on the software renderer, as a fan from the middle would.
  std::vector<std::pair<float, float>> levels;  // (y, inset of both ends)
  const float half_pi = 0.5f * std::numbers::pi_v<float>;
  // For a rectangle at y = 0, 100 high with radius 10, these levels run from (0, inset 10) to (10,
  // inset 0), and the next loop's from (90, inset 0) to (100, inset 10).
  for (int i = 0; i <= kCornerSteps; ++i) {
    const float a = half_pi * static_cast<float>(i) / kCornerSteps;  // 0 at the top edge
    levels.push_back({r.y + radius - radius * std::cos(a), radius - radius * std::sin(a)});
  }
  for (int i = 0; i <= kCornerSteps; ++i) {
    const float a = half_pi * static_cast<float>(i) / kCornerSteps;
    levels.push_back({r.y + r.h - radius + radius * std::sin(a), radius - radius * std::cos(a)});
  }
  auto shade = [&](float y) { return Mix(top, bottom, (y - r.y) / r.h); };
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
    const auto [y0, in0] = levels[i];
    const auto [y1, in1] = levels[i + 1];
    // Levels coincide when the radius is 0 or half the height; those empty bands are skipped, so a
    // radius of 0 leaves one band.
    if (y1 <= y0) continue;
    const SDL_Color c0 = shade(y0), c1 = shade(y1);
    const Vector2 a{r.x + in0, y0}, b{r.x + r.w - in0, y0}, c{r.x + r.w - in1, y1}, d{r.x + in1, y1};
    Triangle(a, c0, b, c0, c, c1);
    Triangle(a, c0, c, c1, d, c1);
  }
  if (borderWidth <= 0.0f || border.a == 0) return;
  // The rim: the outline's points, each joined to the same point moved inwards.
  std::vector<Vector2> ring;
  // Down the right side, then up the left one, so the points go once round the outline.
  for (const auto& [y, inset] : levels) ring.push_back({r.x + r.w - inset, y});
  for (auto it = levels.rbegin(); it != levels.rend(); ++it) ring.push_back({r.x + it->second, it->first});
  const Vector2 middle{r.x + 0.5f * r.w, r.y + 0.5f * r.h};
  auto inset = [&](Vector2 v) {
    // Towards the middle, along the axis the point is nearer the edge of.
    const float dx = v.x < middle.x ? 1.0f : -1.0f;
    const float dy = v.y < middle.y ? 1.0f : -1.0f;
    const float near_x = std::min(v.x - r.x, r.x + r.w - v.x);
    const float near_y = std::min(v.y - r.y, r.y + r.h - v.y);
    // The ring's points lie within `radius` of a side on both axes, so both weights come out 1: in
    // a 100 x 100 rectangle at the origin with radius 10, a border of 2 moves (10, 0) to (12, 2).
    // The 0.01 absorbs rounding at the arcs' ends.
    const float wx = near_x <= radius + 0.01f ? 1.0f : 0.0f;
    const float wy = near_y <= radius + 0.01f ? 1.0f : 0.0f;
    return Vector2{v.x + dx * wx * borderWidth, v.y + dy * wy * borderWidth};
  };
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The remainder joins the last point back to the first and closes the rim.
    const Vector2 p = ring[i], q = ring[(i + 1) % n];
    if (p.x == q.x && p.y == q.y) continue;
    Quad(p, q, inset(q), inset(p), border);
  }
}

void SdlShapes::Outline(const SDL_FRect& r, float width, SDL_Color color) {
  // A 10 x 4 rectangle asked for a width of 3 gets 2, so opposite strips meet but never overlap.
  width = std::min({width, 0.5f * r.w, 0.5f * r.h});
  if (!(width > 0.0f)) return;
  Rect({r.x, r.y, r.w, width}, color);
  Rect({r.x, r.y + r.h - width, r.w, width}, color);
  // The side strips start below the top one and stop above the bottom one, so a see-through colour
  // is not blended twice in the corners.
  Rect({r.x, r.y + width, width, r.h - 2 * width}, color);
  Rect({r.x + r.w - width, r.y + width, width, r.h - 2 * width}, color);
}

void SdlShapes::TakePending(std::vector<SDL_Vertex>& into) {
  // Corners taken this way are not counted in `triangles_`, which only Flush raises. `blend_`
  // stays as it was; the next Begin that changes it finds an empty list to flush.
  into.swap(vertices_);
  vertices_.clear();
}

void SdlShapes::Flush() {
  if (vertices_.empty()) return;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  if (blend_ == Blend::Alpha) mode = SDL_BLENDMODE_BLEND;
  if (blend_ == Blend::Add) mode = SDL_BLENDMODE_ADD;
  // Geometry without a texture is blended by the renderer's draw blend mode, so it is set before
  // each run.
  SDL_SetRenderDrawBlendMode(renderer_, mode);
  if (direct_) direct_->Flush();
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
  triangles_ += static_cast<int>(vertices_.size() / 3);
  vertices_.clear();
}

}  // namespace engine::sdl
