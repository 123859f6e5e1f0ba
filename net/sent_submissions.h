#pragma once

#include <cstdint>
#include <deque>
#include <optional>

// The counts that each score submission on its way carried, under the request that carries them, so
// that its acknowledgement subtracts no more than was sent: an accepted count outside 0..what was
// sent is the server's fault and changes nothing. Main thread only.
class SentSubmissions {
 public:
  // The counters a submission reports and an acknowledgement accepts, in the acknowledgement's order.
  struct Counts {
    std::int32_t ScoreSpent = 0;
    std::int32_t ScoreGot = 0;
    std::int32_t Bullet = 0;
    std::int32_t ForceDied = 0;
    std::int32_t ForceAlive = 0;
    std::int32_t ScoreGotFish = 0;
  };

  // The submission sent as `request` (any pointer that names it) carried `counts`. At most
  // kKept submissions are remembered; the oldest is forgotten first.
  static void Add(const void* request, const Counts& counts);
  // What the submission of `request` carried, forgotten now; nullopt when it is not known.
  static std::optional<Counts> Take(const void* request);

  // Whether an accepted count lies in 0..sent.
  static bool Fits(std::int32_t accepted, std::int32_t sent) { return accepted >= 0 && accepted <= sent; }
  // Writes the warning about an acknowledgement that accepted what was never sent, the first time only.
  static void WarnOnce(const char* key, std::int32_t accepted, std::int32_t sent);

  static void ResetForTests();

  static constexpr std::size_t kKept = 16;

 private:
  struct Sent {
    const void* request = nullptr;
    Counts counts;
  };
  static std::deque<Sent> sent_;
  static bool warned_;
};
