#pragma once

#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Animator;
}  // namespace engine

// A seat score drawn in sprite digits on the seven slots of a digit display ("donvi" .. "trieu",
// units first), from the catalogue's score digits. The shipped seats write their score as text; a
// scene may carry this display instead and bind `setScore`.
class PlayerScoreController : public engine::Component {
 public:
  // The score shown.
  std::int32_t m_num = 0;
  engine::Ref<engine::Animator> m_animator;

  // A score of 0 changes nothing. Otherwise the score's digits replace those shown (the slots above
  // them hidden), "player_score_bigger" plays when the score has grown, and a score of at most
  // 99999 moves the display by (-0.2, 0, 0) in world space. A negative score shows no digit; a
  // digit without a score sprite leaves its slot hidden.
  void setScore(std::int32_t score);
  // Plays "Player_score_idle" (the animation event at the end of "player_score_bigger").
  void FinishBiggerEffect();

  void Start() override;
  void OnAnimationEvent(std::string_view name) override;
};
