/*
 * Runs the boss on two linked states: m_bossState picks the step that Update runs each frame, and
 * m_fishState is copied to the animator's "m_state". Animation events drive it onwards: the end of
 * the appearance starts the wait, the end of the death animation releases the flight to the
 * killer's corner, and the end of the run-away closes the event. A kill goes through SetFishDie,
 * BossWaiting and Boss_Disappear, a timeout through Boss_Away. Both end in EndEvent, which brings
 * the other fish back, clears the references in GameUpdate and destroys the object.
 */
#include "play/boss_chrono_fish_ctrl.h"

#include <algorithm>
#include <string>

#include "engine/animator.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/move_towards.h"
#include "engine/sprite_renderer.h"
#include "engine/wired_name.h"
#include "play/fish_controller.h"
#include "play/fish_steering.h"
#include "play/game_update.h"
#include "play/hit_resolution.h"
#include "play/play_stats.h"
#include "play/prefab_manager.h"
#include "play/score_effect_controller.h"
#include "play/seat_corner.h"
#include "state/constant.h"
#include "state/util.h"

namespace {

// The boss's warning sign.
const engine::WiredName kWarning{{"Prefabs/chronofish"}, "Warning"};

void ShowRenderer(engine::GameObject* object, bool shown) {
  if (!object) return;
  if (auto* sprite = object->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(shown);
}

}  // namespace

Boss_ChronoFishCtrl::Boss_ChronoFishCtrl() {
  // The length of one step of the final flight. BossWaiting takes one step per Update and does not
  // scale it by the frame time.
  body.gotoendpointspeed = Constant::Ratio_Width * 0.5f;
  body.direction = -1;
  body.type = kType;
  body.hurtColor = engine::Color::White();
}

void Boss_ChronoFishCtrl::Awake() {
  if (auto* own = gameObject().GetComponent<engine::Animator>()) {
    animator = own->ref<engine::Animator>();
    own->SetInteger("m_state", 1);
  }
  if (auto* own = gameObject().GetComponent<engine::SpriteRenderer>()) sr = own->ref<engine::SpriteRenderer>();
  gameObject().SetPosition({-100.0f, -100.0f, 0.0f});
  // Marks the boss as never placed, which Init() tests for. A placement has to come after Awake,
  // or this overwrites it.
  body.x = body.y = -500.0f;
}

void Boss_ChronoFishCtrl::Start() { Init(); }

void Boss_ChronoFishCtrl::SetCollider(bool enabled) {
  if (auto* collider = gameObject().GetComponent<engine::Collider2D>()) collider->SetEnabled(enabled);
}

void Boss_ChronoFishCtrl::ShowSlots(bool shown) {
  for (std::string_view slot : NumberName) ShowRenderer(gameObject().Find(slot), shown);
}

void Boss_ChronoFishCtrl::ShowWarning(bool shown) { ShowRenderer(kWarning.Below(gameObject()), shown); }

void Boss_ChronoFishCtrl::Init() {
  gameObject().SetPosition({0.0f, 0.0f, 0.0f});
  // A boss that a scene holds was never placed: it stands where it is shown, in the middle.
  if (body.x == -500.0f && body.y == -500.0f) {
    const engine::Vector3 middle = Util::WorldToScreenPoint({0.0f, 0.0f, 0.0f});
    body.x = middle.x;
    body.y = middle.y;
  }
  if (sr) sr->SetEnabled(false);
  SetCollider(false);
  BossKill_typeGun = BossKill_shooter = -1;
  // Leaving the fish state at anything but Appear matters: BossAppear returns at once when it
  // finds Appear, and the event would never open.
  ChangeFishState(Die);

  engine::Random& random = engine().random();
  // Keeps the table index within 0..21 whatever type was set from outside: 30 would be read as 21,
  // -1 as 0.
  const std::size_t t = static_cast<std::size_t>(std::clamp(body.type, 0, 21));
  body.DrawSpeed(random, animator.get(), t);
  body.Begin(false);
  body.DrawVitals(random, t, kType);
  body.type = kType;
  ShowSlots(false);
  ShowWarning(false);
  updateScore();
}

void Boss_ChronoFishCtrl::Init(float _x, float _y, std::int32_t _direction, std::int32_t _normalVertor, bool,
                               engine::Color _hurtColor) {
  body.Place(_x, _y, _direction, _normalVertor, _hurtColor);
}

void Boss_ChronoFishCtrl::ChangeFishState(FishState state) {
  m_fishState = state;
  if (animator) animator->SetInteger("m_state", state);
  // Entering Die from any caller makes the boss unhittable and stamps the time of death.
  if (state == Die) {
    SetCollider(false);
    if (HasObject()) body.beginFishDieTime = engine().time().time();
  }
}

void Boss_ChronoFishCtrl::updateScore() {
  // Digits go out from the lowest slot up. With 1250 points "Donvi" gets 0, "Chuc" 5, "Tram" 2 and
  // "Nghin" 1, then the loop stops and "ChucNghin" keeps its sprite. A total of 0 draws nothing,
  // and 123456 shows as 23456.
  std::int32_t p = m_points;
  // Five slots: the counter shows the low five digits of larger totals.
  for (std::size_t i = 0; p >= 1 && i < NumberName.size(); ++i) {
    if (engine::GameObject* slot = gameObject().Find(NumberName[i])) {
      if (auto* sprite = slot->GetComponent<engine::SpriteRenderer>()) {
        const std::string& digit = PrefabManager::Instance().DigitSprite(p % 10);
        if (!digit.empty()) sprite->sprite = digit;
      }
    }
    if (p < 10) break;
    p /= 10;
  }
}

void Boss_ChronoFishCtrl::StartHurt() {
  if (sr) sr->color = body.hurtColor;
  StartRoutine(HurtFlash());
}

engine::Routine Boss_ChronoFishCtrl::HurtFlash() {
  co_await engine::WaitForSeconds{0.1f};
  if (sr) sr->color = engine::Color::White();
  // A flash while the boss appears leaves it appearing: swimming would start the appearance again.
  if (m_bossState == Boss_Appear) co_return;
  // While the boss runs away, the flash has to put RunAway back itself, because BossRunAway sets
  // it only once and the event ends on that animation's last event. If the boss died during the
  // flash, this leaves Die for a moment and BossWaiting restores it.
  ChangeFishState(m_bossState == Boss_Away ? RunAway : Swimming);
}

void Boss_ChronoFishCtrl::SetFishDie(std::int32_t typeGun, std::int32_t bonusTime, std::int32_t shooter,
                                     bool isSpecial) {
  // The flag makes the kill count once: a second hit in the same frame neither pays again nor
  // changes the killer.
  if (!body.alive) return;
  body.alive = false;
  ChangeFishState(Die);
  BossKill_typeGun = typeGun;
  BossKill_shooter = shooter;
  SetCollider(false);
  if (!gameObject().children().empty()) ShowRenderer(gameObject().children().front(), true);
  // Without a corner for this shooter the target is the boss's own position, so the flight is over
  // as soon as the death animation is done.
  body.endPoint = SeatCorner::WorldPoint(shooter).value_or(gameObject().position());
  ScoreAndUpdateCoin(typeGun, bonusTime, shooter, isSpecial);
  if (const std::string& path = PrefabManager::Instance().circleEffect; !path.empty()) {
    if (engine::GameObject* effect = engine().Instantiate(path)) effect->SetPosition(gameObject().position());
  }
  // Killed while running away, it still takes the dead path, which ends the event.
  if (m_bossState == Boss_Away) m_bossState = Boss_Waiting;
}

void Boss_ChronoFishCtrl::ScoreAndUpdateCoin(std::int32_t, std::int32_t, std::int32_t shooter, bool isSpecial) {
  // The gun and the bonus time play no part in the pay here; the hits have already built up
  // m_points.
  Constant::ChangeScoreByShooter(shooter, m_points, isSpecial ? Constant::ThanTai : Constant::FishDied);
  ScoreEffectController::Show(engine(), gameObject().position(), m_points);
}

void Boss_ChronoFishCtrl::Update() {
  switch (m_bossState) {
    case Boss_Appear: BossAppear(); break;
    case Boss_Disappear: EndEvent(true); break;
    case Boss_Waiting: BossWaiting(); break;
    case Boss_Away: BossRunAway(); break;
    case Boss_Idle: break;
  }
}

void Boss_ChronoFishCtrl::BossAppear() {
  // Update calls this every frame until DoneBossAppear moves m_bossState on; this check lets the
  // set-up below run only on the first of those frames.
  if (m_fishState == Appear) return;
  engine::Log::Info("Boss Appear");
  ++PlayStats::eventsChronoFish;
  GameUpdate& play = GameUpdate::Instance();
  play.m_specialEvent = GameUpdate::SpecialEvent::chronofish;
  // References that are already set are kept; only a boss that nobody registered enters itself.
  if (!play.chronoFish) play.chronoFish = gameObject().ref();
  if (!play.chronoFishCtrl) play.chronoFishCtrl = ref<Boss_ChronoFishCtrl>();
  ChangeFishState(Appear);
  m_points = 0;
  BossKill_typeGun = BossKill_shooter = -1;
  body.endPoint = gameObject().position();
  play.TurnOffScreen(1.5f, 1.5f, "GuiOctobus");
  if (sr) sr->SetEnabled(true);
  SetCollider(true);
  gameObject().SetPosition({0.0f, 0.0f, 0.0f});
  ShowSlots(true);
  ShowWarning(false);
  for (const engine::Ref<FishController>& ref : play.m_fishArray) {
    FishController* fish = ref.get();
    if (!fish) continue;
    // Every fish loses its collider but only living ones are hidden, so a fish that is already
    // dying stays visible to the end.
    if (auto* collider = fish->gameObject().GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
    if (fish->IsAlive() && fish->sr) fish->sr->SetEnabled(false);
  }
  updateScore();
  // The standing time counts from here and so includes the appearance animation, although
  // BossWaiting checks it only after that has ended.
  play.BossBeginWaitingTime = engine().time().time();
}

void Boss_ChronoFishCtrl::DoneBossAppear() {
  ShowWarning(false);
  ShowSlots(true);
  ChangeFishState(Swimming);
  m_bossState = Boss_Waiting;
}

void Boss_ChronoFishCtrl::DoneDieAnim() {
  ShowSlots(false);
  ShowWarning(false);
  SetCollider(false);
  // BossWaiting holds the dead boss in place until this is set; the counter is hidden first, so it
  // does not travel along.
  body.isDieAnimDone = true;
}

bool Boss_ChronoFishCtrl::IsOutOfScreen() const {
  // Judged from the body's screen position, not from the object's. WorldSize serves as the half
  // extent and the sprite's whole size is the margin: with 9 and a width of 2 the boss is out
  // beyond 11 or -11. Only the edge it heads for counts vertically, and a direction other than 1
  // or -1 is never out.
  const engine::Vector3 p = Util::ScreenToWorldPoint(body.x, body.y);
  engine::Vector3 size;
  if (sr) size = sr->WorldBounds().size();
  const engine::Vector3 S = Util::WorldSize;
  const bool sideways = p.x < -(S.x + size.x) || p.x > S.x + size.x;
  if (body.direction == -1) return p.y < -(S.y + size.y) || sideways;
  if (body.direction == 1) return p.y > S.y + size.y || sideways;
  return false;
}

void Boss_ChronoFishCtrl::BossWaiting() {
  if (body.alive) {
    if (engine().time().time() - GameUpdate::Instance().BossBeginWaitingTime > kStandSeconds) {
      m_bossState = Boss_Away;
      return;
    }
    if (IsOutOfScreen()) {
      m_bossState = Boss_Disappear;
      return;
    }
    // It steers as a fish does (its speeds unscaled) but, never moving, stands where it is.
    body.Steer(engine().random(), animator.get(), static_cast<float>(engine().camera().ScreenHeight()),
               static_cast<std::size_t>(kType));
    return;
  }
  // The animator is asked, not m_fishState, so a late hurt flash that switched it to Swimming is
  // put right before the flight goes on.
  if (!animator || animator->GetInteger("m_state") != Die) {
    ChangeFishState(Die);
    return;
  }
  if (!body.isDieAnimDone) return;
  const engine::Vector3 here = gameObject().position();
  if ((here - body.endPoint).Length() < 1e-5f) {
    m_bossState = Boss_Disappear;
    return;
  }
  gameObject().SetPosition(engine::MoveTowards(here, body.endPoint, body.gotoendpointspeed));
  // It shrinks on the way, down to nothing and no further.
  const engine::Vector3 scale = gameObject().localScale();
  // A fixed 0.1 per frame: a scale of 4 is gone after about forty frames.
  gameObject().SetLocalScale({std::max(0.0f, scale.x - 0.1f), std::max(0.0f, scale.y - 0.1f), scale.z});
}

void Boss_ChronoFishCtrl::BossRunAway() {
  // The collider stays on, so the boss can still be killed during the run-away.
  if (isStartAnimBossRunAway) return;
  engine::Log::Info("BossRunAway");
  ChangeFishState(RunAway);
  isStartAnimBossRunAway = true;
}

void Boss_ChronoFishCtrl::DoneBossRunAwayAnim() {
  isStartAnimBossRunAway = false;
  EndEvent(false);
}

void Boss_ChronoFishCtrl::EndEvent(bool disableCollider) {
  // Idle means the event has already been closed. Without this check a second call would change
  // the screen and report the end again.
  if (m_bossState == Boss_Idle) return;
  if (disableCollider) SetCollider(false);
  GameUpdate& play = GameUpdate::Instance();
  play.ChangeScreen(0.5f, 0.5f);
  gameObject().SetPosition({-30.0f, 0.0f, 0.0f});
  gameObject().SetLocalScale({4.0f, 4.0f, 1.0f});
  if (sr) sr->SetEnabled(false);
  play.BossLastEndTime = engine().time().time();
  for (const engine::Ref<FishController>& ref : play.m_fishArray) {
    FishController* fish = ref.get();
    if (!fish) continue;
    // A fish that died meanwhile keeps its collider off: it has paid already.
    if (!fish->IsAlive()) continue;
    if (auto* collider = fish->gameObject().GetComponent<engine::Collider2D>()) collider->SetEnabled(true);
    if (fish->sr) fish->sr->SetEnabled(true);
  }
  // Set before GameUpdate is told and the object destroyed, so any further Update or EndEvent does
  // nothing.
  m_bossState = Boss_Idle;
  play.chronoFish.reset();
  play.chronoFishCtrl.reset();
  play.EndEvent(GameUpdate::SpecialEvent::chronofish);
  if (!gameObject().destroyMarked()) engine().Destroy(gameObject());
}

void Boss_ChronoFishCtrl::OnContactBegin(engine::Collider2D& other) { HitResolution::OnChronoContact(*this, other); }

void Boss_ChronoFishCtrl::OnAnimationEvent(std::string_view name) {
  if (name == "DoneBossAppear") DoneBossAppear();
  if (name == "DoneDieAnim") DoneDieAnim();
  if (name == "DoneBossRunAwayAnim") DoneBossRunAwayAnim();
}
