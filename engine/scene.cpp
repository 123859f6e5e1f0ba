/*
 * Owns a scene's objects in one flat list, while raw pointers for roots, parents and children form
 * the hierarchy over it. Creating an object or marking one for destruction tells the engine that
 * the hierarchy changed. Destroy only marks, so pointers stay usable until the engine removes the
 * objects. Build batches collect new components and wake them together when the outermost one
 * closes.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& result = *object;
  result.place_ = next_place_++;
  objects_.push_back(std::move(object));
  // A parent from another scene is ignored and the object becomes a root, so no hierarchy spans
  // two scenes.
  if (parent && &parent->scene() == this) {
    result.parent_ = parent;
    parent->children_.push_back(&result);
  } else {
    roots_.push_back(&result);
  }
  engine_->HierarchyChanged();
  return result;
}

void Scene::MarkSubtree(GameObject& object) {
  // Destroying a child and then its parent reaches the child twice; this test keeps it in marked_
  // once.
  if (!object.destroy_marked_) {
    object.destroy_marked_ = true;
    marked_.push_back(&object);
  }
  for (GameObject* child : object.children_) MarkSubtree(*child);
}

void Scene::Destroy(GameObject& object) {
  if (object.destroy_marked_) return;
  MarkSubtree(object);
  has_marked_ = true;
  engine_->HierarchyChanged();
}

void Scene::Destroy(GameObject& object, float delay) {
  if (delay <= 0.0f) {
    Destroy(object);
    return;
  }
  Ref<GameObject> target = object.ref();
  // The negative interval makes the timer fire once. The handle guards against an object that is
  // gone by then, and asking it for its scene covers a move to another scene during the delay.
  engine_->scheduler().Invoke("Destroy", delay, -1.0f, [target] {
    if (GameObject* o = target.get()) o->scene().Destroy(*o);
  }, nullptr, target.lifetime());
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  const std::size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view root_name = nameOrPath.substr(0, slash);
    for (GameObject* root : roots_) {
      if (root->destroy_marked_ || !root->active_ || root->name_ != root_name) continue;
      // Several roots may share the name, so a failed search below one goes on to the next.
      // "A/B/C" picks root "A" and asks it for "B/C".
      if (GameObject* found = root->Find(nameOrPath.substr(slash + 1))) return found;
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  Walk([&](GameObject& o) {
    if (!found && o.name() == nameOrPath && o.activeInHierarchy()) found = &o;
  });
  return found;
}

// The whole string is compared with each object's own name, so a slash does not start a path here.
GameObject* Scene::FindIncludingInactive(std::string_view name) const {
  GameObject* found = nullptr;
  Walk([&](GameObject& o) {
    if (!found && o.name() == name) found = &o;
  });
  return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  Walk([&](GameObject& o) {
    if (!found && o.tag() == tag && o.activeInHierarchy()) found = &o;
  });
  return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  Walk([&](GameObject& o) {
    if (o.tag() == tag && o.activeInHierarchy()) found.push_back(&o);
  });
  return found;
}

std::vector<std::unique_ptr<GameObject>> Scene::ReleaseSubtree(GameObject& root) {
  std::vector<std::unique_ptr<GameObject>> moved;
  // Only a root can move; for a child the result is empty and nothing changes.
  if (root.parent_) return moved;
  roots_.erase(std::remove(roots_.begin(), roots_.end(), &root), roots_.end());
  for (auto& owned : objects_) {
    if (owned.get() == &root || owned->IsDescendantOf(root)) moved.push_back(std::move(owned));
  }
  std::erase_if(objects_, [](const auto& p) { return p == nullptr; });
  return moved;
}

void Scene::AdoptSubtree(GameObject& root, std::vector<std::unique_ptr<GameObject>> objects) {
  for (auto& owned : objects) {
    owned->scene_ = this;
    // New numbers from this scene's counter place the arrivals after the objects already created
    // here, in the order they were handed over.
    owned->place_ = next_place_++;
    if (owned->destroy_marked_) marked_.push_back(owned.get());
    objects_.push_back(std::move(owned));
  }
  roots_.push_back(&root);
}

Scene::BuildBatch::BuildBatch(Scene& scene) : scene_(scene) { ++scene_.build_depth_; }

Scene::BuildBatch::~BuildBatch() {
  // A template built inside a scene builder takes the depth from 2 to 1 here and wakes nothing;
  // the scene's own batch then reaches 0.
  if (--scene_.build_depth_ > 0) return;
  // Wake what the builder made, in execution order, then in order of creation.
  std::vector<Component*> waking = std::move(scene_.pending_awake_);
  scene_.pending_awake_.clear();
  std::stable_sort(waking.begin(), waking.end(), [](const Component* a, const Component* b) {
    return a->order_ != b->order_ ? a->order_ < b->order_ : a->serial_ < b->serial_;
  });
  for (Component* c : waking) {
    // Tested just before each wake, since a component woken earlier in this loop may have
    // deactivated or destroyed this one's object.
    if (c->HasObject() && !c->gameObject().destroyMarked() && c->gameObject().activeInHierarchy()) {
      scene_.engine().Activate(*c);
    }
  }
}

}  // namespace engine
