/*
 * Clamps a scroll bar's value and size to 0..1 and runs the handlers only when the clamped value
 * differs from the stored one.
 */
#include "engine/scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void Scrollbar::SetValue(float value) {
  const float v = Unit(value);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(v);
}

void Scrollbar::SetSize(float size) { size_ = Unit(size); }

}  // namespace engine
