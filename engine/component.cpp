/*
 * Connects a component to its engine: its enabled state, its routines and its delayed calls.
 * Scheduled work is registered under the component's own pointer, by which CancelInvoke,
 * StopAllRoutines and IsInvoking find it again. Those calls do nothing, or return false, without
 * an object, while Invoke and InvokeRepeating need one.
 */
#include "engine/component.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace engine {

std::uint32_t component_types::SlotOf(const std::type_info& type) {
  static std::mutex lock;
  static std::unordered_map<std::type_index, std::uint32_t> slots;
  const std::lock_guard<std::mutex> held(lock);
  // A type seen for the first time takes the current count as its slot: 0, then 1, and so on.
  // Entries are never erased, so a slot stays fixed and unique for the run.
  const auto [it, added] = slots.try_emplace(std::type_index(type), static_cast<std::uint32_t>(slots.size()));
  return it->second;
}

Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }

bool Component::isActiveAndEnabled() const {
  return object_ && enabled_ && !object_->destroyMarked() && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Under an inactive object only the flag changes, since the component was not active before and
  // is not now.
  if (!object_ || !object_->activeInHierarchy()) return;
  if (enabled) {
    engine().Activate(*this);
  } else {
    engine().Deactivate(*this);
  }
}

Scheduler::Id Component::StartRoutine(Routine routine) {
  // Like the engines this one stands in for: a routine of an inactive component does not start.
  if (!isActiveAndEnabled()) return 0;
  return engine().scheduler().Start(std::move(routine), this, lifetime_);
}

void Component::StopRoutine(Scheduler::Id id) {
  if (object_) engine().scheduler().Cancel(id);
}

void Component::StopAllRoutines() {
  if (object_) engine().scheduler().CancelRoutines(this);
}

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
  engine().scheduler().Invoke(std::move(name), delay, -1.0f, std::move(fn), this, lifetime_);
}

void Component::InvokeRepeating(std::string name, float delay, float interval, std::function<void()> fn) {
  // A negative interval becomes 0, so that it cannot be mistaken for the -1 that Invoke passes for
  // a single call.
  engine().scheduler().Invoke(std::move(name), delay, interval < 0.0f ? 0.0f : interval, std::move(fn), this,
                              lifetime_);
}

void Component::CancelInvoke(std::string_view name) {
  if (object_) engine().scheduler().CancelInvoke(this, name);
}

bool Component::IsInvoking(std::string_view name) const {
  return object_ && object_->scene().engine().scheduler().IsInvoking(this, name);
}

}  // namespace engine
