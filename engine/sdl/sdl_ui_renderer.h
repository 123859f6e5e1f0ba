#pragma once

#include <SDL.h>

namespace engine {
class Engine;
}

namespace engine::sdl {

class SdlText;

// Draws the interface over the scene: every active canvas (by EventSystem's hit order, so what is
// hit first is drawn last), its enabled Images (the filled part of a Filled image: a tinted
// rectangle for a plain image, the outline of it for a sprite image, as interface art is not
// loaded), its enabled Texts in their rectangles by
// alignment with their colour runs, and InputFields' shown text; then the full-screen quads drawn
// in the engine's current frame. Counts what it drew for tests of the window.
class SdlUiRenderer {
 public:
  struct Stats {
    int images = 0;
    int texts = 0;
    int quads = 0;
  };
  static Stats Draw(SDL_Renderer* renderer, Engine& engine, SdlText& text);
};

}  // namespace engine::sdl
