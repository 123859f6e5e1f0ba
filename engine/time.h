#pragma once

#include <cstdint>

namespace engine {

// The engine's clocks. Time is data that the engine steps; game code never reads a wall clock.
// - time(): the fixed-step clock in seconds since the engine started; advances by a fixed step
//   every frame, in headless runs and in the window alike. The play timers read it.
// - frameClock(): the frame clock in seconds; equal to time() headless, real seconds in the window.
//   FrameClockMs() gives it as whole seconds x 1000, the way the game's millisecond stamps read it.
// - deltaTime(): the length of the current frame in seconds.
class Time {
 public:
  static constexpr float kFixedStep = 1.0f / 60.0f;

  float time() const { return static_cast<float>(time_); }
  double timeAsDouble() const { return time_; }
  float deltaTime() const { return delta_; }
  double frameClock() const { return frame_clock_; }
  std::int64_t FrameClockMs() const;
  std::int64_t frameCount() const { return frame_count_; }

  // Starts a new frame: the fixed-step clock moves one step, the frame clock moves by
  // frameSeconds (pass kFixedStep headless).
  void Advance(float frameSeconds);

 private:
  double time_ = 0.0;
  double frame_clock_ = 0.0;
  float delta_ = 0.0f;
  std::int64_t frame_count_ = 0;
};

}  // namespace engine
