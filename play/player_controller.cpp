/*
 * Turns a held pointer into paid shots from the user's seat, and keeps the balance, spin count and
 * level display that outlive a scene. Start binds the scene's objects and takes the seat, so
 * GameUpdate must have chosen playGunPosition before it runs. After that, Update drives FireStep,
 * whose checks lead to a dragon tap or to Fire, BeginShooting and the shared SeatCannon core. Gun
 * state is held both here and in the core: SyncCore copies it down before a shot, and
 * BeginShooting and ChangeState copy it back.
 */
#include "play/player_controller.h"

#include <algorithm>
#include <memory>
#include <cmath>
#include <limits>
#include <string>

#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/ports.h"
#include "engine/rect_transform.h"
#include "engine/sprite_renderer.h"
#include "engine/text_measure.h"
#include "engine/text_mesh.h"
#include "engine/wired_name.h"
#include "play/bullet_controller.h"
#include "play/game_update.h"
#include "play/level_controllder.h"
#include "play/play_screens_port.h"
#include "play/player_ledger_port.h"
#include "play/power_ctrl.h"
#include "play/prefab_manager.h"
#include "play/seat_block.h"
#include "play/seat_listener_port.h"
#include "play/sound_manager_ctrl.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"

PlayerController::Statics PlayerController::statics_;

namespace {

// Seconds between shots. A shot sets the longer interval and a release restores the shorter one,
// so holding gives at most about 4 shots a second and quick tapping about 8.
constexpr float kTapInterval = 0.12f;
constexpr float kHoldInterval = 0.25f;
// FireStep blocks at this number, while the notice prints Constant::maxBulletShooted, so a change
// to one has to be matched in the other.
constexpr std::int32_t kBulletLimit = 10;

// A null component gives an empty Ref, so an object absent from the scene leaves a member that
// tests false.
template <class T>
engine::Ref<T> RefOf(T* component) {
  return component ? component->template ref<T>() : engine::Ref<T>();
}

// An empty path means the root object itself.
template <class T>
T* ComponentAt(engine::GameObject* root, std::string_view path) {
  if (!root) return nullptr;
  engine::GameObject* object = path.empty() ? root : root->Find(path);
  return object ? object->GetComponent<T>() : nullptr;
}

// Names with one owner are looked up in the scene with In; those with a second owner are resolved
// with Below from that parent, which must be found first.
const engine::WiredName kMessagePopup{{"game"}, "MessagePopup"};
const engine::WiredName kShopArrow{{"game"}, "arrow_new"};
const engine::WiredName kWheelButton{{"game"}, "btnLuckyWheel"};
const engine::WiredName kWheelSpins{{"game"}, {"btnLuckyWheel"}, "txtNumSpin"};
const engine::WiredName kVipCover{{"game"}, "VipProgressCover"};
const engine::WiredName kLevelAnchor{{"game"}, {"VipProgressCover"}, "VipNum/numAnchor"};
const engine::WiredName kLevelBonusAnchor{{"game"}, {"VipProgressCover"}, "numLevelBonus"};
const engine::WiredName kVipProgress{{"game"}, {"VipProgressCover"}, "VipProgress"};

template <class T>
T* ComponentBelow(engine::GameObject* root, const engine::WiredName& name) {
  engine::GameObject* object = root ? name.Below(*root) : nullptr;
  return object ? object->GetComponent<T>() : nullptr;
}

// The stored value 1 means muted; with any other value the shot sound plays.
bool SoundOff() { return StorageLocal::getInt(StorageLocal::sound) == 1; }

// The user's live bullets: entries whose bullet is gone would count against the limit for good.
std::vector<engine::Ref<BulletController>>* SeatBullets(std::int32_t seat) { return SeatCannon::SeatBullets(seat); }

}  // namespace

// ---- Process-wide state ----

std::int32_t PlayerController::getPlayerScore() { return statics_.player_score; }
void PlayerController::setPlayerScore(std::int32_t score) { statics_.player_score = std::max<std::int32_t>(0, score); }
std::int32_t PlayerController::getPlayerSpin() { return statics_.player_spin; }
void PlayerController::setPlayerSpin(std::int32_t spin) { setPlayerSpin(spin, true); }

// The value is clamped before it is reported, so -3 is stored, sent and shown as 0.
void PlayerController::setPlayerSpin(std::int32_t spin, bool isSubmit) {
  statics_.player_spin = std::max<std::int32_t>(0, spin);
  if (isSubmit) engine::Ports::Get<PlayScreensPort>().onSubmitSpinCount(statics_.player_spin);
  if (statics_.spinText) statics_.spinText->text = std::to_string(statics_.player_spin);
}

// The float division keeps the fraction: 45 fills 0.45 of the bar, where an integer division would
// give 0.
void PlayerController::SetProgressBar(std::int32_t percent) {
  if (img) img->SetFillAmount(static_cast<float>(percent) / 100.0f);
}

// Being static, it reaches the engine through the live cannon, and so does nothing until a cannon
// has started.
void PlayerController::FireWorksAppear() {
  const std::string& path = PrefabManager::Instance().fireWorks;
  if (path.empty() || !statics_.cannon) return;
  statics_.cannon->engine().Instantiate(path);
}

void PlayerController::SetLevel(std::int32_t value) {
  if (LevelControllder* badge = LevelControllder::Of(level.get())) badge->SetNumber(value);
}

void PlayerController::InstallLedgerPort() { engine::Ports::Install<LedgerPort>(std::make_shared<PlayerLedgerPort>()); }

// Assigning a whole record keeps the header's references bound to its fields and also drops the
// Refs to the cannon, badge, bar and spin text.
void PlayerController::ResetForTests() { statics_ = Statics{}; }

// ---- The cannon ----

void PlayerController::Start() {
  engine::Engine& e = engine();
  statics_.cannon = ref<PlayerController>();
  guiMessagePopup = RefOf(ComponentAt<engine::TextMesh>(kMessagePopup.In(scene()), ""));
  engine::GameObject* arrow = kShopArrow.In(scene());
  IAPButton = arrow ? arrow->ref() : engine::Ref<engine::GameObject>();
  animIAPButton = RefOf(ComponentAt<engine::Animator>(arrow, ""));
  animator = RefOf(gameObject().GetComponent<engine::Animator>());
  m_audio = RefOf(gameObject().GetComponent<engine::AudioSource>());
  statics_.spinText = RefOf(ComponentBelow<engine::TextMesh>(kWheelButton.In(scene()), kWheelSpins));

  // ChangeState hands animator to the core, so the animator has to be bound before this point.
  playerminTimeShootBullet = kTapInterval;
  ChangeState(Idle);
  lastShootBulletTime = 0.0f;
  typeGun = 0;
  m_posShooter = GameUpdate::Instance().playGunPosition;

  engine::GameObject* block = SeatBlock::Of(m_posShooter).In(scene());
  myBlock = block ? block->ref() : engine::Ref<engine::GameObject>();
  // Seats 0 and 1 stand upright on their block's anchor, or stay where they are if it is not
  // found. The others use fixed coordinates at the top and are turned by 180 degrees to face down
  // the screen.
  if (m_posShooter == 0 || m_posShooter == 1) {
    // These must be set before SetSeatScore below, which copies the balance into the seat.
    if (Constant::isDebugMode) {
      setPlayerScore(0);
      setPlayerSpin(5);
    }
    SeatCannon::SetSeatScore(m_posShooter, getPlayerScore());
    if (engine::GameObject* anchor = block ? SeatBlock::kCannonAnchor.Below(*block) : nullptr) {
      gameObject().SetPosition(anchor->position());
    }
    gameObject().SetEulerZ(0.0f);
  } else {
    SeatCannon::SetSeatScore(m_posShooter, getPlayerScore());
    const float x = m_posShooter == 2 ? Constant::Gun_Left : Constant::Gun_Right;
    gameObject().SetPosition({x, Constant::Gun_Top, 0.0f});
    gameObject().SetEulerZ(180.0f);
  }

  if (Constant::isUsingNewFeature) {
    powerCtrl = RefOf(ComponentBelow<PowerCtrl>(block, SeatBlock::kPower));
    if (powerCtrl) powerCtrl->m_shooter = m_posShooter;
    engine::GameObject* cover = kVipCover.In(scene());
    if (engine::GameObject* anchor = cover ? kLevelAnchor.Below(*cover) : nullptr) levelPos = anchor->position();
    if (engine::GameObject* bonus = cover ? kLevelBonusAnchor.Below(*cover) : nullptr) {
      levelBonusPos = bonus->position();
    }
    // The static Ref may still name a badge from an earlier scene; dropping it first leaves the
    // level empty if no new badge can be made.
    level.reset();
    if (const std::string& path = PrefabManager::Instance().levelNumber; !path.empty()) {
      if (engine::GameObject* badge = e.Instantiate(path)) {
        badge->SetPosition(levelPos);
        level = badge->ref();
      }
    }
    img = RefOf(ComponentBelow<engine::Image>(cover, kVipProgress));
  }

  SetUserName(Util::ShownName(Constant::m_UserName));

  const std::int32_t in_level = Constant::GetCurrentLevelScore();
  const std::int32_t progress = Constant::GetCurrentLevelPercent();
  if (Constant::isEnableLog) {
    engine::Log::Diagnostic("===============GetCurrentLevelScore: " + std::to_string(in_level) +
                            "   perScoreLevel:" + std::to_string(progress) +
                            "  currentLevelScore:" + std::to_string(in_level) + "  GetScoreAllLevel(curLevel):" +
                            std::to_string(Constant::GetScoreAllLevel(Constant::GetCurrentLevel())));
  }
  // The bar is filled only after img has been bound above; before that the call would have no
  // effect.
  SetProgressBar(progress);
  // Listeners are told last, when the seat, its score and its block are already set.
  engine::Ports::Get<SeatListenerPort>().onSeatTaken();
}

// Steps stop at the ends and do not wrap: with 14 types, 12 + 5 gives 13 and 2 - 5 gives 0. The
// 64-bit sum keeps an extreme step from overflowing before the clamp.
void PlayerController::ChangeGunType(std::int32_t step) {
  const std::int64_t next = static_cast<std::int64_t>(typeGun) + step;
  typeGun = static_cast<std::int32_t>(std::clamp<std::int64_t>(next, 0, Constant::totalGunType - 1));
  core.animator = animator;
  core.ShowGun(typeGun);
}

void PlayerController::SetUserName(const std::string& name) {
  if (auto* text = ComponentBelow<engine::TextMesh>(myBlock.get(), SeatBlock::kUserName)) text->text = name;
}

// The state is read back from the core instead of being taken from the argument, so both copies
// agree whatever the core settles on.
void PlayerController::ChangeState(GunState state) {
  core.animator = animator;
  core.ChangeState(state);
  m_state = core.m_state;
}

// FireStep calls this on every frame in which the press reaches an empty seat score, not once per
// press.
void PlayerController::BlinkIAP() {
  if (Constant::isSupBuilding || !IAPButton) return;
  if (auto* sprite = IAPButton->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(true);
  if (animIAPButton) animIAPButton->Play("IAPBlink_New");
}

// The message is taken by value because the routine outlives the call. Shown at 10 s for 4 s and
// again at 12 s, it wakes at 14 s, finds 2 s left, and hides the text at 16 s.
engine::Routine PlayerController::showMessageIEnumerator(std::string message, float delay) {
  if (guiMessagePopup) {
    guiMessagePopup->text = std::move(message);
    guiMessagePopup->SetEnabled(true);
  }
  notice_until_ = engine().time().timeAsDouble() + delay;
  // A notice shown again while this one runs moves the deadline instead of stacking routines.
  for (double left = delay; left > 0.0; left = notice_until_ - engine().time().timeAsDouble()) {
    co_await engine::WaitForSeconds{static_cast<float>(left)};
  }
  if (guiMessagePopup) guiMessagePopup->SetEnabled(false);
}

// Holding the pointer at the bullet limit calls this every frame, so one routine is reused; a
// second would hide the text at its own earlier deadline. A shorter delay cannot end a wait
// already under way, since the new deadline is read only on waking.
void PlayerController::ShowNotice(const std::string& message, float delay) {
  if (notice_ != 0 && engine().scheduler().IsRunning(notice_)) {
    if (guiMessagePopup) {
      guiMessagePopup->text = message;
      guiMessagePopup->SetEnabled(true);
    }
    notice_until_ = engine().time().timeAsDouble() + delay;
    return;
  }
  notice_ = StartRoutine(showMessageIEnumerator(message, delay));
}

void PlayerController::showMessagePopup(const std::string& message) { ShowNotice(message, 4.0f); }

// Top seats face down the screen, so for seat 2 an angle of 40 is pushed out to 85 while 120
// stays; for seat 0, 120 is cut to 95.
float PlayerController::AimAngle(engine::Vector2 cannonScreen, engine::Vector2 pointer, std::int32_t seat) {
  float angle = SeatCannon::AimAngle(cannonScreen, pointer);
  if (seat == 2 || seat == 3) {
    if (angle > 0.0f && angle < 85.0f) angle = 85.0f;
    if (angle > -85.0f && angle < 0.0f) angle = -85.0f;
  } else {
    angle = std::clamp(angle, -95.0f, 95.0f);
  }
  return angle;
}

void PlayerController::Update() {
  FitUserName();
  FireStep();
}

// The size is only ever lowered here, so a shorter name set later keeps the smaller size.
void PlayerController::FitUserName() {
  engine::GameObject* name = myBlock ? SeatBlock::kUserName.Below(*myBlock) : nullptr;
  auto* text = name ? name->GetComponent<engine::TextMesh>() : nullptr;
  auto* rect = name ? name->GetComponent<engine::RectTransform>() : nullptr;
  if (!text || !rect) return;
  // Size 1 is the floor: a name that fits at no size must not hold the frame.
  while (text->fontSize > 1 && text->PreferredWidth() > rect->width) --text->fontSize;
}

// The "master" test comes before the feature switch, so it holds fire even with the feature off.
// The dragon event is absent because FireStep turns its presses into taps.
bool PlayerController::SpecialEventHoldsFire() const {
  if (Constant::m_UserType == "master") return true;
  if (!Constant::isUsingNewFeature) return false;
  const GameUpdate::SpecialEvent event = GameUpdate::Instance().m_specialEvent;
  if (event == GameUpdate::SpecialEvent::thantai) return true;
  return event == GameUpdate::SpecialEvent::frozen_mermaid && BulletController::MermaidHoldsPlay();
}

// Without a selected element, a pointer over the interface does not block fire. Touches are
// checked one by one after the mouse, and one hit is enough.
bool PlayerController::PointerOverSelectedUI() const {
  const engine::Input& input = engine().input();
  if (!input.selectedUIElement()) return false;
  if (input.IsPointerOverUI(engine::Input::kMouse)) return true;
  for (int touch = 0; touch < input.touchCount(); ++touch) {
    if (input.IsPointerOverUI(touch)) return true;
  }
  return false;
}

void PlayerController::FireStep() {
  if (!GameUpdate::m_NetworkConnection) return;
  if (SpecialEventHoldsFire()) return;

  const engine::Input& input = engine().input();
  const float now = engine().time().time();
  // This has to precede the held test below: on the frame of a release the button is no longer
  // down, and the shorter interval would not be restored.
  if (input.GetMouseButtonUp(0)) playerminTimeShootBullet = kTapInterval;
  // The idle check also runs on frames without a press, which is when a player is idle.
  if (Constant::isUsingNewFeature && now - lastShootBulletTime > Constant::detectPlayerIdle && powerCtrl) {
    powerCtrl->decreaseAmount = 0.001f;
  }
  if (!input.GetMouseButton(0)) return;
  if (PointerOverSelectedUI()) return;
  PlayScreensPort& screens = engine::Ports::Get<PlayScreensPort>();
  if (screens.isGuiOnScreen()) return;
  if (screens.isTouchMiniGame() == 1) return;
  // One point is enough to fire even when the shot costs more; BeginShooting settles the
  // difference.
  if (Constant::GetScoreByShooter(m_posShooter) < 1) {
    BlinkIAP();
    return;
  }
  // With 9 live bullets a shot still goes out and makes 10; with 10 it is refused.
  if (auto* bullets = SeatBullets(m_posShooter); bullets && bullets->size() >= kBulletLimit) {
    ShowNotice(kBulletLimitText + std::to_string(Constant::maxBulletShooted) + kBulletLimitTail, 4.0f);
    return;
  }
  // Tested after the score and bullet checks, so their blink and notice do not wait for the
  // interval, but ahead of the dragon branch, so taps are paced like shots.
  if (!(now - lastShootBulletTime > playerminTimeShootBullet)) return;
  if (GameUpdate::Instance().m_specialEvent == GameUpdate::SpecialEvent::dragon) {
    if (GameUpdate::Instance().m_shooterKillDragon == m_posShooter) DragonTap(now);
    return;
  }
  Fire(now);
}

// Taps share the shot's interval and timestamp, so holding the pointer repeats them about every
// 0.25 s and each one restarts the idle time.
void PlayerController::DragonTap(float now) {
  GameUpdate& play = GameUpdate::Instance();
  playerminTimeShootBullet = kHoldInterval;
  play.PlaySound(SoundManagerCtrl::gold);
  lastShootBulletTime = now;
  play.DragonTap(engine(), true);
}

void PlayerController::Fire(float now) {
  playerminTimeShootBullet = kHoldInterval;
  lastShootBulletTime = now;

  // The pointer is in screen coordinates, so the cannon's world position is converted before the
  // two are compared.
  const engine::Vector3 screen = Util::WorldToScreenPoint(gameObject().position());
  const float angle = AimAngle(screen.xy(), engine().input().mousePosition(), m_posShooter);
  gameObject().SetEulerZ(-angle);  // the game's angle turns clockwise; the engine's z counterclockwise
  // The shot is paid for before its bullet is made. FireBullet then takes the clockwise angle, not
  // the negated one given to the transform.
  BeginShooting();
  SyncCore();
  core.FireBullet(engine(), gameObject(), angle, angle, typeGun, kBulletOffset);
}

// The core works on its own copies, so they are refreshed before each use in case a field here has
// changed since.
void PlayerController::SyncCore() {
  core.seat = m_posShooter;
  core.powerCtrl = powerCtrl;
  core.animator = animator;
  core.m_state = m_state;
}

void PlayerController::BeginShooting() {
  SyncCore();
  const std::int32_t cost = SeatCannon::ShotCost(typeGun);
  // Read before core.BeginShooting, while the seat still has the points it held ahead of this
  // shot.
  const std::int32_t seat_score = Constant::GetScoreByShooter(m_posShooter);
  // With 20 points and a cost of 50, the counter is moved by -30 in advance, so that counting the
  // full 50 leaves a net 20. The sum is made in 64 bits and clamped so it cannot wrap.
  if (seat_score > 0 && seat_score < cost) {
    // The ledger counts the full cost as spent; only the points there were are taken.
    const std::int64_t spent = static_cast<std::int64_t>(Constant::m_ScoreSpent) + (seat_score - cost);
    Constant::m_ScoreSpent = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(spent, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  }
  core.BeginShooting(typeGun);
  m_state = core.m_state;
  if (!SoundOff() && m_audio) m_audio->Play();
}

// The return to Idle after a shot depends on the animation sending this event; other names are
// ignored.
void PlayerController::OnAnimationEvent(std::string_view name) {
  if (name == "EndShooting") EndShooting();
}

// GameUpdate owns the list, so it would otherwise keep this cannon's entries. The seat check
// guards the cast, which would turn a negative seat into a huge index.
void PlayerController::OnDestroy() {
  if (SeatCannon::ValidSeat(m_posShooter)) {
    GameUpdate::Instance().m_bulletArray[static_cast<std::size_t>(m_posShooter)].clear();
  }
}
