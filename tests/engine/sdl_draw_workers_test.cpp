#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/sdl/sdl_draw_workers.h"

namespace {

using engine::sdl::SdlDrawWorkers;

struct Tally {
  std::vector<std::atomic<int>> done;
  explicit Tally(int parts) : done(static_cast<std::size_t>(parts)) {}
  static void Count(void* self, int part) { static_cast<Tally*>(self)->done[static_cast<std::size_t>(part)].fetch_add(1); }
};

TEST(DrawWorkers, EveryPartIsDoneOnceBeforeRunReturnsRunAfterRun) {
  for (const int workers : {0, 1, 3, 4}) {
    SdlDrawWorkers pool(workers);
    EXPECT_EQ(pool.count(), workers);
    for (int run = 0; run < 200; ++run) {
      // Fewer parts than threads, as many, and more.
      const int parts = 1 + run % 13;
      Tally tally(parts);
      pool.Run(parts, &Tally::Count, &tally);
      for (int part = 0; part < parts; ++part) {
        ASSERT_EQ(tally.done[static_cast<std::size_t>(part)].load(), 1)
            << "part " << part << " of " << parts << ", run " << run << ", " << workers << " workers";
      }
    }
    pool.Run(0, &Tally::Count, nullptr);  // nothing to do: nothing is called
  }
}

// Runs close together find the workers watching for them; runs far apart find them asleep.
TEST(DrawWorkers, RunsAfterShortAndLongPausesDoEveryPartOnce) {
  SdlDrawWorkers pool(3);
  const int pauses[] = {0, 20, SdlDrawWorkers::kWatchMicros * 3, 5, SdlDrawWorkers::kWatchMicros * 2, 0};
  for (int round = 0; round < 4; ++round) {
    for (const int pause : pauses) {
      std::this_thread::sleep_for(std::chrono::microseconds(pause));
      const int parts = 12;
      Tally tally(parts);
      pool.Run(parts, &Tally::Count, &tally);
      for (int part = 0; part < parts; ++part) {
        ASSERT_EQ(tally.done[static_cast<std::size_t>(part)].load(), 1) << "part " << part << " after " << pause << " us";
      }
    }
  }
}

}  // namespace
