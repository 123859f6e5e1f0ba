#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::sdl {

// A few threads that share the parts of one task with the calling thread: every thread takes the
// next part not yet taken until none is left, and Run returns when every part is done. A worker
// that is late (its core busy with something else) simply finds nothing left, so the caller never
// waits for a thread that has not started, only for parts being drawn. Made once (per window) and
// stopped when destroyed. Where a thread cannot be started there are fewer workers; with none,
// Run does every part on the caller. A run can also be started on the workers alone while the
// caller does something else, and joined later (Start, Wait).
//
// A frame flushes its drawing a dozen times or more within a millisecond or two, and waking a
// sleeping thread takes tens of microseconds: a worker that has done a run watches for the next
// one for kWatchMicros before it sleeps, and a run wakes one sleeping worker, which wakes the next. The parts are
// counted with the run's number, so a worker still leaving a run cannot take a part of the next.
class SdlDrawWorkers {
 public:
  using Task = void (*)(void* context, int part);
  static constexpr int kWatchMicros = 300;

  explicit SdlDrawWorkers(int workers);
  ~SdlDrawWorkers();
  SdlDrawWorkers(const SdlDrawWorkers&) = delete;
  SdlDrawWorkers& operator=(const SdlDrawWorkers&) = delete;

  // The threads running, besides the caller's.
  int count() const { return static_cast<int>(threads_.size()); }

  // Runs task(context, part) for every part from 0 to parts - 1, each once, and returns when all
  // are done.
  void Run(int parts, Task task, void* context);
  // The same on the workers alone, returning at once: the caller goes on with other work and
  // calls Wait, which shares the parts still left and returns when all are done. A run started
  // must be waited for before the next starts. Without threads the parts are done at Wait.
  void Start(int parts, Task task, void* context);
  void Wait();
  bool started() const { return started_parts_ > 0; }
  // Whether every part of the run started is done (so Wait would not wait); false without threads.
  bool finished() const;

 private:
  void Loop();
  // Takes and does parts of run `run` until none is left.
  void Share(std::uint32_t run);
  // Waits until a run after `seen` has started or the workers stop; false when they stop.
  bool AwaitRun(std::uint32_t seen);

  // The run's number (the high 32 bits), its parts (16 bits) and the next part to take (the low 16).
  std::atomic<std::uint64_t> next_{0};
  std::atomic<std::uint32_t> run_{0};
  std::atomic<Task> task_{nullptr};
  std::atomic<void*> context_{nullptr};
  std::atomic<int> finished_{0};
  std::atomic<int> sleeping_{0};
  std::atomic<bool> stop_{false};
  // The run started and not yet waited for: its number, parts, task and context.
  std::uint32_t started_run_ = 0;
  int started_parts_ = 0;
  Task started_task_ = nullptr;
  void* started_context_ = nullptr;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::thread> threads_;
};

}  // namespace engine::sdl
