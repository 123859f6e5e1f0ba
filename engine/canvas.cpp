/*
 * Maps points between reference units and screen pixels, reading the camera's stage afresh on each
 * call, so a changed stage needs no update here. Both conversions combine Scale and Offset, whose
 * identical guards make them fall back together to an identity mapping.
 */
#include "engine/canvas.h"

#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/game_object.h"

namespace engine {

Vector2 Canvas::Scale() const {
  // Written as !(x > 0) so that a NaN size is rejected too.
  if (!(referenceWidth > 0.0f) || !(referenceHeight > 0.0f) || !HasObject()) return {1.0f, 1.0f};
  const Rect stage = engine().camera().StageRect();
  return {stage.width / referenceWidth, stage.height / referenceHeight};
}

Vector2 Canvas::Offset() const {
  if (!(referenceWidth > 0.0f) || !(referenceHeight > 0.0f) || !HasObject()) return {0.0f, 0.0f};
  return engine().camera().StageRect().min();
}

Vector2 Canvas::ReferenceToScreen(Vector2 reference) const {
  const Vector2 s = Scale();
  const Vector2 o = Offset();
  // On a 1920 x 1120 stage at (0, 100), the default reference scales by 2, so (10, 20) becomes
  // (20, 140).
  return {o.x + reference.x * s.x, o.y + reference.y * s.y};
}

Vector2 Canvas::ScreenToReference(Vector2 screenPx) const {
  // Scale() never has a zero axis: the camera keeps its screen and its stage at least 1 pixel wide.
  const Vector2 s = Scale();
  const Vector2 o = Offset();
  return {(screenPx.x - o.x) / s.x, (screenPx.y - o.y) / s.y};
}

Canvas* Canvas::Of(const GameObject& object) {
  // Starts at the object itself, so with nested canvases the innermost wins.
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (Canvas* c = o->GetComponent<Canvas>()) return c;
  }
  return nullptr;
}

void Canvas::Awake() { EventSystem::Install(engine()); }

void Canvas::Update() { EventSystem::Process(*this); }

}  // namespace engine
