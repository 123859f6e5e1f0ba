#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector.h"

namespace engine {

class Scene;

// An object of a scene: a name, a tag, its own active flag, a place in the hierarchy and a 2D
// transform (position, rotation about z in degrees, scale), with components. The scene owns it;
// everything else holds a Ref. Create objects with Scene::CreateObject, never directly.
class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  // Activating delivers Awake (first time) and OnEnable down the subtree; deactivating delivers
  // OnDisable and cancels the routines of every component that stops being active.
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Moves the object under another parent (nullptr: a root). With worldPositionStays the world
  // position is kept, else the local one.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  // A descendant by child path ("panel/title"); inactive children are found too.
  GameObject* Find(std::string_view path) const;
  bool IsDescendantOf(const GameObject& ancestor) const;

  // Transform. Local values are relative to the parent.
  Vector3 localPosition() const { return local_position_; }
  void SetLocalPosition(Vector3 p) { local_position_ = p; }
  float localEulerZ() const { return local_rotation_; }
  void SetLocalEulerZ(float degrees) { local_rotation_ = degrees; }
  Vector3 localScale() const { return local_scale_; }
  void SetLocalScale(Vector3 s) { local_scale_ = s; }
  Vector3 position() const;
  void SetPosition(Vector3 world);
  float eulerZ() const;
  void SetEulerZ(float degrees);
  Vector3 lossyScale() const;
  // Turns a local point into world coordinates and back.
  Vector3 TransformPoint(Vector3 local) const;
  // TransformPoint of each of `count` points in place, to the same values, in one walk up the
  // parents (each one's turn computed once for all the points).
  void TransformPoints(Vector3* points, std::size_t count) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  // The object's up and right directions in world space.
  Vector3 up() const;
  Vector3 right() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    Attach(std::move(component));
    return result;
  }
  template <class T>
  T* GetComponent() const {
    // The types' numbers sit side by side, so the components that are not a T are passed over
    // without reading them.
    for (std::size_t i = 0; i < component_slots_.size(); ++i) {
      if (component_types::Known<T>(component_slots_[i]) == component_types::kIsNot) continue;
      if (T* t = components_[i]->template As<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy()) {
      if (T* t = GetComponent<T>()) return t;
    }
    for (GameObject* child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Ref<GameObject> ref() { return Ref<GameObject>(this, lifetime_); }
  bool destroyMarked() const { return destroy_marked_; }

 private:
  friend class Scene;
  friend class Engine;

  void Attach(std::unique_ptr<Component> component);
  void ActivationChanged(bool now_active);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool destroy_marked_ = false;
  std::uint64_t place_ = 0;  // rises with the object's place in its scene's list of objects
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vector3 local_position_;
  float local_rotation_ = 0.0f;
  Vector3 local_scale_{1.0f, 1.0f, 1.0f};
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::uint32_t> component_slots_;  // the type number of each component, in order
  std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

}  // namespace engine
