#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector.h"

namespace engine {

class GameObject;

// Keeps a play-field sprite on an interface element, in a window of any size: each frame it puts
// its object (the depth kept) on the world point `offset` element units from the element's pivot
// and sizes the object's SpriteRenderer to `size` element units, both at the element's smaller
// on-screen scale (pixels per element unit), so that the sprite keeps its shape, fits where it fits
// at the reference size, and sprites placed together on one element stay together. Without an element (or one
// without a RectTransform) it leaves the object as it is.
class SpriteOnElement : public Component {
 public:
  Ref<GameObject> element;
  Vector2 offset;
  Vector2 size{1.0f, 1.0f};

  // Places and sizes the sprite now; Update calls it.
  void Place();

  void Start() override { Place(); }
  void Update() override { Place(); }
};

}  // namespace engine
