#pragma once

#include <cstdint>

#include "engine/component.h"

namespace engine {

// A particle effect. Headless it is data: whether it plays, for how long, and how many dots it
// has emitted (emissionRate per second of play, counted down to whole dots). It advances in its
// Update by the frame's delta time. A system that does not loop stops by itself once it has
// played `duration` seconds; a looping one plays until Stop. Higher sortingOrder draws on top.
class ParticleSystem : public Component {
 public:
  // Seconds of one cycle.
  float duration = 5.0f;
  bool loop = true;
  // Starts playing each time the component becomes active and enabled.
  bool playOnAwake = true;
  // Dots per second of play.
  float emissionRate = 10.0f;
  int sortingOrder = 0;

  // Starts a new play from time 0 with no dots emitted; a system that is playing goes on as it is.
  void Play();
  // Stops emitting; the count of emitted dots stays readable until the next Play.
  void Stop();
  bool isPlaying() const { return playing_; }
  // Headless a system is alive exactly while it plays.
  bool IsAlive() const { return playing_; }
  // Seconds into the current cycle.
  float time() const { return static_cast<float>(cycle_time_); }
  // Dots emitted since the last Play.
  std::int64_t emittedCount() const { return emitted_; }

  void OnEnable() override;
  void Update() override;

 private:
  bool playing_ = false;
  double cycle_time_ = 0.0;
  double cycles_before_ = 0.0;  // seconds of the whole cycles played since Play
  std::int64_t emitted_ = 0;
};

}  // namespace engine
