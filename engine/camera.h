#pragma once

#include "engine/vector.h"

namespace engine {

// The orthographic main camera. Screen points are in pixels with the origin at the bottom-left
// corner and y up; the camera looks along +z from its position, and the screen's centre shows the
// camera's x, y. Defaults: a 960 x 560 screen, half height 5 world units, position (0, 0, -10).
class Camera {
 public:
  // Sets the screen size in pixels. A size below 1 is taken as 1, so conversions never divide by zero.
  void SetScreenSize(int widthPx, int heightPx);
  int ScreenWidth() const;
  int ScreenHeight() const;

  // World units from the screen's centre to its top edge. A value that is not a positive, finite
  // number is refused with a warning and the previous size is kept.
  void SetOrthographicSize(float halfHeight);
  float OrthographicSize() const;

  void SetPosition(Vector3 position);
  Vector3 Position() const;

  // Width over height of the screen.
  float Aspect() const;

  // Pixels to world: x, y on the plane seen by the camera; z = camera z + screen.z (the distance
  // in front of the camera).
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // World to pixels: x, y in pixels; z = world.z - camera z (the distance in front of the camera).
  Vector3 WorldToScreenPoint(Vector3 world) const;

 private:
  // World units per screen pixel (the same on both axes).
  double UnitsPerPixel() const;

  int width_ = 960;
  int height_ = 560;
  float half_height_ = 5.0f;
  Vector3 position_{0.0f, 0.0f, -10.0f};
};

}  // namespace engine
