#pragma once

#include <functional>
#include "engine/component.h"
#include "engine/vector.h"

namespace engine {

// The UI animation facility: moves its object (the RectTransform's anchoredPosition, or the local
// position for an object without one) between a start point and an end point over `duration`
// seconds of frame time, linearly. MoveIn goes start -> end, MoveOut end -> start; the callback
// runs once, in the Update where the point is reached (at once inside the call for a duration of
// 0 or less). A new move replaces one under way and drops its callback. With autoAnimate on (the
// default) each OnEnable starts a MoveIn; SetAutoAnimate(false) switches that off.
class PanelMover : public Component {
 public:
  float duration = 0.3f;

  Vector2 startPoint() const { return start_; }
  Vector2 endPoint() const { return end_; }
  void SetStartPoint(Vector2 point) { start_ = point; }
  void SetEndPoint(Vector2 point) { end_ = point; }
  bool autoAnimate() const { return auto_animate_; }
  void SetAutoAnimate(bool on) { auto_animate_ = on; }

  void MoveIn(std::function<void()> done = {});
  void MoveOut(std::function<void()> done = {});
  // Stops any move (its callback does not run) and puts the object at the start point.
  void Reset();
  bool moving() const { return moving_; }
  // Where the object is now.
  Vector2 position() const;

  // Makes every Button below `root` (root included, inactive ones too) not interactable for
  // `seconds` of the fixed-step clock, then interactable again; buttons that were already not
  // interactable stay so. The timer belongs to this component and runs while it is disabled.
  void DisableButtonsFor(GameObject& root, float seconds);
  // Sets interactable on every Button below `root` (root included, inactive ones too).
  static void SetButtonsInteractable(GameObject& root, bool interactable);

  void OnEnable() override;
  void Update() override;

 private:
  void Begin(Vector2 from, Vector2 to, std::function<void()> done);
  void Place(Vector2 p);

  Vector2 start_;
  Vector2 end_;
  Vector2 from_;
  Vector2 to_;
  float elapsed_ = 0.0f;
  bool moving_ = false;
  bool auto_animate_ = true;
  std::function<void()> done_;
};

}  // namespace engine
