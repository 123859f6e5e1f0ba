/*
 * Runs one fish from its entry into the sea to its removal. Init stores the placement, Start draws
 * the speed and vitals, and each Update then moves the fish, holds it still or plays out its
 * death. The swimming is left to FishBody and FishSteering, which work on the shared `body`; this
 * code decides when they run. SetFishDie clears `body.alive`, pays the seat and sets off the
 * effects, and later Updates see the cleared flag and fly the object to `body.endPoint`. DestroyMe
 * ends both routes, leaving the screen and dying, and takes the fish off GameUpdate's list before
 * destroying the object.
 */
#include "play/fish_controller.h"

#include <algorithm>
#include <limits>

#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/move_towards.h"
#include "engine/ports.h"
#include "engine/sprite_renderer.h"
#include "engine/wired_name.h"
#include "play/background_controller.h"
#include "play/fish_steering.h"
#include "play/game_update.h"
#include "play/hit_resolution.h"
#include "play/lucky_money_port.h"
#include "play/outcome_control.h"
#include "play/prefab_manager.h"
#include "play/rolling_score.h"
#include "play/score_effect_controller.h"
#include "play/seat_corner.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"


namespace {

// The engine turns counter-clockwise about +z; the game states its fish angles about (0, 0, -1).
float AboutViewAxis(float degrees) { return -degrees; }

// Gives null for an empty path or a failed Instantiate, so a caller that goes on to use the effect
// has to test the result.
engine::GameObject* MakeEffect(engine::Engine& engine, const std::string& path, engine::Vector3 position) {
  if (path.empty()) return nullptr;
  engine::GameObject* effect = engine.Instantiate(path);
  if (effect) effect->SetPosition(position);
  return effect;
}

}  // namespace

// The ratio is read once, at construction, so Constant::Ratio_Width must hold its value before a
// fish is created.
FishController::FishController() { body.gotoendpointspeed = Constant::Ratio_Width * 0.3f; }

// Only the index is replaced, not body.type: with type 25 the tables are read at row 0, while the
// type predicates still receive 25.
std::size_t FishController::TypeIndex() const {
  return (body.type >= 0 && body.type < Constant::totalFishType) ? static_cast<std::size_t>(body.type) : 0;
}

namespace {

const engine::WiredName kCoinSound{{"game"}, "coinSound"};

}  // namespace

// A missing component leaves its reference empty, which is why the methods below test animator, sr
// and soundCoin before using them.
void FishController::Awake() {
  engine::GameObject& self = gameObject();
  if (auto* a = self.GetComponent<engine::Animator>()) animator = a->ref<engine::Animator>();
  if (auto* s = self.GetComponent<engine::SpriteRenderer>()) sr = s->ref<engine::SpriteRenderer>();
  if (engine::GameObject* coin = kCoinSound.Active(engine())) {
    if (auto* source = coin->GetComponent<engine::AudioSource>()) soundCoin = source->ref<engine::AudioSource>();
  }
  if (animator) animator->SetInteger("m_state", Swimming);
  self.SetPosition({-100.0f, -100.0f, 0.0f});
  // Init has to run after Awake, since these two lines would overwrite the screen position that
  // Place stores.
  body.x = -500.0f;
  body.y = -500.0f;
}

// Has to be called before Start, because InitOnStart chooses between the party and the herd set-up
// by isInParty.
void FishController::Init(float worldX, float worldY, std::int32_t dir, std::int32_t axis, bool party,
                          engine::Color hurt) {
  body.Place(worldX, worldY, dir, axis, hurt);
  isInParty = party;
}

void FishController::Start() {
  InitOnStart();
  SetDeathLookShown(false);
}

// A fish without children, or whose first child has no sprite renderer, is left unchanged.
void FishController::SetDeathLookShown(bool shown) {
  const auto& children = gameObject().children();
  if (children.empty()) return;
  if (auto* look = children.front()->GetComponent<engine::SpriteRenderer>()) look->SetEnabled(shown);
}

// The draws come in a fixed order: speed (herd fish only), special type, first steering decision,
// vitals. Moving one changes what the same generator sequence yields for all that follow.
void FishController::InitOnStart() {
  engine::Random& random = engine().random();
  engine::GameObject& self = gameObject();
  const std::size_t t = TypeIndex();
  ChangeState(Swimming);

  if (isInParty) {
    // A party fish gets a fixed speed instead of a drawn one. The switch only clears the speed
    // component across a straight axis; the one along it is what the spawner set.
    body.speed = Constant::Ratio_Width * 0.5f;
    const float d = static_cast<float>(body.direction);
    switch (body.normalVertor) {
      case 0:
        body.speedY = 0.0f;
        // The turn is added to the angle the object already has. Direction 1 with rotation 0 adds
        // -180 degrees; direction -1 with rotation 30 gives 360 + 30 = 390 and adds -390, which
        // looks the same as -30.
        self.SetEulerZ(self.eulerZ() +
                       AboutViewAxis(body.direction == 1 ? 180.0f - d * body.rotation : 360.0f - d * body.rotation));
        break;
      case 1:
        body.speedX = 0.0f;
        self.SetEulerZ(self.eulerZ() +
                       AboutViewAxis(body.direction == 1 ? 90.0f - d * body.rotation : 270.0f - d * body.rotation));
        break;
      case 2:
      case 3:
        self.SetLocalEulerZ(0.0f);
        break;
      default:
        break;
    }
    if (animator) animator->speed = body.speed;
  } else {
    body.DrawSpeed(random, animator.get(), t);
  }
  // Begin drops any pending turn, so it has to come before changeDirection below, which may start
  // one.
  body.Begin(true);

  if (!Constant::isUsingNewFeature) {
    specialType = 0;
  } else {
    // Four of the 900 values pass, about 0.4% of herd fish. The draw is made before the party
    // test, so party fish use up a value too.
    const int r = random.Range(0, 900);
    if (r >= 82 && r <= 85 && !isInParty) specialType = 1;
  }

  changeDirection(kNoTurn);

  body.DrawVitals(random, t, t);

  if (isPlaySoundBoss(body.type)) GameUpdate::Instance().PlayRandomSoundBossAppear();
}

// A living fish takes part in the special death, holds still for the dragon or swims, and returns;
// everything after that is for a dead one.
void FishController::Update() {
  GameUpdate& play = GameUpdate::Instance();
  const int animator_state = animator ? animator->GetInteger("m_state") : m_state;
  if (body.alive) {
    // Only the state changes in this case: `alive` stays true, so the fish stops moving but is
    // neither paid nor flown to a corner by it.
    if (play.m_isSpecialFishDie && Constant::isUsingNewFeature) {
      if (animator_state != Die) ChangeState(Die);
    } else if (play.m_specialEvent == GameUpdate::SpecialEvent::dragon) {
      // The dragon event holds the sea still.
    } else {
      UpdatePosition();
    }
    return;
  }

  // A hurt flash that ends after the kill sets Swimming again; this puts Die back before the
  // flight goes on.
  if (animator_state != Die) {
    ChangeState(Die);
    return;
  }
  if (!body.isDieAnimDone) return;
  engine::GameObject& self = gameObject();
  const engine::Vector3 here = self.position();
  if (!engine::ApproximatelyEqual(here, body.endPoint)) {
    self.SetPosition(engine::MoveTowards(here, body.endPoint, body.gotoendpointspeed));
    engine::Vector3 scale = self.localScale();
    // Starting from a scale of 1, x reaches 0 after about 50 frames at 0.02 and about 20 at 0.05.
    if (Constant::m_TypeFishData == 1) {
      if (scale.x >= 0.0f) {
        scale.x -= 0.02f;
        scale.y -= 0.02f;
      }
    } else {
      scale.x -= 0.05f;
      scale.y -= 0.05f;
    }
    self.SetLocalScale(scale);
  } else {
    DestroyMe();
  }
  // Ends a flight that takes too long. DestroyMe may already have run in this frame, and its
  // destroyMarked test makes the second call do nothing.
  if (engine().time().time() - body.beginFishDieTime > 5.0f) DestroyMe();
}

void FishController::UpdatePosition() {
  // Tested before the move, so the position judged is the one reached in the previous frame, and a
  // removed fish is not moved again.
  if (IsOutOfScreen()) {
    DestroyMe();
    return;
  }
  body.Move(gameObject(), FishBody::Axes::All);
  if (isInParty) return;
  // Steering follows the move, so a new heading or speed shows from the next frame on.
  body.Steer(engine().random(), animator.get(), static_cast<float>(engine().camera().ScreenHeight()), TypeIndex(),
             Constant::Ratio_Width, Constant::Ratio_Height);
}

// The steering's state lies in `body`, so a fresh object for each call loses nothing.
FishSteering FishController::Steering() {
  return FishSteering(body, engine().random(), Constant::Ratio_Width, Constant::Ratio_Height);
}

void FishController::changeDirection(float deg) { Steering().ChangeDirection(deg); }

void FishController::setDirection(float deg) { Steering().SetDirection(deg); }

// The margin is the sprite's own size: with a half-width Wx of 5 and a sprite 1 wide, the fish is
// beyond the right side once X exceeds 6.
bool FishController::IsOutOfScreen() const {
  const engine::Vector3 p = Util::ScreenToWorldPoint(body.x, body.y);
  const float X = p.x;
  const float Y = p.y;
  engine::Vector3 S;
  if (sr) S = sr->WorldBounds().size();
  const float Wx = Util::WorldSize.x;
  const float Wy = Util::WorldSize.y;
  const bool beyond_right = X > Wx + S.x;
  const bool beyond_left = X < -(Wx + S.x);
  const bool beyond_top = Y > Wy + S.y;
  const bool beyond_bottom = Y < -(Wy + S.y);
  const bool forward = body.direction == 1;
  if (body.direction != 1 && body.direction != -1) return false;
  // The edge behind a herd fish is left out, so one with direction 1 that starts below the screen
  // is not removed before it has swum in.
  if (!isInParty) return (forward ? beyond_top : beyond_bottom) || beyond_left || beyond_right;
  switch (body.normalVertor) {
    case 0:
      return (forward ? beyond_right : beyond_left) || beyond_bottom || beyond_top;
    case 1:
      return (forward ? beyond_top : beyond_bottom) || beyond_left || beyond_right;
    case 2:
      // Both edges ahead must be passed: a fish that has crossed the top but not yet the right
      // side stays.
      return forward ? (beyond_top && beyond_right) : (beyond_bottom && beyond_left);
    case 3:
      // The third diagonal's far bounds are Sx - Wx and Sy - Wy, as the game has them.
      return forward ? (beyond_top && X < S.x - Wx) : (Y < S.y - Wy && beyond_right);
    default:
      return false;
  }
}

// Each call with Die stamps the time anew, even for a fish already in that state, so the 5 s limit
// in Update counts from the latest one.
void FishController::ChangeState(FishState state) {
  m_state = state;
  if (animator) animator->SetInteger("m_state", state);
  if (state == Die) {
    body.beginFishDieTime = engine().time().time();
    body.isDieAnimDone = true;
  }
}

void FishController::StartHurt() {
  if (sr) sr->color = body.hurtColor;
  StartRoutine(HurtFlash());
}

engine::Routine FishController::HurtFlash() {
  co_await engine::WaitForSeconds{0.1f};
  if (sr) sr->color = engine::Color::White();
  ChangeState(Swimming);
}

// The list entry goes first, so m_fishArray does not keep a reference to a fish marked for
// destruction.
void FishController::DestroyMe() {
  if (!HasObject() || gameObject().destroyMarked()) return;
  auto& fish = GameUpdate::Instance().m_fishArray;
  std::erase_if(fish, [this](const engine::Ref<FishController>& f) { return f.get() == this; });
  engine().Destroy(gameObject());
}

void FishController::SetFishDie(std::int32_t typeGun, std::int32_t bonusTime, std::int32_t shooter) {
  SetFishDie(typeGun, bonusTime, shooter, 0);
}

void FishController::SetFishDie(std::int32_t typeGun, std::int32_t bonusTime, std::int32_t shooter,
                                std::int32_t special) {
  // A dead fish has paid already; a second kill (a blast over a dying fish) must not pay again.
  if (!body.alive) return;
  // Cleared before the pay-out, so a call that comes back for this fish while it is being paid
  // ends at the test above.
  body.alive = false;
  ChangeState(Die);
  engine::GameObject& self = gameObject();
  if (auto* collider = self.GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
  SetDeathLookShown(true);
  // Without a corner for this seat endPoint keeps its old value. It has to be set before the
  // envelope below receives it.
  if (auto corner = SeatCorner::WorldPoint(shooter)) body.endPoint = *corner;

  ScoreAndUpdateCoin(typeGun, bonusTime, shooter, special);

  engine::Engine& eng = engine();
  const engine::Vector3 here = self.position();
  const PrefabManager& catalogue = PrefabManager::Instance();
  // The boss sound can sit inside this branch because types 14 to 16 lie within 11 to 19.
  if (isBiggerCircleEffect(body.type)) {
    if (isPlaySoundBoss(body.type)) GameUpdate::Instance().PlayRandomSoundBossDie();
    MakeEffect(eng, catalogue.circleEffectForBoss, here);
  } else {
    MakeEffect(eng, catalogue.circleEffect, here);
  }

  // Values 1 to 4 pass, roughly one kill in 25. The sound plays even if no envelope can be
  // created.
  if (eng.random().Range(1, 100) <= 4) {
    GameUpdate::Instance().PlayRandomLixiSound();
    if (engine::GameObject* envelope = MakeEffect(eng, catalogue.luckyMoney, here)) {
      engine::Ports::Get<LuckyMoneyPort>().initLuckyMoney(*envelope, here, body.endPoint, shooter);
    }
  }
}

void FishController::ScoreAndUpdateCoin(std::int32_t typeGun, std::int32_t time, std::int32_t shooter) {
  ScoreAndUpdateCoin(typeGun, time, shooter, 0);
}

void FishController::ScoreAndUpdateCoin(std::int32_t typeGun, std::int32_t time, std::int32_t shooter,
                                        std::int32_t specialFlag) {
  engine::Engine& eng = engine();
  const engine::Vector3 here = gameObject().position();
  if (isRunGoldEffect(body.type)) {
    BackgroundController::SetShake(10.0f);
    const std::size_t t = TypeIndex();
    // The table holds two entries per type, so type 15 reads entries 30 and 31. specialFlag plays
    // no part on this path.
    RollingScore::Show(eng, here, body.score, time, shooter, typeGun, Constant::fishTypeScore[2 * t],
                       Constant::fishTypeScore[2 * t + 1]);
    return;
  }
  // A setting of 1 means sound off. A coin sound still playing is not restarted, so kills close
  // together share it.
  if (StorageLocal::getInt(StorageLocal::sound) != 1 && soundCoin && !soundCoin->isPlaying()) soundCoin->Play();

  // The pay is limited to the 32-bit range instead of wrapping: 3,000,000,000 is credited as
  // 2,147,483,647.
  const std::int32_t pay = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(OutcomeControl::KillPay(body.score, time, typeGun),
                               std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  // A frozen mermaid on screen changes only the kind of the credit; the special event's sum below
  // still grows by the pay.
  const bool thantai = specialFlag == 1 && !GameUpdate::Instance().IsHaveFrozenMermaidOnScreen();
  Constant::ChangeScoreByShooter(shooter, pay, thantai ? Constant::ThanTai : Constant::FishDied);
  if (specialFlag == 1) GameUpdate::Instance().PlusScoreSpecialFishDie(pay);
  ScoreEffectController::Show(eng, here, pay);
}

void FishController::OnContactBegin(engine::Collider2D& other) { HitResolution::OnFishContact(*this, other); }

void FishController::OnAnimationEvent(std::string_view name) {
  if (name == "DoneDieAnim") DoneDieAnim();
}
