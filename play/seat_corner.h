#pragma once

#include <cstdint>
#include <optional>

#include "engine/vector.h"

// The seat corner, where dead fish, rolling scores, swinging coins and lucky-money envelopes fly:
// the screen point (70, 30), (W - 70, 30), (70, H - 30) or (W - 70, H - 30) for seats 0 to 3, in
// pixels from the bottom-left corner (W x H the main camera's screen size), as a world point through
// Util::ScreenToWorldPoint, at the depth where the fish swim.
class SeatCorner {
 public:
  // The world point of the seat's corner; nothing for a seat outside 0..3.
  static std::optional<engine::Vector3> WorldPoint(std::int32_t seat);
};
