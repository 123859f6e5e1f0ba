/*
 * Drives components through their lifecycle over two scenes, one replaced on each load and one
 * kept. Activate wakes a component and queues it in waking_ and pending_start_, which the start
 * pass and RunPass consume inside Step. Destruction is put off: objects are marked first, and
 * FlushScene later runs their callbacks, then purges the engine's lists of raw pointers before the
 * objects are freed. While in_frame_ is set a scene load only leaves a name in pending_scene_, so
 * the active scene is not replaced under running callbacks.
 */
#include "engine/engine.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "engine/log.h"

namespace engine {

Engine::Engine()
    : scheduler_(time_),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")),
      active_(std::make_unique<Scene>(*this, "")) {
  camera_.SetScreenSize(960, 560);
  HierarchyChanged();
}

void Engine::HierarchyChanged() {
  // One counter for the whole process, not one per engine; atomic, so engines on different threads
  // still draw different numbers.
  static std::atomic<std::uint64_t> versions{0};
  hierarchy_version_ = ++versions;
}

Engine::~Engine() {
  // Unload both scenes so every OnDestroy runs while the engine is still whole.
  in_frame_ = true;
  for (Scene* scene : {active_.get(), persistent_.get()}) {
    // The loop walks a copy of the roots, so it does not depend on whether Destroy alters roots_.
    for (GameObject* root : std::vector<GameObject*>(scene->roots_)) scene->Destroy(*root);
    FlushScene(*scene);
  }
}

void Engine::Register(Component& component) {
  // The order is read once, here. Changing the ExecutionOrder later leaves registered components
  // as they were, and the sorted lists rely on that.
  component.order_ = execution_order_.Of(typeid(component));
  component.serial_ = next_serial_++;
  added_.push_back(&component);
}

void Engine::Activate(Component& c) {
  if (!c.object_ || c.object_->destroyMarked()) return;
  // Listed even if the object is inactive or its scene still building; RunPass drops it if it is
  // not active by then. listed_ keeps a component from being queued twice.
  if (!c.listed_) {
    c.listed_ = true;
    waking_.push_back(&c);
  }
  Scene& scene = c.object_->scene();
  // While the scene builds, neither Awake nor OnEnable runs here; the component is only noted,
  // once, in the order of the calls.
  if (scene.building()) {
    if (std::find(scene.pending_awake_.begin(), scene.pending_awake_.end(), &c) == scene.pending_awake_.end()) {
      scene.pending_awake_.push_back(&c);
    }
    return;
  }
  if (!c.object_->activeInHierarchy()) return;
  // The flag is set before the call, so an Activate that comes from inside Awake does not run it
  // again.
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Awake may have disabled the component, deactivated or marked its object, or already led to
  // OnEnable through a nested call, so everything is tested afresh. enabled_called_ pairs each
  // OnEnable with one OnDisable.
  if (c.enabled_ && !c.enabled_called_ && c.object_->activeInHierarchy() && !c.object_->destroyMarked()) {
    c.enabled_called_ = true;
    c.OnEnable();
    // Deactivate leaves pending_start_ alone, so a component disabled and enabled again before its
    // first start pass is still queued; hence the search.
    if (!c.started_ && std::find(pending_start_.begin(), pending_start_.end(), &c) == pending_start_.end()) {
      pending_start_.push_back(&c);
    }
  }
}

void Engine::Deactivate(Component& c) {
  if (c.enabled_called_) {
    c.enabled_called_ = false;
    c.OnDisable();
  }
  // Comes after OnDisable, so routines started there are cancelled too.
  scheduler_.CancelRoutines(&c);
}

// No two components compare equal, which is what lets a binary search find one exact component. As
// order and serial, (-5, 9) comes before (0, 2), and (0, 2) before (0, 3).
bool Engine::RunsBefore(const Component* a, const Component* b) {
  return a->order_ != b->order_ ? a->order_ < b->order_ : a->serial_ < b->serial_;
}

const std::vector<Component*>& Engine::SortedComponents() {
  if (!added_.empty()) {
    std::sort(added_.begin(), added_.end(), RunsBefore);
    // Kept as an offset because the insert may reallocate sorted_ and invalidate an iterator.
    const auto middle = static_cast<std::ptrdiff_t>(sorted_.size());
    sorted_.insert(sorted_.end(), added_.begin(), added_.end());
    std::inplace_merge(sorted_.begin(), sorted_.begin() + middle, sorted_.end(), RunsBefore);
    added_.clear();
  }
  return sorted_;
}

void Engine::RunStartPass() {
  // The queue is taken whole, so a component enabled by a Start below waits for the next start
  // pass and gets no Update until then, as RunPass skips what has not started.
  std::vector<Component*> pending = std::move(pending_start_);
  pending_start_.clear();
  std::sort(pending.begin(), pending.end(), RunsBefore);
  for (Component* c : pending) {
    if (c->started_) continue;
    if (c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    } else if (c->enabled_called_) {
      // OnEnable has run but the component is not active and enabled just now, so it stays queued.
      // One that has had its OnDisable is let go, since Activate will queue it again.
      pending_start_.push_back(c);
    }
  }
}

std::size_t Engine::PlaceWaking(std::size_t place) {
  std::size_t before = 0;
  for (Component* c : waking_) {
    const auto it = std::lower_bound(awake_.begin(), awake_.end(), c, RunsBefore);
    if (it != awake_.end() && *it == c) continue;  // dropped earlier in this pass, its place kept
    if (static_cast<std::size_t>(it - awake_.begin()) <= place) ++before;
    awake_.insert(it, c);
  }
  waking_.clear();
  return before;
}

void Engine::RunPass(void (Component::*hook)()) {
  if (!waking_.empty()) {
    // Many at once after a load: merged in one go.
    std::sort(waking_.begin(), waking_.end(), RunsBefore);
    const auto middle = static_cast<std::ptrdiff_t>(awake_.size());
    awake_.insert(awake_.end(), waking_.begin(), waking_.end());
    std::inplace_merge(awake_.begin(), awake_.begin() + middle, awake_.end(), RunsBefore);
    waking_.clear();
  }
  // Like a walk of every component in sorted_: one woken during the pass is called in this pass
  // when its place comes after the caller's.
  bool dropped = false;
  // Walked by index, as PlaceWaking can insert into awake_ during the pass and invalidate
  // iterators.
  for (std::size_t i = 0; i < awake_.size(); ++i) {
    Component* c = awake_[i];
    if (!c->isActiveAndEnabled()) {
      c->listed_ = false;
      dropped = true;
    } else if (c->started_) {
      (c->*hook)();
    }
    if (!waking_.empty()) i += PlaceWaking(i);
  }
  if (dropped) std::erase_if(awake_, [](const Component* c) { return !c->listed_; });
}

void Engine::Step(float frameSeconds) {
  // Polled before in_frame_ is set, so a LoadScene made during the poll takes effect at once.
  http_.Poll();
  in_frame_ = true;
  time_.Advance(frameSeconds);
  device_.SetElapsed(time_.frameClock());
  input_.BeginFrame();
  RunStartPass();
  RunPass(&Component::Update);
  contacts_.RunPass();
  scheduler_.Tick();
  RunPass(&Component::OnGUI);
  scheduler_.TickEndOfFrame();
  // Still inside the frame, so a load requested by an OnDestroy waits for ApplySceneLoad below
  // instead of replacing the scene being flushed.
  FlushDestroyed();
  in_frame_ = false;
  ApplySceneLoad();
  input_.EndFrame();
}

void Engine::StepFrames(int frames, float frameSeconds) {
  // Quit is tested between frames, so the frame that requests it is completed.
  for (int i = 0; i < frames && !quit_requested_; ++i) Step(frameSeconds);
}

namespace {

// Removes the elements at `places` (rising) from `list`, keeping the others in order.
template <class T>
void RemovePlaces(std::vector<T>& list, const std::vector<std::size_t>& places) {
  if (places.empty()) return;
  // With the list a b c d e and places 1 and 3, kept starts at 1, c moves to 1 and e to 2, and the
  // resize to 3 leaves a c e.
  std::size_t kept = places.front();
  std::size_t next = 0;
  for (std::size_t i = places.front(); i < list.size(); ++i) {
    if (next < places.size() && places[next] == i) {
      ++next;
      continue;
    }
    // In a list of owning pointers, moving a kept element over a removed one frees the removed
    // object at that moment.
    list[kept++] = std::move(list[i]);
  }
  list.resize(kept);
}

// Removes the `dead` found in `list`, which is in RunsBefore order (as `dead` need not be).
template <class Order>
void RemoveSorted(std::vector<Component*>& list, const std::vector<Component*>& dead, Order runsBefore) {
  std::vector<std::size_t> places;
  for (const Component* c : dead) {
    const auto it = std::lower_bound(list.begin(), list.end(), c, runsBefore);
    // A dead component that is not in this list, such as one still waiting in added_, is simply
    // not found.
    if (it != list.end() && *it == c) places.push_back(static_cast<std::size_t>(it - list.begin()));
  }
  std::sort(places.begin(), places.end());
  RemovePlaces(list, places);
}

}  // namespace

void Engine::FlushScene(Scene& scene) {
  while (scene.has_marked_) {
    // Cleared before the callbacks, so a mark they make brings another round.
    scene.has_marked_ = false;
    // The objects marked so far, in the order of the scene's list; those marked by the callbacks
    // below go in the next round, after their own callbacks.
    std::vector<GameObject*> marked = std::move(scene.marked_);
    scene.marked_.clear();
    std::erase_if(marked, [&](const GameObject* o) { return &o->scene() != &scene; });  // moved away
    std::sort(marked.begin(), marked.end(), [](const GameObject* a, const GameObject* b) { return a->place_ < b->place_; });
    // An object marked twice would get its callbacks twice, and the repeated place would stop
    // RemovePlaces from removing any later one.
    marked.erase(std::unique(marked.begin(), marked.end()), marked.end());
    // Callbacks first, while every marked object still exists.
    for (GameObject* o : marked) {
      for (auto& c : o->components_) {
        Deactivate(*c);
        if (c->awoken_) c->OnDestroy();
      }
    }
    std::vector<Component*> dead;
    for (GameObject* o : marked) {
      for (auto& c : o->components_) {
        dead.push_back(c.get());
        // Deactivate has cancelled routines already, but OnDestroy may have started new ones.
        scheduler_.CancelRoutines(c.get());
        scheduler_.CancelInvoke(c.get(), "");
        c->lifetime_.reset();
      }
      o->lifetime_.reset();
      if (o->parent_ && !o->parent_->destroy_marked_) {
        auto& siblings = o->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
      }
    }
    // The dead are found in the sorted lists by their order, so the living are not read.
    RemoveSorted(sorted_, dead, RunsBefore);
    RemoveSorted(awake_, dead, RunsBefore);
    auto is_dead = [](const Component* c) { return !c->lifetime_; };
    // These lists are not kept in RunsBefore order, so they are swept whole, with the lifetime_
    // reset above as the sign of a dead component.
    std::erase_if(waking_, is_dead);
    std::erase_if(added_, is_dead);
    std::erase_if(pending_start_, is_dead);
    std::erase_if(scene.pending_awake_, is_dead);
    std::erase_if(scene.roots_, [](const GameObject* o) { return !o->lifetime_; });
    // marked is sorted by place_, so the places come out rising, as RemovePlaces requires.
    std::vector<std::size_t> places;
    for (const GameObject* o : marked) {
      const auto it = std::lower_bound(scene.objects_.begin(), scene.objects_.end(), o->place_,
                                       [](const auto& owned, std::uint64_t place) { return owned->place_ < place; });
      if (it != scene.objects_.end() && it->get() == o) places.push_back(static_cast<std::size_t>(it - scene.objects_.begin()));
    }
    // Frees the objects and the components they own. It must follow the sweeps above, which still
    // read the dead through raw pointers.
    RemovePlaces(scene.objects_, places);
    HierarchyChanged();
  }
}

void Engine::FlushDestroyed() {
  FlushScene(*active_);
  FlushScene(*persistent_);
}

bool Engine::LoadScene(std::string_view name) {
  if (!resources_.FindScene(name)) {
    Log::Warning("no scene named \"" + std::string(name) + "\"; the load is ignored");
    return false;
  }
  // A second request in the same frame replaces the first, so only the last scene named is built.
  pending_scene_ = std::string(name);
  if (!in_frame_) ApplySceneLoad();
  return true;
}

void Engine::ApplySceneLoad() {
  if (pending_scene_.empty()) return;
  // Taken out before the build, so a load requested while unloading or building can leave its own
  // name for a later frame.
  std::string name = std::move(pending_scene_);
  pending_scene_.clear();
  BuildScene(name);
}

void Engine::BuildScene(std::string_view name) {
  const Resources::SceneBuilder* builder = resources_.FindScene(name);
  if (!builder) return;
  const bool was_in_frame = in_frame_;
  in_frame_ = true;  // a load requested while unloading or building waits for the end of a frame
  for (GameObject* root : std::vector<GameObject*>(active_->roots_)) active_->Destroy(*root);
  // The old scene's OnDestroy callbacks run while it is still the active scene, before the new one
  // exists.
  FlushScene(*active_);
  active_ = std::make_unique<Scene>(*this, std::string(name));
  HierarchyChanged();
  {
    // The inner block ends the batch before in_frame_ is restored, so whatever its end sets off
    // still counts as inside a frame.
    Scene::BuildBatch batch(*active_);
    (*builder)(*active_);
  }
  in_frame_ = was_in_frame;
}

void Engine::SetApplicationPaused(bool paused) {
  const bool was_in_frame = in_frame_;
  in_frame_ = true;
  // A copy, because a callback may call RequestQuit, whose SortedComponents can merge newcomers
  // into sorted_ and reallocate it.
  const std::vector<Component*> components = SortedComponents();
  for (Component* c : components) {
    if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  }
  in_frame_ = was_in_frame;
  if (!in_frame_) FlushDestroyed();
}

void Engine::RequestQuit() {
  if (quit_requested_) return;
  // Set before the callbacks, so a RequestQuit made by one of them returns at once.
  quit_requested_ = true;
  const std::vector<Component*> components = SortedComponents();
  for (Component* c : components) {
    if (c->isActiveAndEnabled()) c->OnApplicationQuit();
  }
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
  if (GameObject* o = active_->Find(nameOrPath)) return o;
  return persistent_->Find(nameOrPath);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  if (GameObject* o = active_->FindWithTag(tag)) return o;
  return persistent_->FindWithTag(tag);
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found = active_->FindGameObjectsWithTag(tag);
  std::vector<GameObject*> kept = persistent_->FindGameObjectsWithTag(tag);
  found.insert(found.end(), kept.begin(), kept.end());
  return found;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  // For a child, the whole tree from its root is moved, not the child alone.
  GameObject* root = &object;
  while (root->parent()) root = root->parent();
  Scene& from = root->scene();
  if (&from == persistent_.get()) return;
  persistent_->AdoptSubtree(*root, from.ReleaseSubtree(*root));
  HierarchyChanged();
}

GameObject* Engine::Instantiate(std::string_view templatePath, GameObject* parent) {
  const Resources::TemplateBuilder* builder = resources_.FindTemplate(templatePath);
  if (!builder) {
    Log::Warning("no template at \"" + std::string(templatePath) + "\"");
    return nullptr;
  }
  // The parent decides the scene, so an object made under a kept parent is kept too.
  Scene& scene = parent ? parent->scene() : *active_;
  GameObject* made = nullptr;
  {
    Scene::BuildBatch batch(scene);
    made = &(*builder)(scene);
    // Parented before the batch ends, so an Awake that Activate holds back during the build finds
    // the parent in place.
    if (parent) made->SetParent(parent, false);
  }
  return made;
}

void Engine::Destroy(GameObject& object, float delay) { object.scene().Destroy(object, delay); }

}  // namespace engine
