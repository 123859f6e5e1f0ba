/*
 * Caches the components that pass keep_, rebuilding the list in place, so a returned reference
 * shows later rebuilds too.
 */
#include "engine/scene_components.h"

#include "engine/engine.h"

namespace engine {

const std::vector<Component*>& SceneComponents::Of(const Engine& engine) {
  // The engine is compared as well, because two engines can have equal version numbers.
  if (engine_ == &engine && version_ == engine.hierarchyVersion()) return found_;
  engine_ = &engine;
  version_ = engine.hierarchyVersion();
  found_.clear();
  auto& e = const_cast<Engine&>(engine);
  for (Scene* scene : {&e.activeScene(), &e.persistentScene()}) {
    scene->Walk([&](GameObject& object) {
      for (const auto& owned : object.components()) {
        if (keep_(*owned)) found_.push_back(owned.get());
      }
    });
  }
  return found_;
}

}  // namespace engine
