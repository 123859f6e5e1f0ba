#include "engine/sdl/sdl_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::sdl {
namespace {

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

SdlShapes::Blend SdlShapes::BlendFor(SDL_Color a) const {
  if (additive_) return Blend::Add;
  return a.a == 255 ? Blend::None : Blend::Alpha;
}

void SdlShapes::Begin(Blend blend) {
  if (blend != blend_) {
    Flush();
    blend_ = blend;
  }
}

void SdlShapes::Push(Vector2 p, SDL_Color c) { vertices_.push_back({{p.x, p.y}, c, {0.0f, 0.0f}}); }

void SdlShapes::Triangle(Vector2 a, Vector2 b, Vector2 c, SDL_Color color) { Triangle(a, color, b, color, c, color); }

void SdlShapes::Triangle(Vector2 a, SDL_Color ca, Vector2 b, SDL_Color cb, Vector2 c, SDL_Color cc) {
  if (!Finite(a) || !Finite(b) || !Finite(c)) return;
  if (ca.a == 0 && cb.a == 0 && cc.a == 0) return;
  SDL_Color least = ca;
  least.a = std::min({ca.a, cb.a, cc.a});
  Begin(BlendFor(least));
  Push(a, ca);
  Push(b, cb);
  Push(c, cc);
}

void SdlShapes::Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, SDL_Color color) {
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
  segments = std::clamp(segments, 3, 64);
  Vector2 previous{centre.x + rx, centre.y};
  for (int i = 1; i <= segments; ++i) {
    const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
    const Vector2 next{centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)};
    Triangle(centre, previous, next, color);
    previous = next;
  }
}

void SdlShapes::Arc(Vector2 centre, float inner, float outer, float from, float to, SDL_Color color, int segments) {
  segments = std::clamp(segments, 1, 64);
  auto at = [&](float r, float a) { return Vector2{centre.x + r * std::cos(a), centre.y + r * std::sin(a)}; };
  for (int i = 0; i < segments; ++i) {
    const float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(segments);
    Quad(at(inner, a0), at(outer, a0), at(outer, a1), at(inner, a1), color);
  }
}

void SdlShapes::Line(Vector2 a, Vector2 b, float width, SDL_Color color) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::hypot(dx, dy);
  if (!(length > 0.0f)) return;
  const float nx = -dy / length * 0.5f * width, ny = dx / length * 0.5f * width;
  const float ex = dx / length * 0.5f * width, ey = dy / length * 0.5f * width;
  Quad({a.x - ex + nx, a.y - ey + ny}, {b.x + ex + nx, b.y + ey + ny}, {b.x + ex - nx, b.y + ey - ny},
       {a.x - ex - nx, a.y - ey - ny}, color);
}

void SdlShapes::RoundedRect(const SDL_FRect& r, float radius, SDL_Color top, SDL_Color bottom, SDL_Color border,
                            float borderWidth) {
  if (!(r.w > 0.0f) || !(r.h > 0.0f)) return;
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(r.w, r.h));
  constexpr int kCornerSteps = 4;
  // The outline, clockwise on screen from the top-left corner's upper end.
  std::vector<Vector2> ring;
  ring.reserve(4 * (kCornerSteps + 1));
  const Vector2 centres[] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
  const float half_pi = 0.5f * std::numbers::pi_v<float>;
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -half_pi + half_pi * static_cast<float>(corner);
    for (int i = 0; i <= kCornerSteps; ++i) {
      const float a = start + half_pi * static_cast<float>(i) / kCornerSteps;
      ring.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
    }
  }
  auto shade = [&](Vector2 p) { return Mix(top, bottom, (p.y - r.y) / r.h); };
  const Vector2 middle{r.x + 0.5f * r.w, r.y + 0.5f * r.h};
  const SDL_Color middle_colour = shade(middle);
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 p = ring[i], q = ring[(i + 1) % n];
    Triangle(middle, middle_colour, p, shade(p), q, shade(q));
  }
  if (borderWidth <= 0.0f || border.a == 0) return;
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 p = ring[i], q = ring[(i + 1) % n];
    auto inset = [&](Vector2 v) {
      const float dx = middle.x - v.x, dy = middle.y - v.y;
      const float d = std::hypot(dx, dy);
      return d > borderWidth ? Vector2{v.x + dx / d * borderWidth, v.y + dy / d * borderWidth} : middle;
    };
    Quad(p, q, inset(q), inset(p), border);
  }
}

void SdlShapes::Outline(const SDL_FRect& r, float width, SDL_Color color) {
  width = std::min({width, 0.5f * r.w, 0.5f * r.h});
  if (!(width > 0.0f)) return;
  Rect({r.x, r.y, r.w, width}, color);
  Rect({r.x, r.y + r.h - width, r.w, width}, color);
  Rect({r.x, r.y + width, width, r.h - 2 * width}, color);
  Rect({r.x + r.w - width, r.y + width, width, r.h - 2 * width}, color);
}

void SdlShapes::Flush() {
  if (vertices_.empty()) return;
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  if (blend_ == Blend::Alpha) mode = SDL_BLENDMODE_BLEND;
  if (blend_ == Blend::Add) mode = SDL_BLENDMODE_ADD;
  SDL_SetRenderDrawBlendMode(renderer_, mode);
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
  triangles_ += static_cast<int>(vertices_.size() / 3);
  vertices_.clear();
}

}  // namespace engine::sdl
