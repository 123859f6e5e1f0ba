#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Component;
class Engine;

// The components of one kind on the objects a walk of the engine's scenes visits (the active
// scene, then the kept objects; roots in order, each before its children; an object's components
// in the order they were added), objects marked for destruction left out, inactive ones kept.
// The list is found again only when the engine's hierarchy version has moved, so a pass that
// runs every frame (drawing, sound) does not walk every object of a scene that did not change.
// What the list holds is chosen by a test on the component that may read only what moves the
// version (the component's kind, its object's place in the hierarchy and the object's other
// components), never a flag or field that changes without it.
class SceneComponents {
 public:
  using Keep = bool (*)(const Component& component);
  explicit SceneComponents(Keep keep) : keep_(keep) {}

  const std::vector<Component*>& Of(const Engine& engine);

 private:
  Keep keep_;
  const Engine* engine_ = nullptr;
  std::uint64_t version_ = 0;
  std::vector<Component*> found_;
};

}  // namespace engine
