#include "play/direction.h"

#include <cmath>

#include "state/util.h"

Direction Direction::Of(float degree) {
  const float rad = Util::DEG_TO_RAD(degree);
  return Direction(degree, std::sin(rad), std::cos(rad));
}

Direction Direction::calcDirection(engine::Vector3 p1, engine::Vector3 p2) {
  if (p1.x == p2.x) return Of(p2.y > p1.y ? 90.0f : -90.0f);
  const float dx = p2.x - p1.x;
  const float dy = p2.y - p1.y;
  // The arc tangent of dx / dy; level points give its limit, +-90, instead of a division by zero.
  const float a = dy == 0.0f ? (dx > 0.0f ? 90.0f : -90.0f) : Util::RAD_TO_DEG(std::atan(dx / dy));
  if (p2.y >= p1.y) return Of(90.0f - a);
  return Of(p2.x < p1.x ? a + 180.0f : a);
}
