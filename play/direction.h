#pragma once

#include "engine/vector.h"

// An angle in degrees carried with its sine and cosine.
struct Direction {
  float degree = 0.0f;
  float asin = 0.0f;  // the sine of the angle
  float acos = 1.0f;  // its cosine
  engine::Vector3 p1;  // never set
  engine::Vector3 p2;  // never set

  Direction() = default;
  Direction(float _degree, float _asin, float _acos) : degree(_degree), asin(_asin), acos(_acos) {}

  // The angle with its sine and cosine.
  static Direction Of(float degree);
  // The direction from p1 to p2, in degrees counter-clockwise from +x, within [-90, 270); from a
  // point to itself, -90.
  static Direction calcDirection(engine::Vector3 p1, engine::Vector3 p2);
};
