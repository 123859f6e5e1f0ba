#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/vector.h"

namespace engine {

// Scales its object's local scale through a sequence of legs over frame time, linearly in each
// leg: Play((1,1,1), {{(1.1,1.1,1), 0.05}, {(1,1,1), 0.05}}) is the 1 -> 1.1 -> 1 pulse in 0.1 s.
// The callback runs once when the last leg ends; a new Play replaces one under way (its callback
// does not run). A leg of 0 seconds or less ends at once. Deactivating the object pauses it.
class ScaleTween : public Component {
 public:
  struct Leg {
    Vector3 to;
    float seconds = 0.0f;
  };

  void Play(Vector3 from, std::vector<Leg> legs, std::function<void()> done = {});
  // One leg from `from` to `to`.
  void Play(Vector3 from, Vector3 to, float seconds, std::function<void()> done = {});
  // Stops where it is; the callback does not run.
  void Stop();
  bool playing() const { return playing_; }

  void Update() override;

 private:
  void Advance(float dt);

  Vector3 from_;
  std::vector<Leg> legs_;
  std::size_t leg_ = 0;
  float elapsed_ = 0.0f;
  bool playing_ = false;
  std::function<void()> done_;
};

}  // namespace engine
