/*
 * Runs coroutines and timers in two passes: Tick steps routines and then fires due timers, while
 * TickEndOfFrame resumes only routines waiting for the end of the frame. An entry holds the
 * outermost coroutine; Step follows its children to the innermost one, Ready tests that one's
 * wait, and Drive resumes it until it has to wait again. Cancelled and finished entries stay in
 * the vectors until Compact runs after the loops, so indexes hold while callbacks add or cancel
 * work.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log.h"
#include "engine/time.h"

namespace engine {

Scheduler::~Scheduler() {
  for (auto& entry : routines_) {
    // Destroying the root is enough, since each promise destroys its child.
    if (entry->root) entry->root.destroy();
  }
}

// Runs the routine up to its first wait before returning. The entry is stored first, so code
// inside the routine can already cancel it by owner. The result is 0 for an empty routine; one
// that finishes at once still gets an id, but IsRunning is false for it.
Scheduler::Id Scheduler::Start(Routine routine, const void* owner, std::weak_ptr<void> lifetime) {
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = next_id_++;
  entry->root = handle;
  entry->owner = owner;
  entry->lifetime = std::move(lifetime);
  RoutineEntry& ref = *entry;
  routines_.push_back(std::move(entry));
  Drive(ref, handle);
  return ref.id;
}

void Scheduler::Drop(RoutineEntry& entry) {
  entry.cancelled = true;
  // A routine that cancels itself is destroyed once it has suspended, never while it runs.
  if (!entry.running && entry.root) {
    Routine::Handle root = std::exchange(entry.root, {});
    root.destroy();
  }
}

void Scheduler::Cancel(Id id) {
  for (auto& entry : routines_) {
    if (entry->id == id) Drop(*entry);
  }
}

void Scheduler::CancelRoutines(const void* owner) {
  for (auto& entry : routines_) {
    if (entry->owner == owner && !entry->cancelled) Drop(*entry);
  }
}

bool Scheduler::IsRunning(Id id) const {
  return std::any_of(routines_.begin(), routines_.end(), [id](const auto& e) {
    return e->id == id && !e->cancelled && e->root && !e->lifetime.expired();
  });
}

std::size_t Scheduler::RoutineCount() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& e) {
    return !e->cancelled && e->root && !e->lifetime.expired();
  }));
}

// Resumes h and keeps going through child starts and child endings without leaving the current
// step, until something has to wait, the root ends or the entry is cancelled.
void Scheduler::Drive(RoutineEntry& entry, Routine::Handle h) {
  entry.running = true;
  for (;;) {
    h.resume();
    // Tested before h.done(), so a routine cancelled during its own step goes straight to the
    // cleanup below.
    if (entry.cancelled) break;
    if (h.done()) {
      if (h.promise().error) {
        try {
          std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
          Log::Warning(std::string("a routine ended with an error: ") + e.what());
        } catch (...) {
          Log::Warning("a routine ended with an unknown error");
        }
      }
      Routine::Handle parent = h.promise().parent;
      // An error is logged and goes no further: a parent continues as if its child had ended
      // normally.
      if (!parent) {
        entry.cancelled = true;  // finished
        break;
      }
      // The link is cleared before the child is destroyed; otherwise the parent's promise would
      // destroy the same frame again.
      parent.promise().child = {};
      parent.promise().wait = Routine::Wait::None;
      h.destroy();
      h = parent;
      continue;
    }
    Routine::promise_type& p = h.promise();
    if (p.wait == Routine::Wait::Child) {
      h = p.child;  // the child starts at once, in the same step
      continue;
    }
    p.suspended_frame = time_.frameCount();
    if (p.wait == Routine::Wait::Seconds) p.wake_at = time_.timeAsDouble() + p.seconds;
    break;
  }
  entry.running = false;
  if (entry.cancelled && entry.root) {
    Routine::Handle root = std::exchange(entry.root, {});
    root.destroy();
  }
}

bool Scheduler::Ready(const Routine::promise_type& leaf, bool end_of_frame) const {
  switch (leaf.wait) {
    case Routine::Wait::EndOfFrame:
      return end_of_frame;
    case Routine::Wait::Frame:
      // The frame must have moved on, so a routine that suspends during a frame is not resumed
      // again in it, even after a wait of 0 seconds.
      return !end_of_frame && time_.frameCount() > leaf.suspended_frame;
    case Routine::Wait::Seconds:
      return !end_of_frame && time_.frameCount() > leaf.suspended_frame &&
             time_.timeAsDouble() + 1e-9 >= leaf.wake_at;
    case Routine::Wait::Until:
      return !end_of_frame && time_.frameCount() > leaf.suspended_frame && (!leaf.until || leaf.until());
    // A routine suspended by an awaitable that sets no wait kind resumes in the next normal pass.
    case Routine::Wait::None:
      return !end_of_frame;
    case Routine::Wait::Child:
      return false;
  }
  return false;
}

void Scheduler::Step(bool end_of_frame) {
  // Routines started during this pass ran up to their first wait already; they wait for the next pass.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& entry = *routines_[i];
    if (entry.cancelled || !entry.root) continue;
    if (entry.lifetime.expired()) {
      Drop(entry);
      continue;
    }
    // Only the innermost child can be resumed; the routines above it are suspended until it ends.
    Routine::Handle leaf = entry.root;
    while (leaf.promise().wait == Routine::Wait::Child && leaf.promise().child) leaf = leaf.promise().child;
    if (Ready(leaf.promise(), end_of_frame)) {
      leaf.promise().wait = Routine::Wait::None;
      Drive(entry, leaf);
    }
  }
}

void Scheduler::Tick() {
  Step(false);
  const double now = time_.timeAsDouble();
  // Timers added by callbacks wait for the next Tick, even with no delay; those added by routines
  // in the Step above are included.
  const std::size_t count = timers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TimerEntry& timer = *timers_[i];
    if (timer.cancelled) continue;
    if (timer.lifetime.expired()) {
      timer.cancelled = true;
      continue;
    }
    if (now + 1e-9 < timer.fire_at) continue;
    if (timer.interval >= 0.0f) {
      timer.fire_at += timer.interval;
      // With an interval of 0.5 and a due time of 1.0, a call at 1.02 gives 1.5. At 1.7 that would
      // already be past, so the next is 2.2 and missed calls are not made up.
      if (timer.fire_at <= now) timer.fire_at = now + timer.interval;  // never fall behind by frames
    } else {
      // Marked before the call, so a single-shot timer no longer counts as invoking inside its own
      // callback.
      timer.cancelled = true;
    }
    auto fn = timer.fn;  // the call may add timers and move the vector
    fn();
  }
  Compact();
}

void Scheduler::TickEndOfFrame() {
  Step(true);
  Compact();
}

void Scheduler::Compact() {
  std::erase_if(routines_, [](const auto& e) { return !e->root && !e->running; });
  std::erase_if(timers_, [](const auto& t) { return t->cancelled; });
}

Scheduler::Id Scheduler::Invoke(std::string name, float delay, float interval, std::function<void()> fn,
                                const void* owner, std::weak_ptr<void> lifetime) {
  auto timer = std::make_unique<TimerEntry>();
  timer->id = next_id_++;
  timer->name = std::move(name);
  // A negative delay counts as 0, so the timer is due at the current time.
  timer->fire_at = time_.timeAsDouble() + std::max(0.0f, delay);
  timer->interval = interval;
  timer->fn = std::move(fn);
  timer->owner = owner;
  timer->lifetime = std::move(lifetime);
  Id id = timer->id;
  timers_.push_back(std::move(timer));
  return id;
}

void Scheduler::CancelInvoke(const void* owner, std::string_view name) {
  for (auto& timer : timers_) {
    // An empty name matches all of the owner's timers. They are only marked, so this can be called
    // from a timer's callback.
    if (timer->owner == owner && (name.empty() || timer->name == name)) timer->cancelled = true;
  }
}

bool Scheduler::IsInvoking(const void* owner, std::string_view name) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) {
    return !t->cancelled && t->owner == owner && (name.empty() || t->name == name) && !t->lifetime.expired();
  });
}

}  // namespace engine
