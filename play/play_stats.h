#pragma once

#include <cstdint>
#include <cstddef>

// Tallies of a run, for the headless runner's summary: fish made, the most fish alive at once, party
// waves, and the user's shots, kills and the points they moved. It reads the ledger's change observer and is
// told of each fish and each frame by the play; nothing in the play reads it back.
class PlayStats {
 public:
  static std::int64_t fishSpawned;
  static std::int64_t fishAliveMax;
  static std::int64_t partyWaves;
  static std::int64_t shots;
  static std::int64_t kills;
  static std::int64_t spent;
  static std::int64_t won;
  // The computer players: how many times one took a seat, their shots and their kills.
  static std::int64_t aiSeated;
  static std::int64_t aiShots;
  static std::int64_t aiKills;
  // The special events that started.
  static std::int64_t eventsThanTai;
  static std::int64_t eventsDragon;
  static std::int64_t eventsFrozenMermaid;
  static std::int64_t eventsChronoFish;

  // Sets every tally to 0 and makes the ledger report its changes here.
  static void Install();
  static void OnFishMade() { ++fishSpawned; }
  static void OnSea(std::size_t fishAlive);
};
