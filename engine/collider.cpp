/*
 * Sets a collider's shape and ties it to the engine's contact system, joining on Awake and leaving
 * on OnDestroy. While system_ is null, CanTouch is false and OnDestroy does nothing.
 */
#include "engine/collider.h"

#include "engine/contact_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

void Collider2D::SetCircle(float circleRadius, Vector2 localOffset) {
  shape = Shape::Circle;
  radius = circleRadius;
  offset = localOffset;
}

void Collider2D::SetBox(Vector2 boxSize, Vector2 localOffset) {
  shape = Shape::Box;
  size = boxSize;
  offset = localOffset;
}

bool Collider2D::CanTouch() const { return system_ != nullptr && isActiveAndEnabled(); }

void Collider2D::Awake() { engine().contacts().Add(*this); }

void Collider2D::OnDestroy() {
  if (system_) system_->Remove(*this);
}

}  // namespace engine
