#pragma once

#include <string>

#include "engine/color.h"
#include "engine/component.h"

namespace engine {

// An interface image: a sprite drawn in the object's rectangle, with a colour and a fill amount
// (the drawn part of a gauge or a progress bar, from 0 to 1). Headless it is plain data; the window
// backend draws the filled part. Its own enabled flag (Component::enabled) decides whether it draws.
class Image : public Component {
 public:
  // Sprite path ("" draws a plain tinted rectangle).
  std::string sprite;
  Color color = Color::White();

  float fillAmount() const { return fill_amount_; }
  // Sets the fill, clamped to 0..1; a NaN reads as 0.
  void SetFillAmount(float amount);

 private:
  float fill_amount_ = 1.0f;
};

}  // namespace engine
