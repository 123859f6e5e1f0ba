/*
 * Keeps the run's tallies in one record, which Install overwrites in place so the header's
 * references stay valid.
 */
#include "play/play_stats.h"

#include <algorithm>

#include "state/constant.h"

PlayStats::Statics PlayStats::statics_;

void PlayStats::Install() {
  statics_ = Statics{};
  Constant::tally = {};
}

void PlayStats::OnSea(std::size_t fishAlive) {
  fishAliveMax = std::max<std::int64_t>(fishAliveMax, static_cast<std::int64_t>(fishAlive));
}
