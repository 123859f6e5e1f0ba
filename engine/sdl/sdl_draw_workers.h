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
// Run does every part on the caller.
class SdlDrawWorkers {
 public:
  using Task = void (*)(void* context, int part);

  explicit SdlDrawWorkers(int workers);
  ~SdlDrawWorkers();
  SdlDrawWorkers(const SdlDrawWorkers&) = delete;
  SdlDrawWorkers& operator=(const SdlDrawWorkers&) = delete;

  // The threads running, besides the caller's.
  int count() const { return static_cast<int>(threads_.size()); }

  // Runs task(context, part) for every part from 0 to parts - 1, each once, and returns when all
  // are done.
  void Run(int parts, Task task, void* context);

 private:
  void Loop();
  // Takes and does parts until none is left.
  void Share(Task task, void* context, int parts);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::uint64_t generation_ = 0;
  bool stop_ = false;
  Task task_ = nullptr;
  void* context_ = nullptr;
  int parts_ = 0;
  // Workers between taking up a run and leaving it (under mutex_).
  int busy_ = 0;
  std::atomic<int> next_{0};
  std::atomic<int> finished_{0};
  std::vector<std::thread> threads_;
};

}  // namespace engine::sdl
