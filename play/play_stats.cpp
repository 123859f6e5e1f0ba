#include "play/play_stats.h"

#include <algorithm>

#include "play/player_controller.h"
#include "state/constant.h"

std::int64_t PlayStats::fishSpawned = 0;
std::int64_t PlayStats::fishAliveMax = 0;
std::int64_t PlayStats::partyWaves = 0;
std::int64_t PlayStats::shots = 0;
std::int64_t PlayStats::kills = 0;
std::int64_t PlayStats::spent = 0;
std::int64_t PlayStats::won = 0;
std::int64_t PlayStats::aiSeated = 0;
std::int64_t PlayStats::aiShots = 0;
std::int64_t PlayStats::aiKills = 0;
std::int64_t PlayStats::eventsThanTai = 0;
std::int64_t PlayStats::eventsDragon = 0;
std::int64_t PlayStats::eventsFrozenMermaid = 0;
std::int64_t PlayStats::eventsChronoFish = 0;

void PlayStats::Install() {
  fishSpawned = fishAliveMax = partyWaves = shots = kills = spent = won = 0;
  aiSeated = aiShots = aiKills = 0;
  eventsThanTai = eventsDragon = eventsFrozenMermaid = eventsChronoFish = 0;
  // The points tallied are those that landed in the balance, so that balance_start - spent + won
  // is always the balance at the end, even where the balance range cut a credit.
  Constant::hooks.changed = [](std::int32_t seat, std::int32_t delta, std::int32_t landed,
                               Constant::TypeGotScore kind) {
    if (seat != PlayerController::m_posShooter) {
      if (delta < 0 && kind == Constant::ShootBullet) ++aiShots;
      if (delta > 0 && (kind == Constant::FishDied || kind == Constant::ThanTai)) ++aiKills;
      return;
    }
    if (delta < 0) {
      spent -= landed;
      if (kind == Constant::ShootBullet) ++shots;
    } else if (delta > 0) {
      won += landed;
      if (kind == Constant::FishDied || kind == Constant::ThanTai) ++kills;
    }
  };
}

void PlayStats::OnSea(std::size_t fishAlive) {
  fishAliveMax = std::max<std::int64_t>(fishAliveMax, static_cast<std::int64_t>(fishAlive));
}
