#pragma once

#include <cstdint>
#include <cstddef>

// Tallies of a run, for the headless runner's summary: fish made, the most fish alive at once, party
// waves, computer players seated and special events started (the shots, kills and points that the
// seats moved are the ledger's Constant::tally). It is told of each by the play; nothing in the
// play reads it back.
class PlayStats {
 public:
  static std::int64_t fishSpawned;
  static std::int64_t fishAliveMax;
  static std::int64_t partyWaves;
  // The computer players: how many times one took a seat.
  static std::int64_t aiSeated;
  // The special events that started.
  static std::int64_t eventsThanTai;
  static std::int64_t eventsDragon;
  static std::int64_t eventsFrozenMermaid;
  static std::int64_t eventsChronoFish;

  // Sets every tally to 0, the ledger's included.
  static void Install();
  static void OnFishMade() { ++fishSpawned; }
  static void OnSea(std::size_t fishAlive);
};
