#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/ports.h"
#include "state/constant.h"
#include "state/ledger_port.h"
#include "state/ledger_screens_port.h"

Constant::LedgerTally Constant::tally;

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

LedgerPort& Play() { return engine::Ports::Get<LedgerPort>(); }
LedgerScreensPort& Screens() { return engine::Ports::Get<LedgerScreensPort>(); }

std::int32_t UserSeat() { return Play().posShooter(); }
std::int32_t StoredBalance() { return Play().getPlayerScore(); }
bool GuiLive() { return Screens().hasGui(); }

void ShowSeat(std::int32_t seat) {
  if (IsSeat(seat)) Screens().scoreUpdateOnGui(seat, Constant::GetScoreByShooter(seat));
}

// The run's tally, for the headless summary.
// The points tallied are those that landed in the balance, so that the balance at the start - spent
// + won is always the balance at the end, even where the balance range cut a change.
void TallyOther(std::int64_t landed, std::string_view kind) {
  if (landed == 0) return;
  Constant::LedgerTally& t = Constant::tally;
  t.other += landed;
  auto it = t.otherByKind.find(kind);
  if (it == t.otherByKind.end()) it = t.otherByKind.emplace(std::string(kind), 0).first;
  it->second += landed;
}

void Tally(bool user, std::int32_t delta, std::int32_t landed, Constant::TypeGotScore kind, std::string_view other) {
  Constant::LedgerTally& t = Constant::tally;
  if (kind == Constant::Spin && other.empty()) other = Constant::kOtherWheel;
  if (!other.empty()) {
    if (user) TallyOther(landed, other);
    return;
  }
  const bool kill = delta > 0 && (kind == Constant::FishDied || kind == Constant::ThanTai);
  if (!user) {
    if (delta < 0 && kind == Constant::ShootBullet) ++t.otherShots;
    if (kill) ++t.otherKills;
    return;
  }
  if (delta < 0) {
    t.spent -= landed;
    if (kind == Constant::ShootBullet) ++t.shots;
  } else if (delta > 0) {
    t.won += landed;
    if (kind == Constant::FishDied || kind == Constant::ThanTai) ++t.kills;
  }
}

}  // namespace

std::int32_t Constant::GetScoreByShooter(std::int32_t seat) {
  const std::int32_t* score = SeatScore(seat);
  return score ? *score : 0;
}

void Constant::SetScoreUser(std::int32_t score, std::string_view otherKind) {
  const std::int32_t seat = UserSeat();
  const std::int32_t storedBefore = StoredBalance();
  if (std::int32_t* seatScore = SeatScore(seat)) *seatScore = score;
  ClampSeats();
  Play().setPlayerScore(score);
  ShowSeat(seat);
  TallyOther(static_cast<std::int64_t>(StoredBalance()) - storedBefore, otherKind.empty() ? kOtherUnnamed : otherKind);
}

void Constant::ChangeScoreByShooter(std::int32_t seat, std::int32_t delta, TypeGotScore kind,
                                    std::string_view otherKind) {
  std::int32_t* seatScore = SeatScore(seat);
  const std::int32_t seatBefore = seatScore ? *seatScore : 0;
  if (seatScore) AddSaturating(*seatScore, delta);
  ClampSeats();
  // What the change moved, once the balance range has cut it.
  std::int64_t landed = seatScore ? static_cast<std::int64_t>(*seatScore) - seatBefore : 0;

  if (seat == UserSeat()) {
    // The stored balance is the reference, not the seat: the cannon copies it into the seat.
    const std::int32_t storedBefore = StoredBalance();
    Play().setPlayerScore(Saturate(static_cast<std::int64_t>(storedBefore) + delta));
    landed = static_cast<std::int64_t>(StoredBalance()) - storedBefore;

    if (delta > 0) {
      AddSaturating(m_ScoreGot, delta);
      if (kind == FishDied) AddSaturating(m_ScoreGotFish, delta);
    }
    if (delta < 0) {
      const std::int64_t spent = -static_cast<std::int64_t>(delta);
      const std::int64_t gun = Play().typeGun();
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
          if (GuiLive()) Screens().onTrackingLevelUp(bonus, newLevel);
          Play().fireWorksAppear();
          Play().setLevel(GetCurrentLevel());
        }
      }
    }

    Play().setProgressBar(GetCurrentLevelPercent());
    if (GuiLive()) Screens().submitCurrentScore(false, 0);
  }

  ShowSeat(seat);
  Tally(seat == UserSeat(), delta, Saturate(landed), kind, otherKind);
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

std::int32_t Constant::GetCurrentLevelPercent() {
  // The need of a level is never below that of level 1, so the division is safe.
  const std::int64_t need = GetScoreOfLevel(GetCurrentLevel());
  return Saturate(static_cast<std::int64_t>(GetCurrentLevelScore()) * 100 / need);
}
