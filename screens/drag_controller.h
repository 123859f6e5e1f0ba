#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/rect.h"
#include "engine/ref.h"
#include "engine/rect_transform.h"
#include "engine/vector.h"

// A handle that drags its parent (the panel) with the pointer, never letting any corner of the
// panel leave the screen: a move that would is refused as a whole. While the handle is held the
// play screen's touch-on-mini-game flag is up, so the cannon does not fire through the popup; it
// goes down on release, and also when the handle is disabled or destroyed while held.
class DragController : public engine::Component {
 public:
  engine::Vector2 pointerOffset;  // the press point relative to the panel, in canvas units
  engine::Ref<engine::RectTransform> panelRectTransform;
  engine::Rect screenRect;  // screen pixels

  bool held() const { return pointer_.has_value(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Drag(engine::Vector2 screenPx);
  void Release();
  static void SetTouch(int value);

  std::optional<int> pointer_;
  engine::Vector2 last_;
};
