#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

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
namespace component_types {

// Every type of component that is added to an object gets a small number of its own, and each
// type asked for (GetComponent<T>, Component::As<T>) remembers per number whether that type is
// one, so that a type check is two loads where a dynamic_cast walks the class tree and compares
// type names. Types past kSlots are checked with dynamic_cast.
inline constexpr std::uint32_t kSlots = 2048;
inline constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};
std::uint32_t SlotOf(const std::type_info& type);

enum Answer : std::int8_t { kUnknown = 0, kIs = 1, kIsNot = 2 };
template <class T>
inline std::atomic<std::int8_t> answers[kSlots];

// What is known of whether the type numbered `slot` is a T, without looking at a component.
template <class T>
Answer Known(std::uint32_t slot) {
  if (slot >= kSlots) return kUnknown;
  return static_cast<Answer>(answers<std::remove_cv_t<T>>[slot].load(std::memory_order_relaxed));
}

}  // namespace component_types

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

  // This component as a T (a type it is or derives from), else nullptr: what dynamic_cast gives,
  // at the cost of a table look-up once the answer for this component's type is known.
  template <class T>
  T* As() {
    return const_cast<T*>(static_cast<const Component*>(this)->As<const T>());
  }
  template <class T>
  const T* As() const {
    using Plain = std::remove_cv_t<T>;
    if (type_slot_ >= component_types::kSlots) return dynamic_cast<const Plain*>(this);
    std::atomic<std::int8_t>& known = component_types::answers<Plain>[type_slot_];
    const std::int8_t answer = known.load(std::memory_order_relaxed);
    if (answer == component_types::kIsNot) return nullptr;
    if (answer == component_types::kIs) {
      if constexpr (std::is_base_of_v<Component, Plain> && requires(const Component* c) { static_cast<const Plain*>(c); }) {
        return static_cast<const Plain*>(this);
      } else {
        return dynamic_cast<const Plain*>(this);
      }
    }
    const Plain* found = dynamic_cast<const Plain*>(this);
    known.store(found ? component_types::kIs : component_types::kIsNot, std::memory_order_relaxed);
    return found;
  }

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
  std::uint32_t type_slot_ = component_types::kNoSlot;  // set when added to an object
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_called_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool listed_ = false;          // in the engine's list of components that may be active and enabled
  int order_ = 0;
  std::uint64_t serial_ = 0;
  std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

}  // namespace engine
