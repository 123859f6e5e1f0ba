/*
 * Steps an Engine frame by frame and checks when routines and timers run and what ends them. Each
 * test adds a Host to the active scene, starts work on it, advances the engine, then reads a
 * journal or a counter. Time moves only through Step and StepFrames, so expected frames can be
 * worked out exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::EndOfFrame;
using engine::NextFrame;
using engine::Routine;
using engine::WaitForSeconds;
using engine::WaitUntil;

// Journal entries pair a label with the frame count, so one vector comparison checks both order
// and timing.
struct Host : Component {
  std::vector<std::string> journal;

  Routine Waits() {
    journal.push_back("begin@" + std::to_string(engine().time().frameCount()));
    co_await NextFrame{};
    journal.push_back("frame@" + std::to_string(engine().time().frameCount()));
    co_await WaitForSeconds{0.5f};
    journal.push_back("seconds@" + std::to_string(engine().time().frameCount()));
    co_await EndOfFrame{};
    journal.push_back("end@" + std::to_string(engine().time().frameCount()));
    co_await Child();
    journal.push_back("after-child@" + std::to_string(engine().time().frameCount()));
  }
  Routine Child() {
    journal.push_back("child@" + std::to_string(engine().time().frameCount()));
    co_await NextFrame{};
    journal.push_back("child-done@" + std::to_string(engine().time().frameCount()));
  }
  // Has no end of its own, so ticks stops rising only when the routine is cancelled. The int
  // behind the pointer must outlive it.
  Routine Forever(int* ticks) {
    for (;;) {
      ++*ticks;
      co_await NextFrame{};
    }
  }
};

TEST(Routines, WaitForFramesSecondsEndOfFrameAndChildRoutines) {
  Engine engine;
  auto& host = engine.activeScene().CreateObject("host").AddComponent<Host>();
  // Moves the frame count to 1 before the start, hence begin@1. The child begins in frame 32,
  // where its parent awaits it, and the parent resumes in frame 33, where the child ends.
  engine.Step();  // frame 1
  host.StartRoutine(host.Waits());
  engine.StepFrames(40);
  // 0.5 s is 30 frames of 1/60 s after frame 2.
  EXPECT_EQ(host.journal, (std::vector<std::string>{"begin@1", "frame@2", "seconds@32", "end@32", "child@32",
                                                   "child-done@33", "after-child@33"}));
  EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
}

TEST(Routines, AreCancelledWhenTheirComponentIsDisabledDeactivatedOrDestroyed) {
  struct Case {
    const char* what;
    void (*stop)(Engine&, engine::GameObject& parent, Host&);
    int late_ticks;  // a destroyed object lives to the end of the frame
  };
  const Case cases[] = {
      {"disabled", [](Engine&, engine::GameObject&, Host& h) { h.SetEnabled(false); }, 0},
      {"ancestor deactivated", [](Engine&, engine::GameObject& p, Host&) { p.SetActive(false); }, 0},
      {"destroyed", [](Engine& e, engine::GameObject& p, Host&) { e.activeScene().Destroy(p); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    auto& parent = engine.activeScene().CreateObject("parent");
    auto& host = engine.activeScene().CreateObject("host", &parent).AddComponent<Host>();
    int ticks = 0;
    host.StartRoutine(host.Forever(&ticks));
    engine.StepFrames(3);
    // Only growth after the stop is compared, so the number of ticks in the first three frames
    // does not matter.
    const int before = ticks;
    c.stop(engine, parent, host);
    engine.StepFrames(3);
    EXPECT_EQ(ticks, before + c.late_ticks);
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
  }
}

TEST(Routines, ARoutineMayDisableItsOwnComponentAndWaitUntilChecksEachLaterFrame) {
  Engine engine;
  auto& host = engine.activeScene().CreateObject("host").AddComponent<Host>();
  bool flag = false;
  int resumed = 0;
  // The captures live in the lambda object and not in the coroutine's frame, so waiter must be a
  // named variable that outlasts the routine; a temporary would leave them dangling.
  auto waiter = [&]() -> Routine {
    WaitUntil raised{[&] { return flag; }};
    co_await raised;
    ++resumed;
    host.SetEnabled(false);  // cancels this very routine; it must end cleanly
    co_await NextFrame{};
    ++resumed;
  };
  host.StartRoutine(waiter());
  engine.StepFrames(5);
  EXPECT_EQ(resumed, 0);
  flag = true;
  engine.StepFrames(5);
  // A count of 2 would mean the routine went on past its wait after its component was disabled.
  EXPECT_EQ(resumed, 1);
}

TEST(Timers, DelayedAndRepeatedCallsKeepTheirScheduleAndEndWithTheirComponent) {
  Engine engine;
  auto& obj = engine.activeScene().CreateObject("host");
  auto& host = obj.AddComponent<Host>();
  int once = 0;
  int repeated = 0;
  host.Invoke("once", 0.5f, [&] { ++once; });
  // The first call comes after 0.2 s and the next ones 0.2 s apart: frames 12, 24, 36, 48 and 60,
  // which makes five in the first second.
  host.InvokeRepeating("tick", 0.2f, 0.2f, [&] { ++repeated; });
  engine.StepFrames(60);  // one second
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 5);
  EXPECT_TRUE(host.IsInvoking("tick"));
  host.CancelInvoke("tick");
  engine.StepFrames(60);
  EXPECT_EQ(repeated, 5);

  host.InvokeRepeating("tick", 0.0f, 0.1f, [&] { ++repeated; });
  engine.activeScene().Destroy(obj);
  engine.StepFrames(60);
  // Starting from 5, this allows one more call, since the delay is zero and a destroyed object
  // lives to the end of its frame.
  EXPECT_LE(repeated, 6);
}

}  // namespace

namespace {

TEST(Routines, ANamedWaitUntilMayCaptureSharedState) {
  Engine engine;
  auto& host = engine.activeScene().CreateObject("host").AddComponent<Host>();
  auto flag = std::make_shared<bool>(false);
  int resumed = 0;
  // The pointer is passed by value, so the coroutine's frame owns a copy, and the predicate
  // captures another. Both must be released when the routine finishes for use_count to fall back
  // to 1.
  auto waiter = [&](std::shared_ptr<bool> f) -> Routine {
    WaitUntil set{[f] { return *f; }};
    co_await set;
    ++resumed;
  };
  host.StartRoutine(waiter(flag));
  engine.StepFrames(3);
  *flag = true;
  engine.StepFrames(3);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(flag.use_count(), 1);  // the routine let go of its copy
}

}  // namespace
