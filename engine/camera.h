#pragma once

#include "engine/rect.h"
#include "engine/vector.h"

namespace engine {

// The orthographic main camera. Screen points are in pixels with the origin at the bottom-left
// corner and y up; the camera looks along +z from its position, and the screen's centre shows the
// camera's x, y. Defaults: a 960 x 560 screen, half height 5 world units, position (0, 0, -10).
//
// A stage (a reference screen, none by default) keeps a layout of that shape whole on a screen of
// any shape: the stage is drawn at the largest uniform scale that fits the screen, centred on it;
// the orthographic size then spans the stage's height, so the camera shows at least the stage's
// world area (a taller screen shows more above and below, a wider one more at the sides). Without
// a stage the stage is the whole screen.
class Camera {
 public:
  // Sets the screen size in pixels. A size below 1 is taken as 1, so conversions never divide by zero.
  void SetScreenSize(int widthPx, int heightPx);
  int ScreenWidth() const;
  int ScreenHeight() const;

  // Sets the stage's size in pixels at scale 1; a size below 1 on either axis removes the stage.
  void SetStage(int widthPx, int heightPx);
  // The stage on the screen in pixels (bottom-left corner and size); the whole screen without one.
  Rect StageRect() const;
  // Screen pixels per stage pixel, the same on both axes; 1 without a stage.
  float StageScale() const;

  // World units from the stage's centre (the screen's) to its top edge. A value that is not a positive, finite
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

  // World units per screen pixel (the same on both axes).
  double UnitsPerPixel() const;

 private:

  int width_ = 960;
  int height_ = 560;
  int stage_width_ = 0;
  int stage_height_ = 0;
  float half_height_ = 5.0f;
  Vector3 position_{0.0f, 0.0f, -10.0f};
};

}  // namespace engine
