#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

// The wealth-god character (template `thantai`: its own sprite, twelve coin children "coin",
// "coin1" .. "coin11", and the animation states "fairyCharActionAnim" and "fairycharanim"). The
// play state makes it once at every start of the play scene and reuses it for every wealth-god
// event: it walks in from x = -10 by 0.05 world units a frame, shows its coins at the middle of the
// screen while the play state's kill phase runs, then walks out to the right by 0.1 a frame and
// ends the event once it has left the screen. Between events it waits invisible.
class FairyChar_ThanTaiCtrl : public engine::Component {
 public:
  enum FairyCharState : std::int32_t {
    FairyChar_MoveToMidScreen = 0,
    FairyChar_ShowCoin = 1,
    FairyChar_MoveToEdgeScreen = 2,
    FairyChar_Idle = 3,
  };
  static constexpr float kStartX = -10.0f;
  static constexpr float kWalkIn = 0.05f;
  static constexpr float kWalkOut = 0.1f;
  static constexpr int kCoins = 12;
  // The animation state of the walk in, played when the template has it.
  static constexpr const char* kEnterState = "fairyCharEnter";

  engine::Vector3 midPos;
  engine::Ref<engine::Animator> animator;
  FairyCharState m_state = FairyChar_Idle;
  // The falling-money effect of the running appearance.
  engine::Ref<engine::GameObject> moneyFalling;

  // At (-10, 0, 0), the coins hidden, idle.
  void Init();
  // Begins the walk in: the event is the wealth god's, a new falling-money effect (an earlier one
  // is removed first), the sprite shown at (-10, 0, 0) with its coins hidden, and the walk in's
  // animation "fairyCharEnter" (where the template has it: its events play the entrance's voice).
  void FairyCharAppear();
  // Plays "fairycharanim" and walks out.
  void FairyCharDisappear();
  FairyCharState GetState() const { return m_state; }
  // x > Util::WorldSize.x.
  bool IsOutOfScreen() const;
  void FairyCharAction() {}

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowSprite(bool shown);
  void ShowCoins(bool shown);
  void RemoveMoneyFalling();
};
