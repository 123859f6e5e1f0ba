#pragma once

#include <vector>

#include "engine/vector.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;

// Delivers pointer events to interface elements. Hit targets are active objects under a Canvas
// with a RectTransform that contains the point and an enabled Image or Text with raycastTarget,
// or an enabled Button, Toggle, InputField or Dropdown, where the point is also inside what the
// RectMasks above the object let through; objects outside any canvas with such a
// RectTransform (laid out in world units: a button in the play field) are targets too, below
// every canvas. The topmost target wins: canvases by sortingOrder, then scene order (active
// scene, then kept objects), later objects on top.
//
// Each frame (Process, run by the first Canvas to update), for the primary pointer: a down over a
// target sends OnPointerDown to the components of its handling object (the nearest object, from
// the target up, with a Button, Toggle, InputField or Dropdown; else the target itself) and
// selects that object (Input::SetSelectedUIElement; nothing when the down hits no target); the
// up sends OnPointerUp there, and OnPointerClick too when the pointer is still over the same
// handling object and the press did not become a drag. A press whose target lies in a scroll
// view (the nearest object from the target up with an enabled ScrollRect) becomes that view's
// drag once the pointer has moved kDragThreshold pixels from the press: OnBeginDrag, then
// OnDrag at each move, and OnEndDrag at the up, each with the press's position. The mouse wheel
// sends OnScroll, with the wheel's turn, to the scroll view under the mouse.
class EventSystem {
 public:
  // The topmost target under the screen point; nullptr over no interface element.
  static GameObject* Raycast(const Engine& engine, Vector2 screenPx);
  // Every root Canvas object in hit order (bottom first).
  static std::vector<GameObject*> CanvasRoots(const Engine& engine);
  // Installs Input's over-UI query (a pointer is over the UI when Raycast finds a target).
  static void Install(Engine& engine);
  // Delivers this frame's pointer events once: a canvas calls it from its Update, and calls from
  // other canvases in the same frame do nothing.
  static void Process(Canvas& caller);
  // The object that handles a pointer on `target`.
  static GameObject* HandlerOf(GameObject& target);
  // The scroll view that a drag from `target` moves; nullptr when none.
  static GameObject* DragHandlerOf(GameObject& target);

  // How far, in screen pixels, a press moves before it is a drag.
  static constexpr float kDragThreshold = 10.0f;
};

}  // namespace engine
