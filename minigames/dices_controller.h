#pragma once

#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

// The dice of the dice game, on the dice animator object with its children "Dices_1" to
// "Dices_3". A throw plays the animator state "RollDices", whose event "OnHaveRollDicesResult"
// draws the three faces and whose end event "onFinishRollsDice" ends the throw (the result event
// comes first). The members are process-wide, as the turn clock reads them.
class DicesController : public engine::Component {
 public:
  static constexpr std::string_view kRollState = "RollDices";
  static constexpr std::string_view kResultEvent = "OnHaveRollDicesResult";
  static constexpr std::string_view kFinishEvent = "onFinishRollsDice";

  static engine::Ref<engine::GameObject> m_Dices;
  static engine::Ref<engine::GameObject> m_Dices_1;
  static engine::Ref<engine::GameObject> m_Dices_2;
  static engine::Ref<engine::GameObject> m_Dices_3;
  static engine::Ref<engine::Animator> dice_animator;
  // The sum of the throw in progress (3 to 18), -1 when there is none.
  static std::int32_t RollDicesResult;
  // False while a throw is played.
  static bool isFinishRollDices;
  // The device time (Device::Now) at which the last throw ended; 0, the earliest, before any.
  static double lastRollTime;

  // Starts a throw: isFinishRollDices false, "RollDices" from its start. Without a dice animator
  // the throw is reported once and not started, so the turn clock never waits for it.
  static void RollDices();

  // The dice come to rest: three faces, each die's sprite and a z angle in [0, 180).
  void OnHaveRollDicesResult();
  // The throw ends: lastRollTime now, the dice hidden, the popup's bet lists cleared.
  void onFinishRollsDice();

  void Start() override;
  void OnAnimationEvent(std::string_view name) override;

  static void ResetForTests();
};
