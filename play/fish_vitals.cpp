/*
 * Rolls a new fish's hit points and score from the tables in Constant and adds the results to
 * running totals kept there. The totals are shared by all callers and stop at the 32-bit limits.
 */
#include "play/fish_vitals.h"

#include <algorithm>
#include <limits>

#include "engine/random.h"
#include "state/constant.h"

namespace {

void AddSaturating(std::int32_t& total, std::int32_t value) {
  // The sum is taken in 64 bits, so it cannot overflow before the clamp.
  const std::int64_t sum = std::int64_t{total} + value;
  total = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

FishVitals FishVitals::Draw(engine::Random& random, std::size_t hpType, std::size_t scoreType) {
  FishVitals vitals;
  const std::int32_t r = random.Range(0, 1000);
  if (r % 100 < Constant::Ratio) {
    vitals.hp = random.Range(Constant::FishTypeHP_EasyMode[hpType][0], Constant::FishTypeHP_EasyMode[hpType][1]);
    AddSaturating(Constant::sumEasyMode, 1);
  } else {
    vitals.hp = random.Range(Constant::FishTypeHP_HardMode[hpType][0], Constant::FishTypeHP_HardMode[hpType][1]);
    AddSaturating(Constant::sumHardMode, 1);
  }
  Constant::m_FishRatio = std::clamp(Constant::m_FishRatio, 0, 100);
  const std::int64_t lo = Constant::fishTypeScore[2 * scoreType];
  const std::int64_t hi = Constant::fishTypeScore[2 * scoreType + 1];
  // The ratio moves the upper bound between lo and hi: with 10, 20 and a ratio of 50 it is 15, and
  // with a ratio of 0 it equals lo.
  const std::int64_t top = lo + (hi - lo) * Constant::m_FishRatio / 100;
  vitals.score = random.Range(static_cast<std::int32_t>(lo), static_cast<std::int32_t>(top));
  AddSaturating(Constant::sumUpHP, vitals.hp);
  AddSaturating(Constant::sumUpScore, vitals.score);
  return vitals;
}
