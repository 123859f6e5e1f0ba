#pragma once

#include "engine/component.h"
#include "engine/vector.h"

namespace engine {

// The root of an interface: its subtree is laid out in reference units on a referenceWidth x
// referenceHeight screen (960 x 560 by default), origin at the bottom-left, y up, and drawn on the
// camera's stage (the whole screen when the camera has none): screen pixels = Offset() +
// reference units x Scale(), per axis, so a reference of the stage's shape keeps its shape. Canvases are drawn and hit in order of sortingOrder (higher on top), then in
// scene order. Awake installs the engine's pointer-over-UI query and the canvas delivers pointer
// events to its elements each frame (see EventSystem).
class Canvas : public Component {
 public:
  float referenceWidth = 960.0f;
  float referenceHeight = 560.0f;
  int sortingOrder = 0;

  // Screen pixels per reference unit on each axis; (1, 1) for a reference size that is not positive.
  Vector2 Scale() const;
  // The screen pixel of the reference's origin: the stage's bottom-left corner; (0, 0) for a
  // reference size that is not positive.
  Vector2 Offset() const;
  // Reference units to screen pixels and back.
  Vector2 ReferenceToScreen(Vector2 reference) const;
  Vector2 ScreenToReference(Vector2 screenPx) const;

  // The nearest canvas on the object or an ancestor; nullptr when there is none.
  static Canvas* Of(const GameObject& object);

  void Awake() override;
  void Update() override;
};

}  // namespace engine
