#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
}

// A seat's score label ("gunBar/txtScore" of a seat block): it shows the seat score in decimal and,
// when the score jumps by 50 or more, turns yellow and grows from its resting scale (0.4) to 1 and
// back by 0.02 a frame, then turns white again. A new jump during the effect grows it again from
// where it is.
class PlayerTextScoreController : public engine::Component {
 public:
  // The text object whose colour and scale the effect changes (the label itself by default).
  engine::Ref<engine::GameObject> m_txtScore;
  // 0 none, 1 growing, 2 shrinking.
  std::int32_t m_scoreEffect = 0;
  std::int32_t curr_score = 0;

  static constexpr float kRestScale = 0.4f;
  static constexpr float kStep = 0.02f;

  void setScore(std::int32_t score);

  void Awake() override;
  void Update() override;

 private:
  void SetColour(float r, float g, float b);
};
