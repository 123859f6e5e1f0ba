#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/sprite_renderer.h"
#include "engine/vector.h"
#include "play/fish_body.h"

namespace engine {
class Animator;
class Collider2D;
}  // namespace engine

class FishController;

// The frozen-mermaid boss (fish type 20), on the root of the catalogue's `frozenmermaid` template
// (a sprite renderer, a 2D collider, an animator with the integer "m_state": 0 swim, 1 hurt, 2 die
// with the end event "DoneDieAnim", 3 explode with "OnExplose" at the blast and "OnDoneExplose" at
// its end; a first child whose renderer is hidden at start).
//
// The herd spawner makes it when a herd draws type 20 outside every event; its arrival starts the
// event frozen_mermaid. It swims like a herd fish and makes a random herd every 1.5 s on the play
// state's herd clock. Killed, it pays its killer, then flies to one to four explosion points in
// distinct fifths of the screen (the centre and the four quarter centres), and at each point every
// living fish overlapping a 6 x 6 square around it dies and pays the killer's seat with bonus 1.
// After the last blast, or when it swims off screen alive, it is destroyed and the event ends.
class Boss_FrozenMermaidCtrl : public engine::Component {
 public:
  enum FishState : std::int32_t { Swimming = 0, Hurt = 1, Die = 2, Explose = 3 };
  enum BossState : std::int32_t { Boss_Appear = 0, Boss_Disappear = 1, Boss_Waiting = 2, Boss_Idle = 3, Boss_Bonus = 4 };
  static constexpr float EXPLOSE_RANGE = 3.0f;
  static constexpr std::int32_t kType = 20;

  // What it shares with every swimmer (FishBody): its type is kType once started, its direction
  // -1 until placed, its hurt colour white.
  FishBody body;
  engine::Vector3 midPos;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SpriteRenderer> sr;
  std::int32_t exploseTime = 0;
  std::vector<engine::Vector3> explosePos;
  std::int32_t cur_explosePos = -1;
  std::array<engine::Vector3, 5> EXPLOSE_AREA{};
  FishState m_fishState = Swimming;
  BossState m_bossState = Boss_Idle;
  std::int32_t BossKill_typeGun = -1;
  std::int32_t BossKill_shooter = -1;
  std::int32_t m_points = 0;
  std::int32_t curFishInArray = -1;
  std::vector<engine::Ref<FishController>> m_BonusFishArray;

  Boss_FrozenMermaidCtrl();

  // Start-up: the event begins, the boss is parked hidden and unhittable, and its speed, hit points
  // and score are drawn for type 20 (the spawner runs it at creation, the boss again at its start).
  void Init();
  // Placement at the world point (x, y), kept in screen pixels.
  void Init(float x, float y, std::int32_t _direction, std::int32_t _normalVertor, bool _party, engine::Color _hurtColor);
  void ChangeBossState(BossState state) { m_bossState = state; }
  BossState GetBossState() const { return m_bossState; }
  FishState GetFishState() const { return m_fishState; }
  void ChangeFishState(FishState state);
  // The hurt flash: hurtColor for 0.1 s, then white and Swimming.
  void StartHurt();
  // Death and pay: score x bonusTime x the gun's multiplier to the seat (ThanTai when special).
  void SetFishDie(std::int32_t typeGun, std::int32_t bonusTime, std::int32_t shooter, bool isSpecial);
  void ScoreAndUpdateCoin(std::int32_t typeGun, std::int32_t bonusTime, std::int32_t shooter, bool isSpecial);
  // Chooses the explosion points and the flight speed.
  void StartBonus();
  // Animation events.
  void DoneDieAnim() { body.isDieAnimDone = true; }
  void OnExplose();
  void OnDoneExplose() { m_bossState = Boss_Waiting; }
  // Whether the whole rendered boss lies beyond one edge of the visible world.
  bool IsOutOfScreen() const;
  // Whether a fish's bounds overlap the blast square around the boss (touching edges do not).
  bool isInExploseRange(const engine::Bounds& fish) const;
  bool IsAlive() const { return body.alive; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnContactBegin(engine::Collider2D& other) override;
  void OnAnimationEvent(std::string_view name) override;

 private:
  void BossAppear();
  void BossWaiting();
  void BossBonus();
  void BossDisappear();
  void DestroyMe();
  void UpdatePosition();
  void Blast();
  void ShowBody(bool shown);
  engine::Routine HurtFlash();
  bool counted_ = false;
};
