#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector.h"
#include "play/fish_body.h"

namespace engine {
class Animator;
class Collider2D;
class SpriteRenderer;
}  // namespace engine

// The chrono-fish boss (fish type 21), on the root of the catalogue's `chronofish` template (a
// sprite renderer, a 2D collider, an animator with the integer "m_state": 0 appear ending with
// "DoneBossAppear", 1 swim, 2 hurt, 3 die ending with "DoneDieAnim", 4 run away ending with
// "DoneBossRunAwayAnim"; the counter slots "Donvi", "Chuc", "Tram", "Nghin", "ChucNghin", a
// "Warning" child, and a first child whose renderer shows at death).
//
// No herd draws this type: a chrono fish is on the sea only when a scene holds one. On its first
// frame it stands in the middle of the screen, the background changes to "GuiOctobus", every other
// fish is hidden and cannot be hit, and the event chronofish runs. Each hit adds 10 x (gun + 1) to
// its points, shown on its five-digit counter; killed, it pays the points to the killer's seat and
// flies, shrinking, to the seat's corner. Still alive 10 s after it appeared, it runs away and pays
// nothing. Either way the other fish come back and the event ends.
class Boss_ChronoFishCtrl : public engine::Component {
 public:
  enum FishState : std::int32_t { Appear = 0, Swimming = 1, Hurt = 2, Die = 3, RunAway = 4 };
  enum BossState : std::int32_t { Boss_Appear = 0, Boss_Disappear = 1, Boss_Waiting = 2, Boss_Idle = 3, Boss_Away = 4 };
  static constexpr std::int32_t kType = 21;
  static constexpr float kStandSeconds = 10.0f;
  static constexpr std::array<std::string_view, 5> NumberName{"Donvi", "Chuc", "Tram", "Nghin", "ChucNghin"};

  // What it shares with every swimmer (FishBody): its type is kType once started, its direction
  // -1 until placed, its hurt colour white.
  FishBody body;
  engine::Vector3 midPos;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SpriteRenderer> sr;
  FishState m_fishState = Die;
  bool isStartAnimBossRunAway = false;
  BossState m_bossState = Boss_Appear;
  std::int32_t m_score = 0;
  // The points counted by the hits: the pay of a kill.
  std::int32_t m_points = 0;
  std::int32_t BossKill_typeGun = -1;
  std::int32_t BossKill_shooter = -1;

  Boss_ChronoFishCtrl();

  // Start-up: parked in the middle, hidden and unhittable, its hit points and score drawn for type 21.
  void Init();
  // Placement at the world point (x, y), kept in screen pixels.
  void Init(float x, float y, std::int32_t _direction, std::int32_t _normalVertor, bool _party, engine::Color _hurtColor);
  void ChangeBossState(BossState state) { m_bossState = state; }
  void ChangeFishState(FishState state);
  // Shows m_points on the counter (its five slots hold the low five digits).
  void updateScore();
  void StartHurt();
  // Death: the points to the killer's seat (ThanTai when special), then the flight to its corner.
  void SetFishDie(std::int32_t typeGun, std::int32_t bonusTime, std::int32_t shooter, bool isSpecial);
  void ScoreAndUpdateCoin(std::int32_t typeGun, std::int32_t bonusTime, std::int32_t shooter, bool isSpecial);
  void DoneBossAppear();
  void DoneDieAnim();
  void DoneBossRunAwayAnim();
  bool IsOutOfScreen() const;
  bool IsAlive() const { return body.alive; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnContactBegin(engine::Collider2D& other) override;
  void OnAnimationEvent(std::string_view name) override;

 private:
  void BossAppear();
  void BossWaiting();
  void BossRunAway();
  void EndEvent(bool disableCollider);
  void ShowSlots(bool shown);
  void ShowWarning(bool shown);
  void SetCollider(bool enabled);
  engine::Routine HurtFlash();
};
