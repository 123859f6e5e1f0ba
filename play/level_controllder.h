#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

// A sprite-digit display of seven slots (children "donvi" .. "trieu", units first, each with a
// sprite renderer): the user's level badge (template `levelNumber`) and the dragon counter
// ("dragonScore"). Drawing shows the number's digits from the catalogue's digit sprites and hides
// the slots above them; a number of 0 leaves the digits shown as they were, a negative one hides
// every slot, and one of eight digits or more shows 9999999, the most the seven slots hold.
class LevelControllder : public engine::Component {
 public:
  static constexpr std::array<std::string_view, 7> NumberName{"donvi",     "chuc",      "tram", "nghin",
                                                              "chucnghin", "tramnghin", "trieu"};
  static constexpr std::int32_t kLargest = 9999999;

  // The number to show; drawing consumes it (it is 0 afterwards).
  std::int32_t m_num = 0;
  engine::Ref<engine::Animator> animator;
  // Stored, not consulted.
  bool isShowScore = false;

  // m_num = num, isShowScore stored, draw, then play "beginBigger".
  void SetNumber(std::int32_t num, bool _isShowScore);
  void SetNumber(std::int32_t num) { SetNumber(num, true); }
  // m_num = num, isShowScore = true, draw; no animation.
  void SetNumberWithoutBigger(std::int32_t num);
  // Draws m_num.
  void UpdateSprite();
  // Plays "levelAppear" (an animation event of the badge).
  void BackToNormal();
  void DestroyMe() {}

  // Takes the animator, plays "levelAppear", then shows the current level without growing.
  void Start() override;
  void OnAnimationEvent(std::string_view name) override;

  // The display on object, when it has one.
  static LevelControllder* Of(engine::GameObject* object);
};
