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
#include "engine/text.h"
#include "engine/toggle.h"

namespace engine {
namespace {

// What the event system remembers between frames, per engine. The canvas that processed last
// tells a live engine's memory from that of an earlier engine at the same address.
struct PointerMemory {
  std::int64_t processed_frame = -1;
  Ref<Component> processor;
  Ref<GameObject> pressed;
};

PointerMemory& MemoryOf(const Engine& engine) {
  static std::unordered_map<const Engine*, PointerMemory> memory;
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
  std::vector<std::pair<int, GameObject*>> found;
  auto collect = [&](Scene& scene) {
    scene.Walk([&](GameObject& o) {
      const Canvas* canvas = o.GetComponent<Canvas>();
      if (!canvas || !canvas->enabled() || !o.activeInHierarchy()) return;
      if (o.parent() && Canvas::Of(*o.parent())) return;
      found.emplace_back(canvas->sortingOrder, &o);
    });
  };
  auto& e = const_cast<Engine&>(engine);
  collect(e.activeScene());
  collect(e.persistentScene());
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<GameObject*> roots;
  for (const auto& [order, o] : found) roots.push_back(o);
  return roots;
}

GameObject* EventSystem::Raycast(const Engine& engine, Vector2 screenPx) {
  GameObject* top = nullptr;
  std::function<void(GameObject&)> visit = [&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (Hit(o, screenPx)) top = &o;
    for (GameObject* child : o.children()) visit(*child);
  };
  // Elements placed in the world (outside any canvas) lie below every canvas.
  std::function<void(GameObject&)> world = [&](GameObject& o) {
    if (!o.activeInHierarchy() || o.GetComponent<Canvas>()) return;
    if (Hit(o, screenPx)) top = &o;
    for (GameObject* child : o.children()) world(*child);
  };
  auto& e = const_cast<Engine&>(engine);
  for (Scene* scene : {&e.activeScene(), &e.persistentScene()}) {
    for (GameObject* root : scene->roots()) world(*root);
  }
  for (GameObject* root : CanvasRoots(engine)) visit(*root);
  return top;
}

GameObject* EventSystem::HandlerOf(GameObject& target) {
  const Canvas* canvas = Canvas::Of(target);
  for (GameObject* o = &target; o && Canvas::Of(*o) == canvas; o = o->parent()) {
    if (IsHandler(*o)) return o;
  }
  return &target;
}

void EventSystem::Install(Engine& engine) {
  Engine* e = &engine;
  engine.input().SetPointerOverUIQuery([e](int, Vector2 screenPx) { return Raycast(*e, screenPx) != nullptr; });
}

void EventSystem::Process(Canvas& caller) {
  Engine& engine = caller.engine();
  PointerMemory& memory = MemoryOf(engine);
  if (!memory.processor) memory = PointerMemory{};
  const std::int64_t frame = engine.time().frameCount();
  if (memory.processed_frame == frame) return;
  memory.processed_frame = frame;
  memory.processor = caller.ref<Component>();

  Input& input = engine.input();
  const PointerEvent event{Input::kMouse, input.mousePosition()};
  if (input.GetMouseButtonDown(0)) {
    GameObject* target = Raycast(engine, event.position);
    GameObject* handler = target ? HandlerOf(*target) : nullptr;
    memory.pressed = handler ? handler->ref() : Ref<GameObject>();
    input.SetSelectedUIElement(handler);
    if (handler) Deliver(*handler, [&](Component& c) { c.OnPointerDown(event); });
  }
  if (input.GetMouseButtonUp(0)) {
    GameObject* pressed = memory.pressed.get();
    memory.pressed.reset();
    if (!pressed) return;
    Deliver(*pressed, [&](Component& c) { c.OnPointerUp(event); });
    GameObject* target = Raycast(engine, event.position);
    if (target && HandlerOf(*target) == pressed) Deliver(*pressed, [&](Component& c) { c.OnPointerClick(event); });
  }
}

}  // namespace engine
