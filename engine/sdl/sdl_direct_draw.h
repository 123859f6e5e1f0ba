#pragma once

#include <SDL.h>

namespace engine::sdl {

// The surface SDL's software renderer draws on, for the few steps that renderer does slowly:
// copying run-length coded pictures, adding light and blending a plain colour over rectangles.
// SDL fills a blended rectangle pixel by pixel through generic code; these loops do the same
// arithmetic on whole rows. Every call first lets the renderer draw what it still holds, so the
// order of drawing is kept.
//
// Only where the renderer is SDL's software renderer drawing on its window's 32-bit surface;
// elsewhere `available()` is false and every call does nothing and gives false (the caller then
// draws through the renderer).
class SdlDirectDraw {
 public:
  // `renderer` must outlive this object.
  explicit SdlDirectDraw(SDL_Renderer* renderer);

  bool available() const;

  // Copies `picture` (blended as its own blend mode says) with its top-left corner at (x, y).
  bool Blit(SDL_Surface* picture, int x, int y);
  bool AddLight(const SDL_Rect* rects, int count, SDL_Color light);
  bool BlendFill(const SDL_Rect& rect, SDL_Color colour);

  // Adds the colour of `light` times its alpha to every pixel of `rects` (clipped to `surface`),
  // each channel stopping at 255: SDL's additive fill. False, with nothing drawn, for a surface
  // that is not 32 bits a pixel with a byte per colour.
  static bool AddLight(SDL_Surface* surface, const SDL_Rect* rects, int count, SDL_Color light);
  // Blends `colour` at its alpha over `rect` (clipped to `surface`): SDL's blended fill.
  static bool BlendFill(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color colour);

 private:
  // The surface to draw on now, after the renderer has drawn what it holds; nullptr without one.
  SDL_Surface* Target() const;

  SDL_Renderer* renderer_;
  SDL_Window* window_ = nullptr;
  bool software_ = false;
};

}  // namespace engine::sdl
