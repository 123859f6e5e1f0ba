#include "engine/sdl/sdl_draw_workers.h"

#include <string>
#include <system_error>

#include "engine/log.h"

namespace engine::sdl {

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
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void SdlDrawWorkers::Share(Task task, void* context, int parts) {
  for (int part = next_.fetch_add(1); part < parts; part = next_.fetch_add(1)) {
    task(context, part);
    if (finished_.fetch_add(1) + 1 == parts) {
      // The last part: the caller may be waiting for it.
      std::lock_guard lock(mutex_);
      done_.notify_all();
    }
  }
}

void SdlDrawWorkers::Run(int parts, Task task, void* context) {
  if (parts <= 0) return;
  if (threads_.empty()) {
    for (int part = 0; part < parts; ++part) task(context, part);
    return;
  }
  {
    std::unique_lock lock(mutex_);
    // A worker still leaving the last run (it found nothing left) goes before the counts restart.
    done_.wait(lock, [this] { return busy_ == 0; });
    task_ = task;
    context_ = context;
    parts_ = parts;
    next_.store(0);
    finished_.store(0);
    ++generation_;
  }
  wake_.notify_all();
  Share(task, context, parts);
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return finished_.load() == parts; });
}

void SdlDrawWorkers::Loop() {
  std::uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
    if (stop_) return;
    seen = generation_;
    const Task task = task_;
    void* const context = context_;
    const int parts = parts_;
    ++busy_;
    lock.unlock();
    Share(task, context, parts);
    lock.lock();
    if (--busy_ == 0) done_.notify_all();
  }
}

}  // namespace engine::sdl
