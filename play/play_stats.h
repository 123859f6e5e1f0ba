#pragma once

#include <cstdint>
#include <cstddef>

// Tallies of a run, for the headless runner's summary: fish made, the most fish alive at once, party
// waves, computer players seated and special events started (the shots, kills and points that the
// seats moved are the ledger's Constant::tally). It is told of each by the play; nothing in the
// play reads it back.
class PlayStats {
 public:
  // The tallies, 0 at the start of the process (a fresh Statics; Install assigns one).
  struct Statics {
    std::int64_t fishSpawned = 0;
    std::int64_t fishAliveMax = 0;
    std::int64_t partyWaves = 0;
    // The computer players: how many times one took a seat.
    std::int64_t aiSeated = 0;
    // The special events that started.
    std::int64_t eventsThanTai = 0;
    std::int64_t eventsDragon = 0;
    std::int64_t eventsFrozenMermaid = 0;
    std::int64_t eventsChronoFish = 0;
  };

 private:
  static Statics statics_;

 public:
  static inline std::int64_t& fishSpawned = statics_.fishSpawned;
  static inline std::int64_t& fishAliveMax = statics_.fishAliveMax;
  static inline std::int64_t& partyWaves = statics_.partyWaves;
  static inline std::int64_t& aiSeated = statics_.aiSeated;
  static inline std::int64_t& eventsThanTai = statics_.eventsThanTai;
  static inline std::int64_t& eventsDragon = statics_.eventsDragon;
  static inline std::int64_t& eventsFrozenMermaid = statics_.eventsFrozenMermaid;
  static inline std::int64_t& eventsChronoFish = statics_.eventsChronoFish;

  // Sets every tally to 0, the ledger's included.
  static void Install();
  static void OnFishMade() { ++fishSpawned; }
  static void OnSea(std::size_t fishAlive);
};
