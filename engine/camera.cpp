/*
 * Converts between screen pixels and world units for an orthographic view, with an optional stage
 * fitted whole into the screen. The setters keep the screen size at 1 or more and the half height
 * positive, and the divisions below rely on that. UnitsPerPixel turns these sizes into one scale,
 * which the two point conversions use in opposite directions around the screen's centre.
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

void Camera::SetStage(int widthPx, int heightPx) {
  // Both sizes are cleared together, so a stage is either whole or absent.
  const bool none = widthPx < 1 || heightPx < 1;
  stage_width_ = none ? 0 : widthPx;
  stage_height_ = none ? 0 : heightPx;
}

float Camera::StageScale() const {
  if (stage_width_ < 1 || stage_height_ < 1) return 1.0f;
  return static_cast<float>(std::min(static_cast<double>(width_) / stage_width_,
                                     static_cast<double>(height_) / stage_height_));
}

Rect Camera::StageRect() const {
  if (stage_width_ < 1 || stage_height_ < 1) return {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
  // A stage the screen's shape fills it exactly, with no rounding at its edges.
  if (static_cast<long long>(width_) * stage_height_ == static_cast<long long>(height_) * stage_width_) {
    return {0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
  }
  // The smaller ratio is the one that fits: a 960 x 560 stage on a 1920 x 1080 screen takes 1080 /
  // 560 and not 2, so it is about 1851 pixels wide, with about 34 left over on each side.
  const double s = std::min(static_cast<double>(width_) / stage_width_, static_cast<double>(height_) / stage_height_);
  const double w = stage_width_ * s;
  const double h = stage_height_ * s;
  return {static_cast<float>((width_ - w) * 0.5), static_cast<float>((height_ - h) * 0.5), static_cast<float>(w),
          static_cast<float>(h)};
}

void Camera::SetOrthographicSize(float halfHeight) {
  // NaN compares false with 0, so the finite test is what stops it.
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

double Camera::UnitsPerPixel() const {
  if (stage_width_ < 1 || stage_height_ < 1) return 2.0 * half_height_ / height_;
  const double s = std::min(static_cast<double>(width_) / stage_width_, static_cast<double>(height_) / stage_height_);
  // With half height 5, a 960 x 560 stage and a 960 x 1120 screen, s is 1 and a pixel is 10 / 560
  // units, so the whole screen shows 20 units of height.
  return 2.0 * half_height_ / (stage_height_ * s);  // > 0: every size is kept at 1 or more
}

// Doubles keep a round trip exact to float precision for pixel counts and world sizes of any screen.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const double upp = UnitsPerPixel();
  const double x = position_.x + (screen.x - width_ * 0.5) * upp;
  const double y = position_.y + (screen.y - height_ * 0.5) * upp;
  // Depth is not scaled: with the camera at z -10, a screen z of 10 lands on world z 0.
  return {static_cast<float>(x), static_cast<float>(y), position_.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const double upp = UnitsPerPixel();  // > 0: both the size and the height are kept positive
  const double x = width_ * 0.5 + (static_cast<double>(world.x) - position_.x) / upp;
  const double y = height_ * 0.5 + (static_cast<double>(world.y) - position_.y) / upp;
  return {static_cast<float>(x), static_cast<float>(y), world.z - position_.z};
}

}  // namespace engine
