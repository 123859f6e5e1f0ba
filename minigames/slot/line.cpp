/*
 * Builds a pay line from its rows and a colour text, recording a bad colour in the line instead of
 * throwing.
 */
#include "minigames/slot/line.h"

#include <charconv>

namespace Zor {

Line::Line(int s0, int s1, int s2, int s3, int s4, const std::string& strColor)
    : Line(std::vector<int>{s0, s1, s2, s3, s4}, strColor) {}

Line::Line(const std::vector<int>& rows, const std::string& strColor) {
  for (std::size_t r = 0; r < rows.size() && r < Slots.size(); ++r) Slots[r] = rows[r];
  if (!HexToColor(strColor, color)) fault = "colour \"" + strColor.substr(0, 16) + "\" is not RRGGBB";
}

bool Line::HexToColor(const std::string& hex, Rgba& out) {
  // Black is written first, so each failing return below leaves it in place.
  out = Rgba{0.0f, 0.0f, 0.0f, 1.0f};
  if (hex.size() != 6) return false;
  float channel[3];
  for (int i = 0; i < 3; ++i) {
    unsigned value = 0;
    const char* first = hex.data() + i * 2;
    const auto [end, ec] = std::from_chars(first, first + 2, value, 16);
    // from_chars stops quietly at the first character that is not a hex digit, so "1G" is caught
    // only by the end test. "FF8000" gives 1, 128/255 (about 0.502) and 0.
    if (ec != std::errc() || end != first + 2) return false;
    channel[i] = static_cast<float>(value) / 255.0f;
  }
  out = Rgba{channel[0], channel[1], channel[2], 1.0f};
  return true;
}

}  // namespace Zor
