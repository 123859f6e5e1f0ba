/*
 * Moves a panel while the pointer holds its handle. OnPointerDown records the pointer and its
 * offset from the panel, Update then polls that pointer each frame and passes new positions to
 * Drag, and Release ends the hold. The set pointer_ is what marks a drag in progress, so the paths
 * that can end one test it first.
 */
#include "screens/drag_controller.h"

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "screens/gui_controller.h"

#include <string>

void DragController::SetTouch(int value) {
  if (GuiController::me) GuiController::me->isTouchMiniGame = value;
}

// Without a parent or a canvas panelRectTransform stays empty; holding the handle then still
// raises the touch flag but moves nothing.
void DragController::Awake() {
  engine::GameObject* parent = gameObject().parent();
  if (parent && engine::Canvas::Of(gameObject())) {
    if (auto* rect = parent->GetComponent<engine::RectTransform>()) panelRectTransform = rect->ref<engine::RectTransform>();
  }
}

void DragController::Start() {
  const engine::Camera& camera = engine().camera();
  screenRect = engine::Rect{0.0f, 0.0f, static_cast<float>(camera.ScreenWidth()), static_cast<float>(camera.ScreenHeight())};
}

void DragController::OnPointerDown(const engine::PointerEvent& event) {
  pointer_ = event.pointerId;
  last_ = event.position;
  if (panelRectTransform) {
    engine::Canvas* canvas = engine::Canvas::Of(gameObject());
    engine::Vector2 press = canvas ? canvas->ScreenToReference(event.position) : event.position;
    // Keeps the grabbed spot under the pointer: a press at (110, 60) on a panel at (100, 50)
    // stores (10, 10), so a drag to (130, 60) puts the panel at (120, 50).
    pointerOffset = press - panelRectTransform->anchoredPosition;
  }
  SetTouch(1);
}

void DragController::Update() {
  if (!pointer_) return;
  engine::Input& input = engine().input();
  if (!input.GetPointer(*pointer_)) {
    Release();  // released away from the handle
    return;
  }
  engine::Vector2 now = input.PointerPosition(*pointer_);
  if (now.x != last_.x || now.y != last_.y) {
    last_ = now;
    Drag(now);
  }
}

void DragController::Drag(engine::Vector2 screenPx) {
  SetTouch(1);
  if (!panelRectTransform) return;
  engine::Canvas* canvas = engine::Canvas::Of(gameObject());
  if (!canvas) return;
  engine::RectTransform& panel = *panelRectTransform;
  const engine::Vector2 before = panel.anchoredPosition;
  // The position is applied before the test because ScreenRect measures the panel where it now
  // stands; before restores it on refusal.
  panel.anchoredPosition = canvas->ScreenToReference(screenPx) - pointerOffset;
  const engine::Rect r = panel.ScreenRect();
  const bool inside = r.x >= screenRect.x && r.y >= screenRect.y && r.x + r.width <= screenRect.x + screenRect.width &&
                      r.y + r.height <= screenRect.y + screenRect.height;
  if (!inside) {
    panel.anchoredPosition = before;
  } else {
    engine::Log::Diagnostic("drag: the panel moves to " + std::to_string(panel.anchoredPosition.x) + ", " +
                            std::to_string(panel.anchoredPosition.y));
  }
}

void DragController::OnPointerUp(const engine::PointerEvent& event) {
  // Another finger's release must not end this drag.
  if (pointer_ && *pointer_ == event.pointerId) Release();
}

void DragController::Release() {
  pointer_.reset();
  SetTouch(0);
}

void DragController::OnDisable() {
  if (pointer_) Release();
}

void DragController::OnDestroy() {
  if (pointer_) Release();
}
