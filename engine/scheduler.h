#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine.h"

namespace engine {

class Time;

// Steps routines and timers (delayed and repeated calls) with the engine's clocks. Each routine
// and timer has an owner token: when the token expires (the owning component is destroyed) the
// entry is dropped. Routines are also cancelled explicitly when their component stops being
// active and enabled. Entries may be started and cancelled from inside a routine or a timer.
class Scheduler {
 public:
  using Id = std::uint64_t;

  explicit Scheduler(const Time& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the routine at once up to its first wait, then keeps it. `owner` identifies the entries
  // of one component for CancelOwner; `lifetime` expires with the owner.
  Id Start(Routine routine, const void* owner, std::weak_ptr<void> lifetime);
  void Cancel(Id id);
  // Cancels every routine of the owner (timers stay: they belong to the owner until it is destroyed).
  void CancelRoutines(const void* owner);
  bool IsRunning(Id id) const;
  std::size_t RoutineCount() const;

  // Calls `fn` after `delay` seconds of the fixed-step clock, then every `interval` seconds when
  // interval >= 0 (a repeated call keeps its overshoot). At most one call per timer per frame.
  Id Invoke(std::string name, float delay, float interval, std::function<void()> fn,
            const void* owner, std::weak_ptr<void> lifetime);
  void CancelInvoke(const void* owner, std::string_view name);  // "" cancels all of the owner's
  bool IsInvoking(const void* owner, std::string_view name) const;

  // The routine pass after the update pass: frame, seconds and predicate waits, then timers.
  void Tick();
  // The end-of-frame pass after the interface pass.
  void TickEndOfFrame();

 private:
  struct RoutineEntry {
    Id id = 0;
    Routine::Handle root;
    const void* owner = nullptr;
    std::weak_ptr<void> lifetime;
    bool running = false;
    bool cancelled = false;
  };
  struct TimerEntry {
    Id id = 0;
    std::string name;
    double fire_at = 0.0;
    float interval = -1.0f;
    std::function<void()> fn;
    const void* owner = nullptr;
    std::weak_ptr<void> lifetime;
    bool cancelled = false;
  };

  void Drive(RoutineEntry& entry, Routine::Handle from);
  bool Ready(const Routine::promise_type& leaf, bool end_of_frame) const;
  void Step(bool end_of_frame);
  void Drop(RoutineEntry& entry);
  void Compact();

  const Time& time_;
  Id next_id_ = 1;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<TimerEntry>> timers_;
};

}  // namespace engine
