#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "play/fish_body.h"
#include "play/fish_steering.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

// A decorative fish of the main menu: it enters from a random side at a random height, swims
// across with small random turns and speed changes, and enters again whenever it has left the
// screen. It never dies and nothing hits it. Positions are screen pixels (x, y) turned into world
// points each frame. Every random draw goes through the engine's generator, in a fixed order.
class MMFishController : public engine::Component {
 public:
  enum class FishState : std::int32_t { Swimming = 0, Hurt = 1, Die = 2 };
  // The value of _destRotation while no turn is pending, and changeDirection's "decide yourself".
  static constexpr float kNoTurn = FishSteering::kNoTurn;
  static constexpr float max_distance = 1.0f;
  static constexpr float min_distance = 0.4f;

  // What it shares with every swimmer (FishBody); `type` is the fish type whose speed limits apply
  // (a scene setting; outside the table it reads as 0). It starts not alive, with a red hurt colour.
  FishBody body;

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SpriteRenderer> sr;
  bool isInParty = false;
  FishState m_state = FishState::Swimming;

  MMFishController();

  // Takes the animator ("m_state" = 0) and the sprite renderer, and waits off screen.
  void Awake() override;
  // Init().
  void Start() override;
  // Swims; re-enters once off screen.
  void Update() override;

  // A new entry from a random side (the draws in the order of the menu's rules).
  void Init();
  // kNoTurn: perhaps a small turn (2 chances in 15) and a new countdown of 2 to 5 frames; any
  // other value: setDirection(deg) and a new countdown (FishSteering does the steering).
  void changeDirection(float deg);
  // Heads towards deg (wrapped into (-360, 360)) at the current speed. A pending turn moves with
  // the wrap, so it always ends.
  void setDirection(float deg);
  // Off the screen widened by the renderer's size: left of it swimming left, right of it swimming
  // right, or above or below it.
  bool IsOutOfScreen() const;

  void DoneDieAnim() { body.isDieAnimDone = true; }
  bool IsAlive() const { return body.alive; }
  std::int32_t GetFishScore() const { return body.score; }
  std::int32_t CalScore() const { return 0; }
  // Destroys the fish's object.
  void Score();
  // Tints the sprite in hurtColor and, 0.1 s later, back to white while swimming.
  void StartHurt();
  void OnAnimationEvent(std::string_view name) override;

 private:
  std::size_t TypeIndex() const;
  // FishSteering over the body, unscaled.
  FishSteering Steering();
};
