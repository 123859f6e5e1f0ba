#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"

namespace engine {

class Engine;

// A loaded scene: it owns its objects. Destruction is deferred: Destroy marks an object and its
// subtree, and the engine removes marked objects at a fixed point of the frame (after the update
// and interface passes, before drawing). Finds walk the hierarchy in scene order: roots in order
// of creation, each followed by its children in sibling order.
class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject& object);
  void Destroy(GameObject& object, float delay);

  // The first active object of that name; a path ("root/panel") starts at a root of that
  // name and continues through children, which may be inactive below an active root.
  GameObject* Find(std::string_view nameOrPath) const;
  // The same, also among inactive objects.
  GameObject* FindIncludingInactive(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    Walk([&](GameObject& o) {
      if (found || !(includeInactive || o.activeInHierarchy())) return;
      found = o.GetComponent<T>();
    });
    return found;
  }
  // Every object in scene order.
  template <class Visit>
  void Walk(Visit&& visit) const {
    for (GameObject* root : roots_) WalkFrom(*root, visit);
  }
  const std::vector<GameObject*>& roots() const { return roots_; }
  std::size_t objectCount() const { return objects_.size(); }

  // While a build batch is open (a scene or template builder runs), Awake and OnEnable wait until
  // the outermost batch closes, so builders can set fields before the components wake.
  class BuildBatch {
   public:
    explicit BuildBatch(Scene& scene);
    ~BuildBatch();
    BuildBatch(const BuildBatch&) = delete;
    BuildBatch& operator=(const BuildBatch&) = delete;

   private:
    Scene& scene_;
  };
  bool building() const { return build_depth_ > 0; }

 private:
  friend class Engine;
  friend class GameObject;

  // `object` and its children in scene order, the objects marked for destruction left out.
  template <class Visit>
  static void WalkFrom(GameObject& object, Visit& visit) {
    if (object.destroy_marked_) return;
    visit(object);
    for (GameObject* child : object.children_) WalkFrom(*child, visit);
  }

  // Moving a root object and its subtree between scenes.
  std::vector<std::unique_ptr<GameObject>> ReleaseSubtree(GameObject& root);
  void AdoptSubtree(GameObject& root, std::vector<std::unique_ptr<GameObject>> objects);
  void MarkSubtree(GameObject& object);

  Engine* engine_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> pending_awake_;
  // The objects marked since the last flush, each once; the flush takes them in scene order.
  std::vector<GameObject*> marked_;
  std::uint64_t next_place_ = 0;
  int build_depth_ = 0;
  bool has_marked_ = false;
};

}  // namespace engine
