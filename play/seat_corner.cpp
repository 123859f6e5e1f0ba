#include "play/seat_corner.h"

#include "state/util.h"

std::optional<engine::Vector3> SeatCorner::WorldPoint(std::int32_t seat) {
  if (seat < 0 || seat > 3) return std::nullopt;
  // The screen size follows from the visible world's corner, so the helper needs no engine handle.
  const engine::Vector3 size = Util::WorldToScreenPoint(Util::WorldSize.x, Util::WorldSize.y);
  const float x = (seat == 0 || seat == 2) ? 70.0f : size.x - 70.0f;
  const float y = (seat == 0 || seat == 1) ? 30.0f : size.y - 30.0f;
  // At the depth of the sea's objects (the fish stand there), so that a flight toward the corner
  // covers its whole step in the screen's plane.
  return Util::ScreenToWorldPoint(x, y);
}
