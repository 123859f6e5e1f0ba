#include <algorithm>
#include <cstdint>
#include <limits>

#include "state/constant.h"

Constant::LedgerHooks Constant::hooks;

namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The first level whose exact cumulative need leaves the int32 range; the level score, which
// saturates at INT32_MAX, therefore never passes it.
constexpr std::int32_t kTopLevel = 202;

std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp(value, kInt32Min, kInt32Max));
}

void AddSaturating(std::int32_t& field, std::int64_t amount) {
  field = Saturate(static_cast<std::int64_t>(field) + amount);
}

std::int64_t Need(std::int64_t level) { return 100000 * level + 500000; }

// Exact cumulative need of levels 1..level, for 0 <= level <= kTopLevel (fits int64 easily).
std::int64_t Cumulative(std::int64_t level) {
  if (level < 1) return 0;
  return 50000 * level * (level + 1) + 500000 * level;
}

bool IsSeat(std::int32_t seat) { return seat >= 0 && seat <= 3; }

std::int32_t* SeatScore(std::int32_t seat) {
  switch (seat) {
    case 0: return &Constant::m_ScoreDownLeft;
    case 1: return &Constant::m_ScoreDownRight;
    case 2: return &Constant::m_ScoreTopLeft;
    case 3: return &Constant::m_ScoreTopRight;
    default: return nullptr;
  }
}

void ClampSeats() {
  for (std::int32_t seat = 0; seat < 4; ++seat) {
    std::int32_t* score = SeatScore(seat);
    *score = std::max<std::int32_t>(*score, 0);
  }
}

std::int32_t UserSeat() { return Constant::hooks.posShooter ? Constant::hooks.posShooter() : 0; }
std::int32_t StoredBalance() { return Constant::hooks.getPlayerScore ? Constant::hooks.getPlayerScore() : 0; }
bool GuiLive() { return Constant::hooks.hasGui && Constant::hooks.hasGui(); }

void ShowSeat(std::int32_t seat) {
  if (IsSeat(seat) && Constant::hooks.scoreUpdateOnGui) {
    Constant::hooks.scoreUpdateOnGui(seat, Constant::GetScoreByShooter(seat));
  }
}

}  // namespace

void Constant::ClearHooksForTests() { hooks = LedgerHooks{}; }

std::int32_t Constant::GetScoreByShooter(std::int32_t seat) {
  const std::int32_t* score = SeatScore(seat);
  return score ? *score : 0;
}

void Constant::SetScoreUser(std::int32_t score) {
  const std::int32_t seat = UserSeat();
  if (std::int32_t* seatScore = SeatScore(seat)) *seatScore = score;
  ClampSeats();
  if (hooks.setPlayerScore) hooks.setPlayerScore(score);
  ShowSeat(seat);
}

void Constant::ChangeScoreByShooter(std::int32_t seat, std::int32_t delta, TypeGotScore kind) {
  std::int32_t* seatScore = SeatScore(seat);
  const std::int32_t seatBefore = seatScore ? *seatScore : 0;
  if (seatScore) AddSaturating(*seatScore, delta);
  ClampSeats();
  // What the change moved, once the balance range has cut it.
  std::int64_t landed = seatScore ? static_cast<std::int64_t>(*seatScore) - seatBefore : 0;

  if (seat == UserSeat()) {
    // The stored balance is the reference, not the seat: the cannon copies it into the seat.
    const std::int32_t storedBefore = StoredBalance();
    if (hooks.setPlayerScore) hooks.setPlayerScore(Saturate(static_cast<std::int64_t>(storedBefore) + delta));
    landed = static_cast<std::int64_t>(StoredBalance()) - storedBefore;

    if (delta > 0) {
      AddSaturating(m_ScoreGot, delta);
      if (kind == FishDied) AddSaturating(m_ScoreGotFish, delta);
    }
    if (delta < 0) {
      const std::int64_t spent = -static_cast<std::int64_t>(delta);
      const std::int64_t gun = hooks.typeGun ? hooks.typeGun() : 0;
      AddSaturating(m_ScoreSpent, spent);
      AddSaturating(m_Bullet, 1);
      AddSaturating(m_BulletCount, 1);
      AddSaturating(m_BulletPower, gun + 1);

      const std::int32_t oldLevel = GetLevel(m_ScoreLevelCurrent);
      AddSaturating(m_ScoreLevelCurrent, spent);
      const std::int32_t newLevel = GetLevel(m_ScoreLevelCurrent);
      if (oldLevel != newLevel && m_UserType == "user") {
        // One announcement per call, with the bonus of the level left, even across two levels.
        const std::int32_t bonus = GetScoreBonus(oldLevel);
        if (bonus > 0) {
          if (GuiLive() && hooks.onTrackingLevelUp) hooks.onTrackingLevelUp(bonus, newLevel);
          if (hooks.fireWorksAppear) hooks.fireWorksAppear();
          if (hooks.setLevel) hooks.setLevel(GetCurrentLevel());
        }
      }
    }

    if (hooks.setProgressBar) {
      const std::int64_t percent =
          static_cast<std::int64_t>(GetCurrentLevelScore()) * 100 / GetScoreOfLevel(GetCurrentLevel());
      hooks.setProgressBar(Saturate(percent));
    }
    if (GuiLive() && hooks.submitCurrentScore) hooks.submitCurrentScore(false, 0);
  }

  ShowSeat(seat);
  if (hooks.changed) hooks.changed(seat, delta, Saturate(landed), kind);
}

std::int32_t Constant::GetScoreOfLevel(std::int32_t level) { return Saturate(Need(level)); }

std::int32_t Constant::GetScoreAllLevel(std::int32_t level) {
  if (level >= kTopLevel) return static_cast<std::int32_t>(kInt32Max);
  return Saturate(Cumulative(level));
}

std::int32_t Constant::GetLevel(std::int32_t levelScore) {
  // Bounded: Cumulative(kTopLevel) exceeds every int32, so the loop ends by then.
  for (std::int32_t level = 1; level < kTopLevel; ++level) {
    if (Cumulative(level) > levelScore) return level;
  }
  return kTopLevel;
}

std::int32_t Constant::GetScoreBonus(std::int32_t level) {
  return Saturate(static_cast<std::int64_t>(m_LevelUpBonus) +
                  (static_cast<std::int64_t>(level) - 1) * static_cast<std::int64_t>(m_LevelUpDelta));
}

std::int32_t Constant::GetCurrentLevel() { return GetLevel(m_ScoreLevelCurrent); }

std::int32_t Constant::GetCurrentLevelScore() {
  return Saturate(static_cast<std::int64_t>(m_ScoreLevelCurrent) - Cumulative(GetCurrentLevel() - 1));
}
