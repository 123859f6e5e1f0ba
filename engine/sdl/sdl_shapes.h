#pragma once

#include <SDL.h>

#include <vector>

#include "engine/vector.h"

namespace engine::sdl {

class SdlDirectDraw;

// Filled shapes in SDL pixels (origin top-left, y down), gathered as coloured triangles and drawn
// by one SDL_RenderGeometry call per run. Opaque runs are drawn without blending, which the
// software renderer fills several times faster; a run ends where the blending changes, at a
// texture copy in between (Flush) and at the end of the frame.
class SdlShapes {
 public:
  explicit SdlShapes(SDL_Renderer* renderer);
  SdlShapes(const SdlShapes&) = delete;
  SdlShapes& operator=(const SdlShapes&) = delete;

  // Additive blending (light) for the triangles added until the next call with false.
  void SetAdditive(bool additive);
  // Every triangle replaces the pixels under it, alpha included, until the next call with false
  // (drawing a picture into a transparent texture).
  void SetReplace(bool replace) { replace_ = replace; }
  // The direct draws on the same surface, flushed before the triangles are drawn over them.
  void SetDirect(SdlDirectDraw* direct) { direct_ = direct; }

  void Triangle(Vector2 a, Vector2 b, Vector2 c, SDL_Color color);
  // A triangle with a colour per corner.
  void Triangle(Vector2 a, SDL_Color ca, Vector2 b, SDL_Color cb, Vector2 c, SDL_Color cc);
  // The quadrilateral a-b-c-d (in order around it).
  void Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, SDL_Color color);
  void Rect(const SDL_FRect& rect, SDL_Color color);
  // A rectangle shading from `top` at its top edge to `bottom` at its bottom edge.
  void VerticalGradient(const SDL_FRect& rect, SDL_Color top, SDL_Color bottom);
  void Ellipse(Vector2 centre, float rx, float ry, SDL_Color color, int segments = 16);
  // A ring between the radii `inner` and `outer` from `from` to `to` (radians, clockwise on screen).
  void Arc(Vector2 centre, float inner, float outer, float from, float to, SDL_Color color, int segments = 12);
  // A thick straight line with square ends.
  void Line(Vector2 a, Vector2 b, float width, SDL_Color color);
  // A rounded rectangle shading from `top` to `bottom`, with a border of `borderWidth` pixels
  // (none at 0). `radius` is cut to half the shorter side.
  void RoundedRect(const SDL_FRect& rect, float radius, SDL_Color top, SDL_Color bottom, SDL_Color border,
                   float borderWidth);
  // The outline of a rectangle, `width` pixels thick, inside it.
  void Outline(const SDL_FRect& rect, float width, SDL_Color color);

  // Draws what was gathered.
  void Flush();
  // What was gathered since the last Flush, three corners a triangle, taken away undrawn into
  // `into` (whose own corners are dropped; its room is kept for the next gathering).
  void TakePending(std::vector<SDL_Vertex>& into);
  // Triangles drawn since the last ResetCount (tests and the benchmark).
  int triangles() const { return triangles_; }
  void ResetCount() { triangles_ = 0; }

 private:
  enum class Blend { None, Alpha, Add };
  void Begin(Blend blend);
  void Push(Vector2 p, SDL_Color c);
  Blend BlendFor(SDL_Color a) const;

  SDL_Renderer* renderer_;
  SdlDirectDraw* direct_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  Blend blend_ = Blend::None;
  bool additive_ = false;
  bool replace_ = false;
  int triangles_ = 0;
};

}  // namespace engine::sdl
