#pragma once

#include <string>

#include "engine/color.h"
#include "engine/component.h"

namespace engine {

// An interface image: a sprite drawn in the object's rectangle, with a colour and, for a Filled
// image, a fill amount (the drawn part of a gauge or a progress bar, from 0 to 1, from the left,
// or from the bottom for a Vertical fill).
// A Simple image is drawn whole whatever its fill amount. overrideSprite, when not empty, is drawn
// in place of sprite (clearing it falls back to sprite). Headless it is plain data; the window
// backend draws it. Its own enabled flag (Component::enabled) decides whether it draws; an
// enabled image with raycastTarget catches pointers (a panel's background stops clicks to what
// lies below it).
class Image : public Component {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };

  // Sprite path ("" draws a plain tinted rectangle).
  std::string sprite;
  std::string overrideSprite;
  Color color = Color::White();
  Type type = Type::Filled;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool raycastTarget = true;

  // The sprite drawn now: overrideSprite when set, else sprite.
  const std::string& activeSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
  float fillAmount() const { return fill_amount_; }
  // Sets the fill, clamped to 0..1; a NaN reads as 0.
  void SetFillAmount(float amount);
  // The part drawn: the fill amount for a Filled image, 1 for a Simple one.
  float drawnFraction() const { return type == Type::Filled ? fill_amount_ : 1.0f; }

 private:
  float fill_amount_ = 1.0f;
};

}  // namespace engine
