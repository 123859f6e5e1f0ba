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

  // The process-wide values, with their start values as member initialisers: a fresh Statics is
  // a process that has just started, and the test world's reset assigns one.
  struct Statics {
    engine::Ref<engine::GameObject> m_Dices;
    engine::Ref<engine::GameObject> m_Dices_1;
    engine::Ref<engine::GameObject> m_Dices_2;
    engine::Ref<engine::GameObject> m_Dices_3;
    engine::Ref<engine::Animator> dice_animator;
    // The sum of the throw in progress (3 to 18), -1 when there is none.
    std::int32_t RollDicesResult = -1;
    // False while a throw is played.
    bool isFinishRollDices = true;
    // The device time (Device::Now) at which the last throw ended; 0, the earliest, before any.
    double lastRollTime = 0.0;
    // The missing dice animator has been reported.
    bool reportedNoAnimator = false;
  };

 private:
  static Statics statics_;

 public:
  static inline engine::Ref<engine::GameObject>& m_Dices = statics_.m_Dices;
  static inline engine::Ref<engine::GameObject>& m_Dices_1 = statics_.m_Dices_1;
  static inline engine::Ref<engine::GameObject>& m_Dices_2 = statics_.m_Dices_2;
  static inline engine::Ref<engine::GameObject>& m_Dices_3 = statics_.m_Dices_3;
  static inline engine::Ref<engine::Animator>& dice_animator = statics_.dice_animator;
  static inline std::int32_t& RollDicesResult = statics_.RollDicesResult;
  static inline bool& isFinishRollDices = statics_.isFinishRollDices;
  static inline double& lastRollTime = statics_.lastRollTime;

  // Starts a throw: isFinishRollDices false, "RollDices" from its start. Without a dice animator
  // the throw is reported once and not started, so the turn clock never waits for it.
  static void RollDices();

  // The dice come to rest: three faces, each die's sprite and a z angle in [0, 180).
  void OnHaveRollDicesResult();
  // The throw ends: lastRollTime now, the dice hidden, the popup's bet lists cleared.
  void onFinishRollsDice();

  void Start() override;
  // While a throw plays and before the dice come to rest, the dice tumble: each turns and
  // shows another face every few frames (a look only: no draw of the game's random).
  void Update() override;
  void OnAnimationEvent(std::string_view name) override;

  static void ResetForTests();

 private:
  int tumble_ = 0;
};
