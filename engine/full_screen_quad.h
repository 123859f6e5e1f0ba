#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/color.h"

namespace engine {

class Engine;

// The immediate-mode full-screen quad: a colour with alpha laid over the whole screen, on top of
// everything, for the frame in which it is drawn (the fader draws one each step of a fade, in the
// interface pass or at the end of the frame). Headless it is a record that tests read; the window
// backend draws the quads of the frame it presents. The records are kept on an object of the
// engine's kept scene named "FullScreenQuad", made at the first Draw.
class FullScreenQuad {
 public:
  struct Quad {
    Color color;  // alpha in color.a, 0..1
    std::int64_t frame = 0;
  };

  // Draws a quad for the engine's current frame. Alpha is clamped to 0..1; a NaN alpha or colour
  // draws nothing.
  static void Draw(const Engine& engine, Color color, float alpha);
  // The quads drawn in the engine's current frame, in order.
  static std::vector<Quad> DrawnThisFrame(const Engine& engine);
  // The last quad drawn by the engine, in any frame.
  static std::optional<Quad> Last(const Engine& engine);
  // Forgets what the engine drew.
  static void Forget(const Engine& engine);
};

}  // namespace engine
