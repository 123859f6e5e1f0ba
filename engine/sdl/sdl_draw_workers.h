#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::sdl {

// A few threads that run one task in parallel parts: the calling thread does part 0 and worker i
// part i + 1, and Run returns when every part is done. Made once (per window) and stopped when
// destroyed. Where a thread cannot be started there are fewer workers; with none, Run only does
// part 0 on the caller.
class SdlDrawWorkers {
 public:
  using Task = void (*)(void* context, int part);

  explicit SdlDrawWorkers(int workers);
  ~SdlDrawWorkers();
  SdlDrawWorkers(const SdlDrawWorkers&) = delete;
  SdlDrawWorkers& operator=(const SdlDrawWorkers&) = delete;

  // The threads running, besides the caller's.
  int count() const { return static_cast<int>(threads_.size()); }
  // The parts a Run does: count() + 1.
  int parts() const { return count() + 1; }

  // Runs task(context, part) for every part at once and returns when all are done.
  void Run(Task task, void* context);

 private:
  void Loop(int part);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::uint64_t generation_ = 0;
  int pending_ = 0;
  bool stop_ = false;
  Task task_ = nullptr;
  void* context_ = nullptr;
  std::vector<std::thread> threads_;
};

}  // namespace engine::sdl
