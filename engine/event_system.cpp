/*
 * Turns each frame's mouse state into pointer, drag and scroll callbacks on components. Process
 * runs once per frame and engine: it raycasts for the topmost target, climbs from there to a
 * handling object and to a scroll view, and keeps both in a PointerMemory so that later frames can
 * finish the press. Raycast walks world elements first and canvases after them, the last hit
 * winning. Deliver then calls the components of the chosen object.
 */
#include "engine/event_system.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/dropdown.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/rect_mask.h"
#include "engine/rect_transform.h"
#include "engine/scene_components.h"
#include "engine/scroll_rect.h"
#include "engine/text.h"
#include "engine/toggle.h"

namespace engine {
namespace {

// What the event system remembers between frames, per engine. The canvas that processed last
// tells a live engine's memory from that of an earlier engine at the same address.
struct PointerMemory {
  // Starts at -1 so that a first frame numbered 0 does not pass for one already processed.
  std::int64_t processed_frame = -1;
  Ref<Component> processor;
  // Held as a Ref, since the object may be destroyed between the press and the release.
  Ref<GameObject> pressed;
  // The scroll view a press would drag, where the press was, and whether the drag has begun (a
  // press that has become a drag clicks nothing).
  Ref<GameObject> drag_target;
  Vector2 press_at;
  // The position last reported to the drag; a frame that finds the pointer still there sends no
  // OnDrag.
  Vector2 last_at;
  bool dragging = false;
};

PointerMemory& MemoryOf(const Engine& engine) {
  static std::unordered_map<const Engine*, PointerMemory> memory;
  // References to elements of an unordered_map survive later insertions, so Process can hold this
  // one while its callbacks run.
  return memory[&engine];
}

template <class T>
bool Enabled(const GameObject& o) {
  const T* t = o.GetComponent<T>();
  return t && t->enabled();
}

bool IsHandler(const GameObject& o) {
  return Enabled<Button>(o) || Enabled<Toggle>(o) || Enabled<InputField>(o) || Enabled<Dropdown>(o);
}

bool IsTarget(const GameObject& o) {
  if (!o.activeInHierarchy() || !o.GetComponent<RectTransform>()) return false;
  const Image* image = o.GetComponent<Image>();
  const Text* text = o.GetComponent<Text>();
  return (image && image->enabled() && image->raycastTarget) || (text && text->enabled() && text->raycastTarget) ||
         IsHandler(o);
}

// A target under the point, inside what the masks above it let through.
bool Hit(const GameObject& o, Vector2 screenPx) {
  return IsTarget(o) && o.GetComponent<RectTransform>()->ContainsScreenPoint(screenPx) &&
         RectMask::Reaches(o, screenPx);
}

void Deliver(GameObject& o, const std::function<void(Component&)>& call) {
  // A copy is walked because a callback may add components and reallocate the object's own list.
  // Once the object is gone the Ref is empty, and the remaining pointers are left untouched.
  std::vector<Component*> components;
  for (const auto& c : o.components()) components.push_back(c.get());
  const Ref<GameObject> alive = o.ref();
  for (Component* c : components) {
    if (!alive) return;
    if (c->isActiveAndEnabled()) call(*c);
  }
}

}  // namespace

std::vector<GameObject*> EventSystem::CanvasRoots(const Engine& engine) {
  // The first canvas of each object that has no canvas above it, in scene order.
  thread_local SceneComponents canvases([](const Component& c) {
    const GameObject& o = c.gameObject();
    return o.GetComponent<Canvas>() == &c && !(o.parent() && Canvas::Of(*o.parent()));
  });
  std::vector<std::pair<int, GameObject*>> found;
  for (Component* c : canvases.Of(engine)) {
    const Canvas* canvas = c->As<Canvas>();
    // The filter above looks only at the hierarchy. Enabled state, active state and sortingOrder
    // can change without altering it, so they are read on every call.
    if (canvas->enabled() && c->gameObject().activeInHierarchy()) found.emplace_back(canvas->sortingOrder, &c->gameObject());
  }
  // Stable, so canvases of equal sortingOrder keep their scene order: A with 1, B with 0 and C
  // with 1 come out as B, A, C.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<GameObject*> roots;
  for (const auto& [order, o] : found) roots.push_back(o);
  return roots;
}

GameObject* EventSystem::Raycast(const Engine& engine, Vector2 screenPx) {
  GameObject* top = nullptr;
  std::function<void(GameObject&)> visit = [&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    // A hit does not end the walk, as anything visited later lies on top and overwrites it.
    // Children are visited even when their parent is missed, since they may reach outside it.
    if (Hit(o, screenPx)) top = &o;
    for (GameObject* child : o.children()) visit(*child);
  };
  // Elements placed in the world (outside any canvas) lie below every canvas.
  std::function<void(GameObject&)> world = [&](GameObject& o) {
    // Stops at a canvas, whose subtree is left to the other walk. CanvasRoots omits a disabled
    // root canvas, so neither walk hits what lies under it.
    if (!o.activeInHierarchy() || o.GetComponent<Canvas>()) return;
    if (Hit(o, screenPx)) top = &o;
    for (GameObject* child : o.children()) world(*child);
  };
  // The cast is needed only because the scene accessors are not const; nothing is changed through
  // it.
  auto& e = const_cast<Engine&>(engine);
  for (Scene* scene : {&e.activeScene(), &e.persistentScene()}) {
    for (GameObject* root : scene->roots()) world(*root);
  }
  for (GameObject* root : CanvasRoots(engine)) visit(*root);
  return top;
}

GameObject* EventSystem::HandlerOf(GameObject& target) {
  const Canvas* canvas = Canvas::Of(target);
  // The climb ends where the canvas changes, so an element of a nested canvas does not pass its
  // pointer to a button around that canvas.
  for (GameObject* o = &target; o && Canvas::Of(*o) == canvas; o = o->parent()) {
    if (IsHandler(*o)) return o;
  }
  return &target;
}

GameObject* EventSystem::DragHandlerOf(GameObject& target) {
  const Canvas* canvas = Canvas::Of(target);
  for (GameObject* o = &target; o && Canvas::Of(*o) == canvas; o = o->parent()) {
    if (Enabled<ScrollRect>(*o)) return o;
  }
  // Unlike HandlerOf, there is no falling back to the target: without a scroll view a press cannot
  // become a drag.
  return nullptr;
}

void EventSystem::Install(Engine& engine) {
  Engine* e = &engine;
  // The engine owns the Input that keeps this query, so the captured pointer stays valid as long
  // as the query. The pointer's number is ignored; only the point matters.
  engine.input().SetPointerOverUIQuery([e](int, Vector2 screenPx) { return Raycast(*e, screenPx) != nullptr; });
}

void EventSystem::Process(Canvas& caller) {
  Engine& engine = caller.engine();
  PointerMemory& memory = MemoryOf(engine);
  // The processor is empty on first use and once that canvas is destroyed. Either way the memory
  // starts afresh, and a press in progress is dropped.
  if (!memory.processor) memory = PointerMemory{};
  const std::int64_t frame = engine.time().frameCount();
  if (memory.processed_frame == frame) return;
  memory.processed_frame = frame;
  memory.processor = caller.ref<Component>();

  Input& input = engine.input();
  PointerEvent event{Input::kMouse, input.mousePosition(), {}, {}};
  if (input.GetMouseButtonDown(0)) {
    GameObject* target = Raycast(engine, event.position);
    GameObject* handler = target ? HandlerOf(*target) : nullptr;
    GameObject* drag = target ? DragHandlerOf(*target) : nullptr;
    memory.pressed = handler ? handler->ref() : Ref<GameObject>();
    memory.drag_target = drag ? drag->ref() : Ref<GameObject>();
    memory.press_at = memory.last_at = event.position;
    memory.dragging = false;
    // Selected before delivery, so OnPointerDown already sees the new selection.
    input.SetSelectedUIElement(handler);
    event.pressPosition = event.position;
    if (handler) Deliver(*handler, [&](Component& c) { c.OnPointerDown(event); });
  }
  event.pressPosition = memory.press_at;
  // A press that travels past the threshold over a scroll view becomes its drag.
  if (GameObject* drag = memory.drag_target.get(); drag && (input.GetMouseButton(0) || input.GetMouseButtonUp(0))) {
    const Vector2 moved = event.position - memory.press_at;
    // From a press at (100, 100), a pointer at (105, 105) has moved about 7 pixels and begins
    // nothing, while (106, 108) is exactly 10 away and begins the drag. The frame of the release
    // is tested too, so a quick flick still counts as a drag.
    if (!memory.dragging && moved.Length() >= kDragThreshold) {
      memory.dragging = true;
      memory.last_at = event.position;
      Deliver(*drag, [&](Component& c) { c.OnBeginDrag(event); });
    } else if (memory.dragging && (event.position.x != memory.last_at.x || event.position.y != memory.last_at.y)) {
      memory.last_at = event.position;
      Deliver(*drag, [&](Component& c) { c.OnDrag(event); });
    }
  }
  // When a down and an up fall in the same frame, both blocks run in order, so a fast click is not
  // lost.
  if (input.GetMouseButtonUp(0)) {
    GameObject* pressed = memory.pressed.get();
    GameObject* drag = memory.drag_target.get();
    const bool dragged = memory.dragging;
    memory.pressed.reset();
    memory.drag_target.reset();
    memory.dragging = false;
    if (drag && dragged) Deliver(*drag, [&](Component& c) { c.OnEndDrag(event); });
    if (pressed) {
      Deliver(*pressed, [&](Component& c) { c.OnPointerUp(event); });
      // Cast after OnPointerUp, so the click depends on what lies under the pointer once that
      // callback has run. Sliding from a button's label to its background still clicks, as both
      // lead to the same handler.
      GameObject* target = dragged ? nullptr : Raycast(engine, event.position);
      if (target && HandlerOf(*target) == pressed) Deliver(*pressed, [&](Component& c) { c.OnPointerClick(event); });
    }
  }
  // The wheel turns the scroll view under the mouse.
  const Vector2 wheel = input.mouseScrollDelta();
  if (wheel.x != 0.0f || wheel.y != 0.0f) {
    GameObject* target = Raycast(engine, input.mousePosition());
    if (GameObject* view = target ? DragHandlerOf(*target) : nullptr) {
      PointerEvent turn{Input::kMouse, input.mousePosition(), {}, {}};
      // A wheel turn has no press of its own, so the pointer's current position stands in for it.
      turn.pressPosition = turn.position;
      turn.scrollDelta = wheel;
      Deliver(*view, [&](Component& c) { c.OnScroll(turn); });
    }
  }
}

}  // namespace engine
