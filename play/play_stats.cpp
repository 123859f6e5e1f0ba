/*
 * Keeps the counters of a run as plain statics shared by the whole process, with no locking:
 * Install must come first, because it zeroes them, and OnSea then maintains a running peak rather
 * than a sum.
 */
#include "play/play_stats.h"

#include <algorithm>

#include "state/constant.h"

std::int64_t PlayStats::fishSpawned = 0;
std::int64_t PlayStats::fishAliveMax = 0;
std::int64_t PlayStats::partyWaves = 0;
std::int64_t PlayStats::aiSeated = 0;
std::int64_t PlayStats::eventsThanTai = 0;
std::int64_t PlayStats::eventsDragon = 0;
std::int64_t PlayStats::eventsFrozenMermaid = 0;
std::int64_t PlayStats::eventsChronoFish = 0;

void PlayStats::Install() {
  fishSpawned = fishAliveMax = partyWaves = 0;
  aiSeated = 0;
  eventsThanTai = eventsDragon = eventsFrozenMermaid = eventsChronoFish = 0;
  Constant::tally = {};
}

void PlayStats::OnSea(std::size_t fishAlive) {
  // The peak never falls: with 12 stored, a call with 9 leaves 12.
  fishAliveMax = std::max<std::int64_t>(fishAliveMax, static_cast<std::int64_t>(fishAlive));
}
