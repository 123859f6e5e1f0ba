#pragma once

#include <array>
#include <string>
#include <vector>

namespace Zor {

// A colour of the rules unit, components 0..1 (the machine turns it into the engine's colour).
struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// One pay line of the slot machine: for each reel the row of the line's cell, 0 being the bottom
// row, and the colour it is drawn in. A colour text that is not six hexadecimal digits gives black
// and says why in `fault`; the machine refuses a table with a faulty line when it starts.
class Line {
 public:
  static constexpr int kReels = 10;

  // Rows of reels 0..4; reels 5..9 get row 0.
  Line(int s0, int s1, int s2, int s3, int s4, const std::string& strColor);
  // Rows of reels 0.. from a list (at most ten are used; the rest get row 0).
  Line(const std::vector<int>& rows, const std::string& strColor);

  std::array<int, kReels> Slots{};
  Rgba color;
  std::string fault;

  // "RRGGBB" (red, green, blue as hexadecimal bytes) with alpha 1; false, and black, for any
  // other text.
  static bool HexToColor(const std::string& hex, Rgba& out);
};

}  // namespace Zor
