/*
 * Keeps the object tree consistent and derives world values from it. Only local position, rotation
 * and scale are stored: the world getters walk up the parents on each call, and the world setters
 * turn their input into local values. An object is listed in its parent's children or, without a
 * parent, in its scene's roots, and the engine is told when its place or components change.
 * Activation spreads from an object to its components, then to its children.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// `v` turned by the angle whose cosine and sine are `c` and `s`.
Vector3 Turn(Vector3 v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c, v.z}; }

Vector3 Rotate(Vector3 v, float degrees) {
  const float r = degrees * kDegToRad;
  return Turn(v, std::cos(r), std::sin(r));
}

// A scale of zero has no inverse; 0 in its place keeps infinity and NaN out of
// InverseTransformPoint.
float SafeInverse(float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; }

}  // namespace

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!o->active_) return false;
  }
  return true;
}

// Under an inactive parent the flag changes, but the effective state is false before and after, so
// no component is told.
void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  const bool before = activeInHierarchy();
  active_ = active;
  const bool after = activeInHierarchy();
  if (before != after) ActivationChanged(after);
}

void GameObject::ActivationChanged(bool now_active) {
  Engine& engine = scene_->engine();
  for (auto& c : components_) {
    if (now_active) {
      engine.Activate(*c);
    } else {
      engine.Deactivate(*c);
    }
  }
  for (GameObject* child : children_) {
    // A child switched off itself was inactive before and stays so, and its subtree with it.
    if (child->active_) child->ActivationChanged(now_active);
  }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  // Going under itself or a descendant would close a loop, and walks up the parents would not end.
  if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(*this))) return;
  // Read while the old parent is still linked, since these values come through parent_. Scale is
  // not kept, so lossyScale may change.
  const Vector3 world_position = position();
  const float world_rotation = eulerZ();
  const bool before = activeInHierarchy();
  if (parent && &parent->scene() != scene_) return;  // objects move between scenes only as roots

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else {
    auto& roots = scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    scene_->roots_.push_back(this);
  }
  scene_->engine().HierarchyChanged();
  if (worldPositionStays) {
    SetPosition(world_position);
    SetEulerZ(world_rotation);
  }
  const bool after = activeInHierarchy();
  if (before != after) ActivationChanged(after);
}

int GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// The index counts the siblings without this object: in a, b, c moving a to 1 gives b, a, c. Out
// of range it is clamped, so 99 means last.
void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  scene_->engine().HierarchyChanged();
}

// Each part takes the first child of that name not marked for destruction and never goes back to
// try a later namesake. An empty path gives null.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const GameObject* child : current->children_) {
      if (!child->destroy_marked_ && child->name_ == part) {
        next = child;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<GameObject*>(current);
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

// Scales, turns, then shifts, from the object up to its root. With scale 2, rotation 90 and
// position (5, 0, 0), the local point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
Vector3 GameObject::TransformPoint(Vector3 local) const {
  Vector3 p = local;
  for (const GameObject* o = this; o; o = o->parent_) {
    p = Vector3(p.x * o->local_scale_.x, p.y * o->local_scale_.y, p.z * o->local_scale_.z);
    p = Rotate(p, o->local_rotation_) + o->local_position_;
  }
  return p;
}

void GameObject::TransformPoints(Vector3* points, std::size_t count) const {
  for (const GameObject* o = this; o; o = o->parent_) {
    const float r = o->local_rotation_ * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    for (std::size_t i = 0; i < count; ++i) {
      Vector3& p = points[i];
      p = Vector3(p.x * o->local_scale_.x, p.y * o->local_scale_.y, p.z * o->local_scale_.z);
      p = Turn(p, c, s) + o->local_position_;
    }
  }
}

// Undoes TransformPoint in reverse, outermost parent first: shift back, turn back, divide by the
// scale.
Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = Rotate(p - local_position_, -local_rotation_);
  return {p.x * SafeInverse(local_scale_.x), p.y * SafeInverse(local_scale_.y), p.z * SafeInverse(local_scale_.z)};
}

Vector3 GameObject::position() const { return parent_ ? parent_->TransformPoint(local_position_) : local_position_; }

void GameObject::SetPosition(Vector3 world) {
  local_position_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float GameObject::eulerZ() const {
  float r = 0.0f;
  for (const GameObject* o = this; o; o = o->parent_) r += o->local_rotation_;
  return r;
}

// Under parents whose rotations add up to 30, 90 is stored as 60; angles are not wrapped.
void GameObject::SetEulerZ(float degrees) { local_rotation_ = degrees - (parent_ ? parent_->eulerZ() : 0.0f); }

Vector3 GameObject::lossyScale() const {
  Vector3 s = local_scale_;
  for (const GameObject* o = parent_; o; o = o->parent_) {
    s = Vector3(s.x * o->local_scale_.x, s.y * o->local_scale_.y, s.z * o->local_scale_.z);
  }
  return s;
}

Vector3 GameObject::up() const { return Rotate(Vector3(0, 1, 0), eulerZ()); }
Vector3 GameObject::right() const { return Rotate(Vector3(1, 0, 0), eulerZ()); }

// Slot and component are appended together, as GetComponent reads both lists at one index.
// Register comes before Activate; on an inactive object, activation is left to ActivationChanged.
void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  c.type_slot_ = component_types::SlotOf(typeid(c));
  component_slots_.push_back(c.type_slot_);
  components_.push_back(std::move(component));
  scene_->engine().HierarchyChanged();
  scene_->engine().Register(c);
  if (activeInHierarchy()) scene_->engine().Activate(c);
}

}  // namespace engine
