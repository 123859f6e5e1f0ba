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

// Started on the workers while the caller does something else, then joined: every part once,
// whether the workers finish first or the caller joins in; without threads, at the wait.
TEST(DrawWorkers, ARunStartedAndWaitedForLaterDoesEveryPartOnce) {
  for (const int workers : {0, 1, 3}) {
    SdlDrawWorkers pool(workers);
    for (int run = 0; run < 100; ++run) {
      const int parts = 1 + run % 9;
      Tally tally(parts);
      pool.Start(parts, &Tally::Count, &tally);
      EXPECT_TRUE(pool.started());
      if (run % 3 == 1) std::this_thread::sleep_for(std::chrono::microseconds(50));
      if (workers == 0) {
        EXPECT_EQ(tally.done[0].load(), 0) << "nothing is done before the wait without workers";
      }
      pool.Wait();
      EXPECT_FALSE(pool.started());
      for (int part = 0; part < parts; ++part) {
        ASSERT_EQ(tally.done[static_cast<std::size_t>(part)].load(), 1)
            << "part " << part << " of " << parts << ", run " << run << ", " << workers << " workers";
      }
    }
    pool.Wait();  // nothing started: returns at once
  }
}

// A run started and never waited for is finished before the workers go.
TEST(DrawWorkers, ARunStillGoingWhenTheWorkersStopIsFinishedFirst) {
  Tally tally(8);
  {
    SdlDrawWorkers pool(2);
    pool.Start(8, &Tally::Count, &tally);
  }
  for (int part = 0; part < 8; ++part) EXPECT_EQ(tally.done[static_cast<std::size_t>(part)].load(), 1) << part;
}

}  // namespace
