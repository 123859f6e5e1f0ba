#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// A routine: a C++20 coroutine that a component starts and the engine steps with its clocks.
// Inside a routine:
//   co_await WaitForSeconds{1.5f};   resumes after that much of the fixed-step clock (at least a frame)
//   co_await NextFrame{};            resumes in the next frame, after the update pass
//   co_await EndOfFrame{};           resumes at the end of the current frame, after the interface pass
//   co_await waiter;                 with `WaitUntil waiter{predicate};` named on the line before:
//                                    resumes in the first later frame where the predicate holds
//                                    (GCC 12 destroys a lambda written inside the co_await
//                                    expression twice, so a capture that owns something breaks)
//   co_await OtherRoutine();         runs the other routine to its end, then goes on
// A routine belongs to its component and is cancelled (its frame destroyed) when the component is
// disabled or destroyed, or its object deactivated, also through an ancestor.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class Wait { None, Frame, EndOfFrame, Seconds, Until, Child };

  struct promise_type {
    Wait wait = Wait::None;
    float seconds = 0.0f;
    double wake_at = 0.0;
    std::int64_t suspended_frame = 0;
    std::function<bool()> until;
    Handle child;
    Handle parent;
    std::exception_ptr error;

    ~promise_type() {
      if (child) child.destroy();
    }
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine frame to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child of the awaiting one.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Handle parent) noexcept {
      parent.promise().wait = Wait::Child;
      parent.promise().child = child;
      child.promise().parent = parent;
    }
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  Handle handle_;
};

struct WaitForSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Seconds;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::Frame; }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::EndOfFrame; }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return false; }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = Routine::Wait::Until;
    h.promise().until = std::move(predicate);
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
