#include "engine/particle_system.h"

#include <cmath>
#include <limits>

#include "engine/engine.h"

namespace engine {
namespace {

// Whole dots in `seconds` of play, capped rather than overflowing.
std::int64_t DotsIn(double seconds, float rate) {
  if (!(rate > 0.0f) || !std::isfinite(rate) || !(seconds > 0.0)) return 0;
  const double dots = std::floor(seconds * rate);
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  return dots >= static_cast<double>(kMax) ? kMax : static_cast<std::int64_t>(dots);
}

}  // namespace

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  cycle_time_ = 0.0;
  cycles_before_ = 0.0;
  emitted_ = 0;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  if (!playing_) return;
  const double step = engine().time().deltaTime();
  if (!(step > 0.0) || !std::isfinite(step)) return;
  const double cycle = std::isfinite(duration) && duration > 0.0f ? duration : 0.0;
  if (!loop) {
    if (cycle_time_ + step >= cycle) {
      cycle_time_ = cycle;
      playing_ = false;
    } else {
      cycle_time_ += step;
    }
  } else if (cycle > 0.0) {
    const double t = cycle_time_ + step;
    cycles_before_ += std::floor(t / cycle) * cycle;
    cycle_time_ = std::fmod(t, cycle);
  } else {
    cycles_before_ += step;
  }
  // Counted from the time played, not frame by frame, so the count does not depend on how the
  // play is cut into frames and a finished cycle gives exactly duration x rate dots.
  emitted_ = DotsIn(cycles_before_ + cycle_time_, emissionRate);
}

}  // namespace engine
