#pragma once

#include "engine/vector.h"

namespace engine {

// The point `current` moved towards `target` by at most `maxStep` (a step that reaches or passes the
// target gives the target itself, so a per-frame mover lands exactly on it). A step of 0 or less
// leaves the point.
inline Vector3 MoveTowards(Vector3 current, Vector3 target, float maxStep) {
  const Vector3 d = target - current;
  const float length = d.Length();
  if (length <= maxStep || length == 0.0f) return target;
  if (maxStep <= 0.0f) return current;
  return current + d * (maxStep / length);
}

}  // namespace engine
