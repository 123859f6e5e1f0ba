#pragma once

#include <string>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector.h"

namespace engine {

// An axis-aligned box in world units. z is the object's depth (size.z is 0 for flat drawings).
struct Bounds {
  Vector3 min;
  Vector3 max;

  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
  Vector3 extents() const { return (max - min) * 0.5f; }
};

// Draws a sprite: a named image ("icons/star") tinted by color, on a rectangle of `size`
// world units centred on the object (the pivot is the centre), transformed by the object's
// position, rotation and scale. A negative scale draws it mirrored. Higher sortingOrder draws on
// top; equal orders keep scene order. Headless it is plain data that tests read; the window draws
// it, as a tinted shape labelled by its sprite name while there is no art. Drawn only while the
// component is enabled and its object active.
//
// A sprite may belong with an interface element (interfaceElement: a wheel on its panel). It is
// then drawn with the interface, not with the world: right after that element and everything
// under it, so over them and under what the interface draws after them, and only while that
// element is drawn. Its place on the screen is still its own object's world transform; among the
// sprites of one element, sortingOrder orders them.
class SpriteRenderer : public Component {
 public:
  std::string sprite;
  Color color = Color::White();
  int sortingOrder = 0;
  // Width and height in world units before the object's scale.
  Vector2 size{1.0f, 1.0f};
  // The interface element the sprite is drawn with; empty (or gone): drawn with the world.
  Ref<GameObject> interfaceElement;

  // The world-space box that holds the rotated, scaled sprite: the box of its four transformed
  // corners, so a 45-degree turn widens it and a mirror leaves it unchanged. Readable while the
  // renderer is disabled or its object inactive. Without an object it is the local rectangle.
  Bounds WorldBounds() const;
};

}  // namespace engine
