/*
 * Takes a snapshot of one hit as 64-bit quantities, then lets three rules rewrite the target's hit
 * points and the shared values in Constant. ApplyToUserHit is the path: Compute fills the
 * quantities once, ForceRules and FishMaxRefill change hp, and MicroControl between them moves
 * Constant::Ratio. GrantBonusEvent stands apart and shares only the Constant state.
 */
#include "play/outcome_control.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/log.h"
#include "state/constant.h"

namespace {

using i64 = std::int64_t;

std::int32_t ClampToInt32(i64 v) {
  return static_cast<std::int32_t>(
      std::clamp<i64>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

i64 Abs(i64 v) { return v < 0 ? -v : v; }

// Saturating, so that no pair of server or bullet values can overflow the product.
i64 MulSat(i64 a, i64 b) {
  i64 r = 0;
  if (!__builtin_mul_overflow(a, b, &r)) return r;
  return (a < 0) != (b < 0) ? std::numeric_limits<i64>::min() : std::numeric_limits<i64>::max();
}

// On overflow the sign of b gives the direction: subtracting a negative can only overflow upward,
// subtracting a positive only downward.
i64 SubSat(i64 a, i64 b) {
  i64 r = 0;
  if (!__builtin_sub_overflow(a, b, &r)) return r;
  return b < 0 ? std::numeric_limits<i64>::max() : std::numeric_limits<i64>::min();
}

// Both counts saturate: a per-target count is at most 1 anyway, the process-wide ones are sent
// and reduced by the submission.
void Count(std::int32_t& counter) {
  if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}

void LogRule(const char* prefix) {
  if (!Constant::isEnableLog) return;
  engine::Log::Info(std::string(prefix) + "[TaskScore:RunTime]=>[RunningTimes:ScoreForce]=[" +
                    std::to_string(Constant::m_TaskScore) + ":" + std::to_string(Constant::m_TaskTimes) + "][" +
                    std::to_string(Constant::m_RunningTimes) + ":" + std::to_string(Constant::m_ScoreForce) + "]");
}

// Target is const, yet hp and the counters are references, so these writes reach the caller's fish
// or boss.
void ForceAlive(const OutcomeControl::Target& target) {
  Count(target.m_forceAlive);
  Count(Constant::m_ForceAlive);
  target.hp = OutcomeControl::HardModeMinHP(target.type);
}

}  // namespace

std::int32_t OutcomeControl::HardModeMinHP(std::int32_t type) {
  if (type < 0 || static_cast<std::size_t>(type) >= Constant::FishTypeHP_HardMode.size()) return 1;
  return Constant::FishTypeHP_HardMode[static_cast<std::size_t>(type)][0];
}

std::int64_t OutcomeControl::KillPay(std::int32_t score, std::int32_t bonusTime, std::int32_t typeGun) {
  const i64 multiplier = (typeGun >= 0 && static_cast<std::size_t>(typeGun) < Constant::timeScore.size())
                             ? Constant::timeScore[static_cast<std::size_t>(typeGun)]
                             : 0;
  // Kept far inside 64 bits, so that sums with 32-bit task values cannot overflow.
  return std::clamp<i64>(MulSat(MulSat(score, bonusTime), multiplier), -(i64{1} << 60), i64{1} << 60);
}

OutcomeControl::Quantities OutcomeControl::Compute(const Target& target, std::int32_t typeGun, std::int32_t bonusTime,
                                                   std::int64_t nowMs, std::int64_t lastSubmitMs) {
  Quantities q;
  q.P = KillPay(target.score, bonusTime, typeGun);
  q.N = i64{Constant::m_ScoreGot} - Constant::m_ScoreSpent;
  q.B = q.N + Constant::m_TaskScoreStart + Constant::m_RunningScore;
  const i64 start = Constant::m_TaskScoreStart;
  const i64 end = start + Constant::m_TaskScore;
  q.lo = std::min(start, end);
  q.hi = std::max(start, end);
  q.E = SubSat(nowMs, lastSubmitMs);
  if (Constant::TimeSubmitSave > 0) {
    // With TimeSubmitSave 60 and E 15000, 1500000 / 60000 is 25, so R is 75. The clamp holds R at
    // 0 once the interval has passed.
    q.R = std::clamp<i64>(100 - MulSat(q.E, 100) / (i64{Constant::TimeSubmitSave} * 1000), 0, 100);
  } else {
    q.R = 0;
  }
  // Dividing first drops the remainder below 100: a force of 1050 with R 75 gives 10 * 75 = 750, a
  // band of 300 to 1800.
  const i64 width = Abs(i64{Constant::m_ScoreForce} / 100) * q.R;
  q.bandLo = i64{Constant::m_ScoreForce} - width;
  q.bandHi = i64{Constant::m_ScoreForce} + width;
  return q;
}

void OutcomeControl::ForceRules(const Target& target, const Quantities& q, const IntDraw& draw) {
  if (Constant::m_AIControlMode == 0) {
    if (((q.B < q.lo && q.B + q.P < q.hi) || q.N + q.P < q.bandLo) && target.m_forceDied < 1) {
      Count(target.m_forceDied);
      Count(Constant::m_ForceDied);
      const std::int32_t type = std::max<std::int32_t>(target.type, 0);
      target.hp = draw(1, type + 1);
      const i64 left = i64{Constant::m_TaskTimes} - Constant::m_RunningTimes;
      // Late in the task a second draw replaces the first. left <= 4 keeps the divisor at 1 or
      // more; with left 2, type 12 gives 12 / 3 = 4, a draw of 1 to 4.
      if (left <= 4) target.hp = draw(1, static_cast<std::int32_t>(type / (5 - left)) + 1);
      LogRule("M0====forceDied: ");
    }
    // A force-died draw leaves hp at 1 or more, so this branch cannot follow it in the same hit.
    if (target.hp == 0 && (q.B + q.P > q.hi || q.N + q.P > q.bandHi) && target.m_forceAlive < 1) {
      ForceAlive(target);
      LogRule("M0====forceAlive: ");
    }
  } else if (Constant::m_AIControlMode == 1) {
    if (q.B + q.P > q.hi && target.hp == 0 && target.m_forceAlive < 1) {
      ForceAlive(target);
      LogRule("M1====forceAlive: ");
    }
  }
}

void OutcomeControl::MicroControl(const Quantities& q, const SetFishHP& setFishHP) {
  if (Constant::RatioAuto != 1) return;
  const i64 force = Constant::m_ScoreForce;
  const i64 interval = Constant::TimeSubmitSave;
  i64 target_gain = force;
  // Whole score per second times elapsed seconds, capped at the interval: force 1000 over 300 s is
  // 3 per second, so after 100 s the target is 300.
  if (interval > 0) target_gain = (force / interval) * std::min(q.E / 1000, interval);
  const i64 step = std::max<i64>(Abs(force / 10), 200);
  i64 ratio = Constant::Ratio;
  // The gain must lie more than step from the mark of the last raise, otherwise each hit below the
  // target would raise Ratio again.
  if (q.N < target_gain && Abs(q.N - Constant::m_MicroLastCheckScoreMin) > step) {
    ratio += Constant::RatioDelta;
    Constant::m_MicroLastCheckScoreMin = ClampToInt32(q.N);
  }
  if (q.N > target_gain && Abs(q.N - Constant::m_MicroLastCheckScoreMax) > step) {
    // k scales the cut with the distance from the last mark: force 10000, N 12000 and a mark of 0
    // give 12000 / 2500 = 4, enough for setFishHP(1) and a cut of 4 * RatioDelta.
    const i64 k = std::max<i64>(Abs(q.N - Constant::m_MicroLastCheckScoreMax) / std::max<i64>(Abs(force / 4), 2000), 1);
    if (k >= 4 && setFishHP) setFishHP(1);
    ratio -= i64{Constant::RatioDelta} * std::min<i64>(k, 10);
    Constant::m_MicroLastCheckScoreMax = ClampToInt32(q.N);
  }
  Constant::Ratio = static_cast<std::int32_t>(std::clamp<i64>(ratio, 0, 100));
}

void OutcomeControl::FishMaxRefill(const Target& target) {
  // Shares m_forceAlive with ForceRules, so a target already refilled there is not refilled here.
  if (target.hp <= 0 && target.type > Constant::m_FishMax && target.m_forceAlive < 1) ForceAlive(target);
}

void OutcomeControl::ApplyToUserHit(const Target& target, std::int32_t typeGun, std::int32_t bonusTime,
                                    std::int64_t nowMs, std::int64_t lastSubmitMs, const IntDraw& draw,
                                    const SetFishHP& setFishHP) {
  const Quantities q = Compute(target, typeGun, bonusTime, nowMs, lastSubmitMs);
  ForceRules(target, q, draw);
  MicroControl(q, setFishHP);
  FishMaxRefill(target);
}

bool OutcomeControl::GrantBonusEvent(bool userTaskRule, std::int64_t calcScoreIfSpecialFishDie) {
  if (userTaskRule) {
    const i64 n = i64{Constant::m_ScoreGot} - Constant::m_ScoreSpent;
    const i64 start = Constant::m_TaskScoreStart;
    const i64 hi = std::max(start, start + Constant::m_TaskScore);
    const bool granted = calcScoreIfSpecialFishDie + n + start + Constant::m_RunningScore < hi &&
                         i64{Constant::m_TaskTimes} - Constant::m_RunningTimes > 10;
    if (granted) {
      Count(Constant::m_ThanTaiCountOfPlayer);
      Count(Constant::m_ThanTaiCountOfALL);
    }
    return granted;
  }
  // From counts 0 and 0 one grant passes, then 1 > 0 refuses until a user-rule grant makes them 2
  // and 1; two more pass before 4 > 3 refuses.
  if (i64{Constant::m_ThanTaiCountOfALL} > 3 * i64{Constant::m_ThanTaiCountOfPlayer}) return false;
  Count(Constant::m_ThanTaiCountOfALL);
  return true;
}
