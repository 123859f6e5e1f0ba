/*
 * Converts between screen pixels and world units for an orthographic view. Both conversions scale
 * offsets from the screen's centre by UnitsPerPixel, one multiplying and the other dividing, so
 * each undoes the other. The setters keep the pixel sizes at 1 or more and the half height
 * positive, which that division relies on.
 */
#include "engine/camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"

namespace engine {

void Camera::SetScreenSize(int widthPx, int heightPx) {
  width_ = std::max(widthPx, 1);
  height_ = std::max(heightPx, 1);
}

int Camera::ScreenWidth() const { return width_; }

int Camera::ScreenHeight() const { return height_; }

void Camera::SetOrthographicSize(float halfHeight) {
  if (!std::isfinite(halfHeight) || halfHeight <= 0.0f) {
    Log::Warning("Camera: orthographic size " + std::to_string(halfHeight) +
                 " is not a positive number; keeping " + std::to_string(half_height_));
    return;
  }
  half_height_ = halfHeight;
}

float Camera::OrthographicSize() const { return half_height_; }

void Camera::SetPosition(Vector3 position) { position_ = position; }

Vector3 Camera::Position() const { return position_; }

float Camera::Aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

// The whole visible height over its pixels: with the defaults, 2 x 5 / 560, about 0.0179 units.
double Camera::UnitsPerPixel() const { return 2.0 * half_height_ / height_; }

// Doubles keep a round trip exact to float precision for pixel counts and world sizes of any screen.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const double upp = UnitsPerPixel();
  // With the defaults, pixel x = 960 lies 480 pixels right of the centre, about 8.57 units from
  // the camera's x.
  const double x = position_.x + (screen.x - width_ * 0.5) * upp;
  const double y = position_.y + (screen.y - height_ * 0.5) * upp;
  return {static_cast<float>(x), static_cast<float>(y), position_.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const double upp = UnitsPerPixel();  // > 0: both the size and the height are kept positive
  const double x = width_ * 0.5 + (static_cast<double>(world.x) - position_.x) / upp;
  const double y = height_ * 0.5 + (static_cast<double>(world.y) - position_.y) / upp;
  return {static_cast<float>(x), static_cast<float>(y), world.z - position_.z};
}

}  // namespace engine
