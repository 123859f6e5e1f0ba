/*
 * Runs a boss that swims across the sea and, once killed, pays the shooter and then sets off one
 * to four blasts against the fish around it. Update switches on m_bossState: the boss appears,
 * waits while it swims or flies to a blast point, explodes there, and disappears. Alive, it leaves
 * as soon as it is off the screen. Dead, cur_explosePos counts the blasts and decides whether
 * another follows, while animation events time the damage. In every state Update also asks for a
 * new herd at a fixed interval. BossDisappear closes the event and destroys the object.
 */
#include "play/boss_frozen_mermaid_ctrl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/animator.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/move_towards.h"
#include "play/fish_controller.h"
#include "play/fish_steering.h"
#include "play/game_update.h"
#include "play/herd_fish_controller.h"
#include "play/hit_resolution.h"
#include "play/play_stats.h"
#include "play/prefab_manager.h"
#include "play/score_effect_controller.h"
#include "state/constant.h"
#include "state/util.h"

namespace {

constexpr float kHerdEvery = 1.5f;
// The boss waits here, hidden, between Init() and its first Update, when BossAppear moves it to
// its entry point.
constexpr engine::Vector3 kParked{-20.0f, 0.0f, 0.0f};

}  // namespace

Boss_FrozenMermaidCtrl::Boss_FrozenMermaidCtrl() {
  body.direction = -1;
  body.type = kType;
  body.hurtColor = engine::Color::White();
}

void Boss_FrozenMermaidCtrl::Awake() {
  if (auto* own = gameObject().GetComponent<engine::Animator>()) {
    animator = own->ref<engine::Animator>();
    own->SetInteger("m_state", 0);
  }
  if (auto* own = gameObject().GetComponent<engine::SpriteRenderer>()) sr = own->ref<engine::SpriteRenderer>();
  gameObject().SetPosition({-100.0f, -100.0f, 0.0f});
  m_BonusFishArray.reserve(30);
  // BossAppear turns these screen pixels into the entry point, so the spawner's placement has to
  // come after Awake and before the first Update.
  body.x = body.y = -500.0f;
}

// Picture and collider are switched together, so a hidden boss cannot be hit.
void Boss_FrozenMermaidCtrl::ShowBody(bool shown) {
  if (sr) sr->SetEnabled(shown);
  if (auto* collider = gameObject().GetComponent<engine::Collider2D>()) collider->SetEnabled(shown);
}

void Boss_FrozenMermaidCtrl::Init() {
  GameUpdate& play = GameUpdate::Instance();
  play.m_specialEvent = GameUpdate::SpecialEvent::frozen_mermaid;
  // counted_ keeps the tally at one per boss, however often Init() runs.
  if (!counted_) ++PlayStats::eventsFrozenMermaid;
  counted_ = true;
  gameObject().SetPosition(kParked);
  ShowBody(false);
  BossKill_typeGun = BossKill_shooter = -1;
  ChangeFishState(Swimming);

  engine::Random& random = engine().random();
  const std::size_t t = static_cast<std::size_t>(std::clamp(body.type, 0, 21));
  // The tables are indexed by type, so a value outside 0..21 is pulled to the nearest end.
  body.DrawSpeed(random, animator.get(), t);
  body.Begin(true);
  FishSteering(body, random, Constant::Ratio_Width, Constant::Ratio_Height).ChangeDirection(FishSteering::kNoTurn);

  body.DrawVitals(random, t, kType);
  body.type = kType;
  play.PlayRandomTienCaAppear();
}

void Boss_FrozenMermaidCtrl::Init(float _x, float _y, std::int32_t _direction, std::int32_t _normalVertor, bool,
                                  engine::Color _hurtColor) {
  body.Place(_x, _y, _direction, _normalVertor, _hurtColor);
}

void Boss_FrozenMermaidCtrl::Start() {
  Init();
  if (!gameObject().children().empty()) {
    if (auto* look = gameObject().children().front()->GetComponent<engine::SpriteRenderer>()) look->SetEnabled(false);
  }
  const engine::Vector3 S = Util::WorldSize;
  // Candidate blast points: the centre and the middle of each quarter of the screen. With a
  // WorldSize of (8, 5) the quarters are at 4 or -4 across and 2.5 or -2.5 up. StartBonus replaces
  // z with 0.
  EXPLOSE_AREA = {engine::Vector3{0.0f, 0.0f, 1.0f}, engine::Vector3{S.x / 2, S.y / 2, 1.0f},
                  engine::Vector3{-S.x / 2, S.y / 2, 1.0f}, engine::Vector3{-S.x / 2, -S.y / 2, 1.0f},
                  engine::Vector3{S.x / 2, -S.y / 2, 1.0f}};
}

void Boss_FrozenMermaidCtrl::ChangeFishState(FishState state) {
  m_fishState = state;
  if (state == Die) body.beginFishDieTime = engine().time().time();
  if (animator) animator->SetInteger("m_state", state);
}

void Boss_FrozenMermaidCtrl::StartHurt() {
  if (sr) sr->color = body.hurtColor;
  StartRoutine(HurtFlash());
}

engine::Routine Boss_FrozenMermaidCtrl::HurtFlash() {
  co_await engine::WaitForSeconds{0.1f};
  if (sr) sr->color = engine::Color::White();
  // This runs even when the boss died within the 0.1 s; BossWaiting then notices that the animator
  // has left Die and sets it again.
  ChangeFishState(Swimming);
}

void Boss_FrozenMermaidCtrl::SetFishDie(std::int32_t typeGun, std::int32_t bonusTime, std::int32_t shooter,
                                        bool isSpecial) {
  // Pays once only: further hits on a dead boss return here and leave the recorded killer alone,
  // whose gun and seat the blasts use later.
  if (!body.alive) return;
  body.alive = false;
  ChangeFishState(Die);
  BossKill_typeGun = typeGun;
  BossKill_shooter = shooter;
  if (auto* collider = gameObject().GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
  ScoreAndUpdateCoin(typeGun, bonusTime, shooter, isSpecial);
  if (const std::string& path = PrefabManager::Instance().circleEffect; !path.empty()) {
    if (engine::GameObject* effect = engine().Instantiate(path)) effect->SetPosition(gameObject().position());
  }
  GameUpdate::Instance().PlayRandomTienCaDie();
}

void Boss_FrozenMermaidCtrl::ScoreAndUpdateCoin(std::int32_t typeGun, std::int32_t bonusTime, std::int32_t shooter,
                                                bool isSpecial) {
  // A gun outside the table gets the multiplier 0 and so pays nothing, instead of reading past the
  // table's end.
  const bool known_gun = typeGun >= 0 && static_cast<std::size_t>(typeGun) < Constant::timeScore.size();
  const std::int64_t multiplier = known_gun ? Constant::timeScore[static_cast<std::size_t>(typeGun)] : 0;
  // Multiplied in 64 bits and then clamped. A score of 200, bonus 1 and multiplier 5 pay 1000; a
  // product of 3,000,000,000 is capped at 2,147,483,647 and a negative one becomes 0.
  const std::int64_t raw = std::int64_t{body.score} * bonusTime * multiplier;
  const std::int32_t pay = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(raw, 0, std::numeric_limits<std::int32_t>::max()));
  Constant::ChangeScoreByShooter(shooter, pay, isSpecial ? Constant::ThanTai : Constant::FishDied);
  ScoreEffectController::Show(engine(), gameObject().position(), pay);
}

void Boss_FrozenMermaidCtrl::StartBonus() {
  engine::Random& random = engine().random();
  std::array<int, 5> order{0, 1, 2, 3, 4};
  // The upper bound is exclusive for integers, as the indexing two lines down relies on, so there
  // are one to four blasts.
  exploseTime = random.Range(1, 5);
  // Shuffles the area numbers, so the blasts of one death each use a different area.
  for (int i = 0; i < 5; ++i) std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(random.Range(0, 5))]);
  explosePos.assign(static_cast<std::size_t>(exploseTime), engine::Vector3());
  for (std::int32_t i = 0; i < exploseTime; ++i) {
    const engine::Vector3 a = EXPLOSE_AREA[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
    const float dx = random.Range(-2.0f, 2.0f);
    const float dy = random.Range(-2.0f, 2.0f);
    // Each point is moved by up to 2 on both axes: area (4, 2.5) with offsets -1.5 and 0.5 gives
    // (2.5, 3).
    explosePos[static_cast<std::size_t>(i)] = {a.x + dx, a.y + dy, 0.0f};
  }
  cur_explosePos = 0;
  body.gotoendpointspeed = random.Range(0.5f, 1.5f) * Constant::Ratio_Width;
}

void Boss_FrozenMermaidCtrl::OnExplose() {
  if (cur_explosePos >= 0) {
    Blast();
    // Counted after the blast, so the next flight aims at the following point. After the last one
    // the index equals exploseTime, which ends the bonus.
    ++cur_explosePos;
  }
  // Every flight gets a new step length per frame, from a wider range than the first one's.
  body.gotoendpointspeed = engine().random().Range(0.5f, 2.0f) * Constant::Ratio_Width;
}

bool Boss_FrozenMermaidCtrl::isInExploseRange(const engine::Bounds& fish) const {
  const engine::Vector3 p = gameObject().position();
  const float left = p.x - EXPLOSE_RANGE;
  const float right = p.x + EXPLOSE_RANGE;
  const float bottom = p.y - EXPLOSE_RANGE;
  const float top = p.y + EXPLOSE_RANGE;
  // Two boxes overlap when they do so on both axes; mere touching does not count. With the boss at
  // x = 0 and a range of 3, a fish spanning 2.5 to 4 is hit across, one spanning 3 to 5 is not.
  return fish.max.x > left && fish.min.x < right && fish.max.y > bottom && fish.min.y < top;
}

void Boss_FrozenMermaidCtrl::Blast() {
  m_BonusFishArray.clear();
  // Victims are gathered first and killed in a second loop, so m_fishArray is not being walked
  // while fish die and are destroyed.
  for (const engine::Ref<FishController>& ref : GameUpdate::Instance().m_fishArray) {
    FishController* fish = ref.get();
    if (!fish || !fish->IsAlive() || !fish->sr) continue;
    if (isInExploseRange(fish->sr->WorldBounds())) m_BonusFishArray.push_back(ref);
  }
  for (const engine::Ref<FishController>& ref : m_BonusFishArray) {
    // A fish may be gone by its turn, so each reference is tested again.
    if (!ref) continue;
    // The blast passes on the gun and seat that killed the boss, with a bonus factor of 1.
    ref->SetFishDie(BossKill_typeGun, 1, BossKill_shooter);
    ref->DestroyMe();
  }
  m_BonusFishArray.clear();
}

bool Boss_FrozenMermaidCtrl::IsOutOfScreen() const {
  if (!sr) return false;
  const engine::Bounds b = sr->WorldBounds();
  const engine::Vector3 S = Util::WorldSize;
  // Out means entirely past an edge: with a WorldSize of 9 across, a sprite from 8.5 to 11 is
  // still in and one from 9.2 to 11.7 is out. Without a renderer the boss never counts as out.
  return b.min.x > S.x || b.max.x < -S.x || b.min.y > S.y || b.max.y < -S.y;
}

void Boss_FrozenMermaidCtrl::Update() {
  GameUpdate& play = GameUpdate::Instance();
  const float now = engine().time().time();
  if (now - play.m_lastCreate > kHerdEvery) {
    if (play.m_herdFishController) play.m_herdFishController->MakeHerd(-1);
    // The time is noted even without a herd controller, so the interval starts afresh either way.
    play.m_lastCreate = now;
  }
  switch (m_bossState) {
    case Boss_Appear: BossAppear(); break;
    case Boss_Disappear: BossDisappear(); break;
    case Boss_Waiting: BossWaiting(); break;
    case Boss_Bonus: BossBonus(); break;
    case Boss_Idle: break;
  }
}

void Boss_FrozenMermaidCtrl::BossAppear() {
  GameUpdate::Instance().m_specialEvent = GameUpdate::SpecialEvent::frozen_mermaid;
  // The boss enters where the spawner placed it: judged out of the screen where it was parked, it
  // would leave before it ever swam.
  gameObject().SetPosition(Util::ScreenToWorldPoint(body.x, body.y));
  ShowBody(true);
  // -1 means that no blast has been planned; StartBonus sets it to 0.
  cur_explosePos = -1;
  m_bossState = Boss_Waiting;
}

void Boss_FrozenMermaidCtrl::UpdatePosition() {
  if (IsOutOfScreen()) {
    m_bossState = Boss_Disappear;
    return;
  }
  // It knows only the straight axes: on another it neither moves nor steers.
  if (!body.Move(gameObject(), FishBody::Axes::Straight)) return;
  body.Steer(engine().random(), animator.get(), static_cast<float>(engine().camera().ScreenHeight()),
             static_cast<std::size_t>(kType), Constant::Ratio_Width, Constant::Ratio_Height);
}

void Boss_FrozenMermaidCtrl::BossWaiting() {
  if (body.alive) {
    UpdatePosition();
    return;
  }
  if (!animator || animator->GetInteger("m_state") != Die) {
    ChangeFishState(Die);
    return;
  }
  if (!body.isDieAnimDone) return;
  // Picks the current blast point on every frame of the flight; outside the planned range endPoint
  // keeps its last value.
  if (cur_explosePos >= 0 && cur_explosePos < exploseTime) {
    body.endPoint = explosePos[static_cast<std::size_t>(cur_explosePos)];
  }
  const engine::Vector3 here = gameObject().position();
  if ((here - body.endPoint).Length() < 1e-5f) {
    m_bossState = Boss_Bonus;
    return;
  }
  GameUpdate::Instance().PlaySound(SoundManagerCtrl::waiting_bomb, true);
  gameObject().SetPosition(engine::MoveTowards(here, body.endPoint, body.gotoendpointspeed));
}

void Boss_FrozenMermaidCtrl::BossBonus() {
  // With three blasts planned, indexes 0, 1 and 2 explode and 3 sends the boss away. An index of
  // -1 also ends here, without a blast.
  if (cur_explosePos < 0 || cur_explosePos >= exploseTime) {
    m_bossState = Boss_Disappear;
    return;
  }
  // The sounds and the state change happen once per blast, since on the following frames the
  // animator already reports Explose.
  if (!animator || animator->GetInteger("m_state") != Explose) {
    GameUpdate& play = GameUpdate::Instance();
    play.StopSound(SoundManagerCtrl::waiting_bomb);
    play.PlaySound(SoundManagerCtrl::boom);
    ChangeFishState(Explose);
  }
}

void Boss_FrozenMermaidCtrl::BossDisappear() {
  ShowBody(false);
  // Idle stops Update from coming back here, so the event is closed only once.
  m_bossState = Boss_Idle;
  GameUpdate& play = GameUpdate::Instance();
  play.frozenMermaid.reset();
  play.frozenMermaidCtrl.reset();
  play.EndEvent(GameUpdate::SpecialEvent::frozen_mermaid);
  DestroyMe();
}

void Boss_FrozenMermaidCtrl::DestroyMe() {
  // Repeated calls are harmless: an object already marked is not destroyed again.
  if (HasObject() && !gameObject().destroyMarked()) engine().Destroy(gameObject());
}

void Boss_FrozenMermaidCtrl::OnContactBegin(engine::Collider2D& other) { HitResolution::OnMermaidContact(*this, other); }

void Boss_FrozenMermaidCtrl::OnAnimationEvent(std::string_view name) {
  if (name == "DoneDieAnim") DoneDieAnim();
  // The damage is done at the moment the animation chooses, not when BossBonus starts it; names
  // not listed here are ignored.
  if (name == "OnExplose") OnExplose();
  if (name == "OnDoneExplose") OnDoneExplose();
}
