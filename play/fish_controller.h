#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector.h"
#include "play/fish_body.h"
#include "play/fish_steering.h"

namespace engine {
class Animator;
class AudioSource;
class Collider2D;
class GameObject;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

// A fish of the sea: the component on the root of every fish template (tag "Fish"; with a sprite
// renderer whose world bounds drive the out-of-screen test, an animator with the integer parameter
// "m_state", a 2D collider, and a first child whose renderer shows the death look).
//
// The spawner creates the object, calls Init(x, y, ...) and sets `type` (and a party fish's speeds)
// in the same frame; the fish starts on its first frame: it draws its speed, hit points and score,
// then swims in screen pixels by fixed steps per frame (a herd fish wanders, a party fish runs
// straight along its axis) until it leaves the screen, where it removes itself without pay. A
// bullet's contact is resolved by HitResolution; a killed fish pays its seat once, shows its death
// effect, may drop a lucky-money envelope and flies, shrinking, to the seat's corner, where (or 5 s
// after dying) it is destroyed. Every per-type table read is guarded: a type outside 0..21 reads
// as type 0's entries.
class FishController : public engine::Component {
 public:
  enum FishState : std::int32_t { Swimming = 0, Hurt = 1, Die = 2 };
  // The value of _destRotation while no turn is pending, and of changeDirection's "decide yourself".
  static constexpr float kNoTurn = FishSteering::kNoTurn;

  // Type predicates.
  static bool isBoss(std::int32_t type) { return type >= 14 && type <= 20; }
  static bool isPlaySoundBoss(std::int32_t type) { return type >= 14 && type <= 16; }
  static bool isRunGoldEffect(std::int32_t type) { return type >= 14 && type <= 19; }
  static bool isBiggerCircleEffect(std::int32_t type) { return type >= 11 && type <= 19; }
  static bool isDragon(std::int32_t type) { return type == 19; }
  static bool isFrozenMermaid(std::int32_t type) { return type == 20; }
  static bool isChronoFish(std::int32_t type) { return type == 21; }

  // A lucky-money envelope is handed to LuckyMoneyPort.

  FishController();

  // Members, in the game's order; what every swimmer shares is in its body (score, speed, moving,
  // rotation, the speeds, x and y, alive, type, direction, normalVertor, hp, the outcome counters,
  // hurtColor, endPoint, gotoendpointspeed, isDieAnimDone, beginFishDieTime).
  FishBody body;
  engine::Ref<engine::TextMesh> hpText;  // not used
  std::int32_t specialType = 0;  // 1: a special fish (its death may start the wealth-god event)
  float captureRate = 0.0f;
  std::int32_t capturingCounter = 0;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SpriteRenderer> sr;
  bool isInParty = false;
  FishState m_state = Swimming;
  engine::Ref<engine::AudioSource> soundCoin;

  // Placement by the spawner, before the fish starts: (x, y) is a world point, stored in screen
  // pixels.
  void Init(float x, float y, std::int32_t direction, std::int32_t normalVertor, bool party, engine::Color hurtColor);
  bool IsAlive() const { return body.alive; }
  // SetFishDie(typeGun, bonusTime, shooter, 0).
  void SetFishDie(std::int32_t typeGun, std::int32_t bonusTime, std::int32_t shooter);
  // Kills the fish for seat `shooter` and pays it (ScoreAndUpdateCoin). A fish that is already
  // dead is neither killed nor paid again.
  void SetFishDie(std::int32_t typeGun, std::int32_t bonusTime, std::int32_t shooter, std::int32_t specialType);
  void ScoreAndUpdateCoin(std::int32_t type, std::int32_t time, std::int32_t shooter);
  // The pay of a kill by gun `type` with bonus `time`: types 14..19 shake the background and hand
  // the pay to a rolling score, which credits later; others credit score x time x timeScore[type]
  // to the seat now (kind ThanTai for specialFlag 1 without a frozen mermaid on screen, else
  // FishDied) and show a score pop-up.
  void ScoreAndUpdateCoin(std::int32_t type, std::int32_t time, std::int32_t shooter, std::int32_t specialFlag);
  // Removes the fish from the live fish list and destroys its object (once).
  void DestroyMe();
  // Sets m_state and the animator's "m_state"; entering Die stamps beginFishDieTime and sets
  // isDieAnimDone.
  void ChangeState(FishState state);
  // The hurt flash: hurtColor for 0.1 s, then white and Swimming.
  void StartHurt();
  std::int32_t GetFishScore() const { return body.score; }
  std::int64_t CalScore() const { return 0; }
  void Score() { DestroyMe(); }
  // The die animation's end event.
  void DoneDieAnim() { body.isDieAnimDone = true; }

  // Steering and movement steps of each frame (public for the play's tests): the body's movement
  // and FishSteering over the body, the speeds scaled by the screen ratios.
  void changeDirection(float deg);
  void setDirection(float deg);
  void UpdatePosition();
  // Whether the fish has left the visible world by more than its own renderer's size.
  bool IsOutOfScreen() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnContactBegin(engine::Collider2D& other) override;
  void OnAnimationEvent(std::string_view name) override;

 private:
  // The start-up draws (the game's Init()).
  void InitOnStart();
  FishSteering Steering();
  engine::Routine HurtFlash();
  void SetDeathLookShown(bool shown);
  // The type as a table index: a type outside 0..21 reads type 0's entries.
  std::size_t TypeIndex() const;
};
