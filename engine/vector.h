/*
 * Supplies small float vectors for positions and sizes, passed by value and starting at zero. The
 * operators work axis by axis, and a Vector2 can stand wherever a Vector3 is expected.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  // Left implicit on purpose of mixing the two types: (3, 4) becomes (3, 4, 0).
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // Drops z, so going to Vector2 and back loses the depth.
  constexpr Vector2 xy() const { return {x, y}; }
};

// Equality within 0.00001 per axis, as the game compares positions.
inline bool ApproximatelyEqual(Vector3 a, Vector3 b) {
  constexpr float kEps = 0.00001f;
  // The test is strict on each axis, and a NaN on any axis makes the vectors unequal, even to
  // themselves.
  return std::fabs(a.x - b.x) < kEps && std::fabs(a.y - b.y) < kEps && std::fabs(a.z - b.z) < kEps;
}

}  // namespace engine
