#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/scheduler.h"

namespace engine {

class Collider2D;
class Engine;
class GameObject;
class Scene;
struct PointerEvent;

// The base of every behaviour. The engine calls the hooks below; each has a no-op default, so a
// component overrides only what it uses.
//
// Order of calls: Awake once, when the component's object is first active (at once for an active
// object, after the builder returns for objects made by a scene or template builder); OnEnable
// each time it becomes active and enabled; Start once, before its first Update, in the start pass
// of the next frame; Update every frame while active and enabled; OnGUI in the interface pass after
// the routines; OnDisable when it stops being active and enabled (its routines are cancelled then);
// OnDestroy when its object is destroyed or its scene unloaded.
//
// A component made with `new` and never added to an object (a process-wide record that forwards
// from a scene component) has no object: gameObject() must not be called on it.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  // The contact pass (after the update pass) found this object's collider newly overlapping
  // `other`. Called on every component of the object, enabled or not; see ContactSystem for the
  // order. Destroying here only marks (the object goes at the end of the frame); a collider made
  // here takes part from the next pass on.
  virtual void OnContactBegin(Collider2D& other) {}
  // An event of the clip that this object's Animator plays (a named event or the clip's end
  // event), called on every component of the object from the Animator's Update.
  virtual void OnAnimationEvent(std::string_view name) {}
  // Pointer events of the UI layer, for the element this component sits on.
  virtual void OnPointerDown(const PointerEvent& event) {}
  virtual void OnPointerUp(const PointerEvent& event) {}
  virtual void OnPointerClick(const PointerEvent& event) {}
  // A press that moved on becomes a drag of the scroll view it lies in (see EventSystem); the
  // wheel turns the one under the mouse.
  virtual void OnBeginDrag(const PointerEvent& event) {}
  virtual void OnDrag(const PointerEvent& event) {}
  virtual void OnEndDrag(const PointerEvent& event) {}
  virtual void OnScroll(const PointerEvent& event) {}

  bool HasObject() const { return object_ != nullptr; }
  GameObject& gameObject() const { return *object_; }
  Scene& scene() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  // A handle that reads as empty once this component is destroyed.
  template <class T = Component>
  Ref<T> ref() {
    return Ref<T>(static_cast<T*>(this), lifetime_);
  }

  // Routines belong to this component; see engine/routine.h for what they can wait for.
  Scheduler::Id StartRoutine(Routine routine);
  void StopRoutine(Scheduler::Id id);
  void StopAllRoutines();

  // Delayed and repeated calls on the fixed-step clock. They keep running while the component is
  // disabled and end when it is destroyed.
  void Invoke(std::string name, float delay, std::function<void()> fn);
  void InvokeRepeating(std::string name, float delay, float interval, std::function<void()> fn);
  void CancelInvoke(std::string_view name = "");
  bool IsInvoking(std::string_view name = "") const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;

  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_called_ = false;  // OnEnable delivered and not yet matched by OnDisable
  int order_ = 0;
  std::uint64_t serial_ = 0;
  std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

}  // namespace engine
