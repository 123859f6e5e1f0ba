/*
 * Steps the engine's clocks once a frame; FrameClockMs drops the fraction, so 2.9 s reads 2000.
 */
#include "engine/time.h"

#include <cmath>

namespace engine {

std::int64_t Time::FrameClockMs() const {
  return static_cast<std::int64_t>(std::floor(frame_clock_)) * 1000;
}

void Time::Advance(float frameSeconds) {
  time_ += kFixedStep;
  frame_clock_ += frameSeconds;
  delta_ = frameSeconds;
  ++frame_count_;
}

}  // namespace engine
