#include "engine/sdl/sdl_draw_workers.h"

#include <chrono>
#include <string>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/log.h"

namespace engine::sdl {
namespace {

// A short wait inside a spin, kinder to the core's other thread.
void Pause() {
#if defined(__SSE2__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

}  // namespace

SdlDrawWorkers::SdlDrawWorkers(int workers) {
  for (int i = 0; i < workers; ++i) {
    try {
      threads_.emplace_back([this] { Loop(); });
    } catch (const std::system_error& e) {
      Log::Warning("drawing runs on " + std::to_string(i + 1) + " thread(s): no more can start (" + e.what() + ")");
      break;
    }
  }
}

SdlDrawWorkers::~SdlDrawWorkers() {
  Wait();
  {
    std::lock_guard lock(mutex_);
    stop_.store(true);
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void SdlDrawWorkers::Share(std::uint32_t run) {
  const Task task = task_.load(std::memory_order_acquire);
  void* const context = context_.load(std::memory_order_acquire);
  std::uint64_t next = next_.load(std::memory_order_acquire);
  // The run's number, its parts and the next part are read together, so a worker still leaving
  // an earlier run finds that run's parts all taken and takes none of a later one.
  auto open = [run](std::uint64_t n) {
    return static_cast<std::uint32_t>(n >> 32) == run && (n & 0xffffu) < ((n >> 16) & 0xffffu);
  };
  while (open(next)) {
    if (!next_.compare_exchange_weak(next, next + 1, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
    task(context, static_cast<int>(next & 0xffffu));
    finished_.fetch_add(1, std::memory_order_release);
    next = next_.load(std::memory_order_acquire);
  }
}

void SdlDrawWorkers::Run(int parts, Task task, void* context) {
  Start(parts, task, context);
  Wait();
}

void SdlDrawWorkers::Start(int parts, Task task, void* context) {
  Wait();
  if (parts <= 0) return;
  started_parts_ = parts;
  started_task_ = task;
  started_context_ = context;
  if (threads_.empty() || parts > 0xffff) return;
  const std::uint32_t run = run_.load(std::memory_order_relaxed) + 1;
  started_run_ = run;
  task_.store(task, std::memory_order_relaxed);
  context_.store(context, std::memory_order_relaxed);
  finished_.store(0, std::memory_order_relaxed);
  next_.store((static_cast<std::uint64_t>(run) << 32) | (static_cast<std::uint64_t>(parts) << 16),
              std::memory_order_release);
  // A worker that sees the new number sees the task with it.
  run_.store(run, std::memory_order_seq_cst);
  if (sleeping_.load(std::memory_order_seq_cst) > 0) {
    // Taking the lock orders this with a worker between counting itself asleep and waiting. The
    // first worker woken wakes the next (AwaitRun).
    { std::lock_guard lock(mutex_); }
    wake_.notify_one();
  }
}

bool SdlDrawWorkers::finished() const {
  if (started_parts_ <= 0) return true;
  if (threads_.empty() || started_parts_ > 0xffff) return false;
  return finished_.load(std::memory_order_acquire) == started_parts_;
}

void SdlDrawWorkers::Wait() {
  const int parts = started_parts_;
  if (parts <= 0) return;
  started_parts_ = 0;
  if (threads_.empty() || parts > 0xffff) {
    for (int part = 0; part < parts; ++part) started_task_(started_context_, part);
    return;
  }
  Share(started_run_);
  // The parts left are being drawn by workers that have them.
  for (int spins = 0; finished_.load(std::memory_order_acquire) != parts; ++spins) {
    if (spins < 4096) {
      Pause();
    } else {
      std::this_thread::yield();
    }
  }
}

bool SdlDrawWorkers::AwaitRun(std::uint32_t seen) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(kWatchMicros);
  for (int spins = 0;; ++spins) {
    if (stop_.load(std::memory_order_acquire)) return false;
    if (run_.load(std::memory_order_acquire) != seen) return true;
    Pause();
    if (spins % 64 == 63 && std::chrono::steady_clock::now() >= until) break;
  }
  std::unique_lock lock(mutex_);
  sleeping_.fetch_add(1, std::memory_order_seq_cst);
  wake_.wait(lock, [&] { return stop_.load() || run_.load(std::memory_order_seq_cst) != seen; });
  const bool others = sleeping_.fetch_sub(1, std::memory_order_seq_cst) > 1;
  lock.unlock();
  // Woken one by one: each wakes the next, so the caller pays for one wake only.
  if (others) wake_.notify_one();
  return !stop_.load();
}

void SdlDrawWorkers::Loop() {
  std::uint32_t seen = 0;
  while (AwaitRun(seen)) {
    seen = run_.load(std::memory_order_acquire);
    Share(seen);
  }
}

}  // namespace engine::sdl
