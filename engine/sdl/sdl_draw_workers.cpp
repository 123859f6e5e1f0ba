#include "engine/sdl/sdl_draw_workers.h"

#include <system_error>

#include "engine/log.h"

namespace engine::sdl {

SdlDrawWorkers::SdlDrawWorkers(int workers) {
  for (int i = 0; i < workers; ++i) {
    try {
      threads_.emplace_back([this, i] { Loop(i + 1); });
    } catch (const std::system_error& e) {
      Log::Warning(std::string("drawing runs on ") + std::to_string(i + 1) + " thread(s): no more can start (" +
                   e.what() + ")");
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

void SdlDrawWorkers::Run(Task task, void* context) {
  if (threads_.empty()) {
    task(context, 0);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    task_ = task;
    context_ = context;
    pending_ = count();
    ++generation_;
  }
  wake_.notify_all();
  task(context, 0);
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return pending_ == 0; });
}

void SdlDrawWorkers::Loop(int part) {
  std::uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
    if (stop_) return;
    seen = generation_;
    const Task task = task_;
    void* const context = context_;
    lock.unlock();
    task(context, part);
    lock.lock();
    if (--pending_ == 0) done_.notify_one();
  }
}

}  // namespace engine::sdl
