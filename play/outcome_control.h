#pragma once

#include <cstdint>
#include <functional>

// The server-steered outcome control of the user's hits, and the bonus-event quota: the rules of
// hit resolution that decide, from the tuning values of the last login or score-submission reply
// in Constant, whether a hit fish may die, and whether a special kill may start its bonus event.
// Engine-free: the random draws come through a callable, the clock as a millisecond stamp.
//
// All arithmetic is in 64 bits, so no server value can overflow it; the results are stored back
// into Constant's 32-bit fields clamped to their range. A TimeSubmitSave of 0 or less counts as an
// interval that has always passed: the force band is the single value m_ScoreForce and the micro
// control's target is m_ScoreForce.
class OutcomeControl {
 public:
  // An integer draw from [lo, hi) that gives lo when lo == hi (the engine's Range).
  using IntDraw = std::function<std::int32_t(std::int32_t lo, std::int32_t hi)>;
  // PlayerController::SetFishHP: adds hit points to every fish on screen.
  using SetFishHP = std::function<void(std::int32_t offset)>;

  // The fields of the hit fish or boss that the rules read and write. The references stay bound to
  // the target, so a change that SetFishHP makes to the target itself is seen by the later rules.
  struct Target {
    std::int32_t type = 0;   // 0..21; the boss classes pass 20 and 21
    std::int32_t score = 0;  // the target's score
    std::int32_t& hp;
    std::int32_t& m_forceDied;
    std::int32_t& m_forceAlive;
  };

  // The quantities of one hit (see the rules below).
  struct Quantities {
    std::int64_t P = 0;       // kill pay: score x bonusTime x Constant::timeScore[typeGun]
    std::int64_t N = 0;       // net gain: m_ScoreGot - m_ScoreSpent
    std::int64_t B = 0;       // task position: N + m_TaskScoreStart + m_RunningScore
    std::int64_t lo = 0;      // task range, lower end
    std::int64_t hi = 0;      // task range, upper end
    std::int64_t E = 0;       // ms since the last score submission
    std::int64_t R = 0;       // remaining share of the submission interval, 0..100
    std::int64_t bandLo = 0;  // force band
    std::int64_t bandHi = 0;
  };

  // The kill pay score x bonusTime x Constant::timeScore[typeGun] (a gun type outside 0..13 has
  // multiplier 0), saturated far inside 64 bits.
  static std::int64_t KillPay(std::int32_t score, std::int32_t bonusTime, std::int32_t typeGun);

  // The quantities for a hit on `target` by a bullet of typeGun (a gun type outside 0..13 has
  // multiplier 0) and bonusTime, at frame-clock stamp nowMs, the last submission at lastSubmitMs.
  static Quantities Compute(const Target& target, std::int32_t typeGun, std::int32_t bonusTime, std::int64_t nowMs,
                            std::int64_t lastSubmitMs);

  // What the user's hit does after its hit point is taken, in order: the force rules of
  // Constant::m_AIControlMode (ForceRules), the micro control (MicroControl) and the refill over
  // m_FishMax (FishMaxRefill).
  static void ApplyToUserHit(const Target& target, std::int32_t typeGun, std::int32_t bonusTime, std::int64_t nowMs,
                             std::int64_t lastSubmitMs, const IntDraw& draw, const SetFishHP& setFishHP);

  // Mode 0: force-died (a target below the task range or under the force band gets a few hit
  // points back, once per target), then force-alive (a killing hit above the range or the band
  // refills it to its hard-table minimum, once per target). Mode 1: force-alive on the task range
  // alone. Other modes: nothing. Counts each action in Constant::m_ForceDied / m_ForceAlive and, with
  // Constant::isEnableLog, logs it.
  static void ForceRules(const Target& target, const Quantities& q, const IntDraw& draw);
  // Only while Constant::RatioAuto is 1: steers Constant::Ratio toward the target gain for the time
  // since the last submission; a gain far above it makes every fish on screen harder
  // (setFishHP(1)). Ratio ends in [0, 100].
  static void MicroControl(const Quantities& q, const SetFishHP& setFishHP);
  // A target of a type above Constant::m_FishMax that would die is refilled once.
  static void FishMaxRefill(const Target& target);

  // The bonus-event quota of a special fish or the frozen mermaid. With userTaskRule (the user's
  // bullet while m_AIControlMode is 0): granted when calcScoreIfSpecialFishDie + N +
  // m_TaskScoreStart + m_RunningScore < hi and m_TaskTimes - m_RunningTimes > 10, counted in
  // m_ThanTaiCountOfPlayer and m_ThanTaiCountOfALL. Otherwise (the share rule): refused when
  // m_ThanTaiCountOfALL > 3 x m_ThanTaiCountOfPlayer, else granted and counted in ALL.
  static bool GrantBonusEvent(bool userTaskRule, std::int64_t calcScoreIfSpecialFishDie);

  // The refill value of a type: Constant::FishTypeHP_HardMode[type][0]; 1 for a type outside the table.
  static std::int32_t HardModeMinHP(std::int32_t type);
};
