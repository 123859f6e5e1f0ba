#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector.h"
#include "play/seat_cannon.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Image;
class TextMesh;
}  // namespace engine

class PowerCtrl;

// The user's cannon, on the play scene's object "cannonUser", and the user's process-wide state.
//
// When it starts (after GameUpdate has chosen the seat) it takes the user's seat, moves there and
// copies the stored balance into the seat's score. Every frame it runs the firing conditions in
// this order, each ending the frame when it blocks: the network is marked reachable; the user is not
// "master", and (with isUsingNewFeature) no wealth-god event and no frozen-mermaid event whose
// mermaid is missing, dying or exploding; the primary pointer is held; no pointer is over an
// interface element while one is selected; no panel or mini-game press is on screen; the seat
// score is at least 1 (else the shop arrow blinks); fewer than 10 of the seat's bullets are on
// screen (else a 4 s notice); more than the fire interval has passed since the last shot. During the
// dragon event an accepted press is a dragon tap for the seat that killed the dragon (+5 to the
// counter, up to 350) and nothing for any other seat. Otherwise it turns to the pointer, pays the
// shot through the seat ledger and fires a bullet 2.4 units out along the barrel.
class PlayerController : public engine::Component {
 public:
  using GunState = SeatCannon::GunState;
  static constexpr GunState Idle = SeatCannon::Idle;
  static constexpr GunState Shooting = SeatCannon::Shooting;

  // The cannon asks PlayScreensPort whether a panel or a mini-game holds the pointer and reports
  // the spin count through it, and tells SeatListenerPort when it has taken its seat.

  // ---- Process-wide state (kept across scene loads) ----

  // The cannon's process-wide values, with their start values as member initialisers: a fresh
  // Statics is a process that has just started, and the test world's reset assigns one. Each is
  // reached by its own name below (PlayerController::m_posShooter).
  struct Statics {
    // The user's seat (0 to 3); copied from GameUpdate::playGunPosition at every start.
    std::int32_t m_posShooter = 0;
    // The user's gun type, 0 to 13; 0 at every start.
    std::int32_t typeGun = 0;
    // Serial counter of bullets: each new bullet takes the value and adds 1; never reset.
    std::int32_t id = 0;
    // The level badge (made at start while isUsingNewFeature is on) and where it and the level
    // bonus are shown.
    engine::Ref<engine::GameObject> level;
    engine::Vector3 levelPos;
    engine::Vector3 levelBonusPos;
    // The VIP progress bar ("VipProgressCover/VipProgress").
    engine::Ref<engine::Image> img;
    // The user's balance and spin count (getPlayerScore, getPlayerSpin).
    std::int32_t player_score = 0;
    std::int32_t player_spin = 0;
    // The live cannon, and the spin count's text on "btnLuckyWheel/txtNumSpin".
    engine::Ref<PlayerController> cannon;
    engine::Ref<engine::TextMesh> spinText;
  };

 private:
  static Statics statics_;

 public:
  static inline std::int32_t& m_posShooter = statics_.m_posShooter;
  static inline std::int32_t& typeGun = statics_.typeGun;
  static inline std::int32_t& id = statics_.id;
  static inline engine::Ref<engine::GameObject>& level = statics_.level;
  static inline engine::Vector3& levelPos = statics_.levelPos;
  static inline engine::Vector3& levelBonusPos = statics_.levelBonusPos;
  static inline engine::Ref<engine::Image>& img = statics_.img;

  static std::int32_t getPlayerScore();
  // Stores the balance; a negative value is stored as 0.
  static void setPlayerScore(std::int32_t score);
  static std::int32_t getPlayerSpin();
  // setPlayerSpin(spin, true).
  static void setPlayerSpin(std::int32_t spin);
  // Stores max(spin, 0); with isSubmit asks for the spin report (request 113); then writes the
  // count into "btnLuckyWheel/txtNumSpin" when that object exists in the play scene.
  static void setPlayerSpin(std::int32_t spin, bool isSubmit);

  // If the VIP progress bar exists: its fill = percent / 100.
  static void SetProgressBar(std::int32_t percent);
  // Makes the level-up fireworks from the catalogue's fireWorks in the play scene.
  static void FireWorksAppear();
  // Shows the level on the level badge, when it exists.
  static void SetLevel(std::int32_t level);

  // Installs PlayerLedgerPort: the seat ledger reads and writes the cannon's statics. The game does
  // this once at start-up.
  static void InstallLedgerPort();
  // A fresh Statics (the test world's reset).
  static void ResetForTests();

  // ---- The cannon ----

  // The seat block of the user's seat.
  engine::Ref<engine::GameObject> myBlock;
  // The seat block's power gauge (only while isUsingNewFeature is on).
  engine::Ref<PowerCtrl> powerCtrl;
  // The scene's "MessagePopup" text (the bullet-limit notice).
  engine::Ref<engine::TextMesh> guiMessagePopup;
  // The shop arrow "arrow_new" and its animation controller.
  engine::Ref<engine::GameObject> IAPButton;
  engine::Ref<engine::Animator> animIAPButton;
  // The shot sound: the cannon's own audio source.
  engine::Ref<engine::AudioSource> m_audio;
  // The cannon's animation controller (integers "m_state" and "m_type").
  engine::Ref<engine::Animator> animator;
  GunState m_state = Idle;
  // The seat's aim, shot and bullets, shared with the computer players.
  SeatCannon core;
  // The fire interval: 0.12 s after a release of the pointer, 0.25 s after a shot or dragon tap.
  float playerminTimeShootBullet = 0.12f;
  // Fixed-step clock time of the last shot or dragon tap.
  float lastShootBulletTime = 0.0f;

  static constexpr const char* kBulletLimitText = "Số đạn của bạn đã vượt qúa ";
  static constexpr const char* kBulletLimitTail = " viên trên màn hình.";
  static constexpr float kBulletOffset = 2.4f;

  // typeGun = typeGun + step, clamped to 0..13; the animation integer "m_type" follows.
  void ChangeGunType(std::int32_t step);
  // Text of the seat block's "avatar/txtUserName".
  void SetUserName(const std::string& name);
  void ChangeState(GunState state);
  // The shot's bookkeeping: the gauge, the spent counter, the ledger, the gun state, the sound.
  void BeginShooting();
  // The end of the shooting animation (event "EndShooting").
  void EndShooting() { ChangeState(Idle); }
  // Unless isSupBuilding: shows the shop arrow and plays "IAPBlink_New".
  void BlinkIAP();
  // A routine: shows the message on "MessagePopup", waits delay seconds, hides it. A notice shown
  // again while it runs (ShowNotice) takes the text over and moves the hiding to its own deadline.
  engine::Routine showMessageIEnumerator(std::string message, float delay);
  // Shows a notice for delay seconds through the one running showMessageIEnumerator, or a new one.
  void ShowNotice(const std::string& message, float delay);
  // showMessageIEnumerator(message, 4).
  void showMessagePopup(const std::string& message);

  // The angle (degrees, 0 straight up, positive to the right) from the cannon's screen position to
  // the pointer, clamped for the seat: top seats push (0, 85) to 85 and (-85, 0) to -85, other seats
  // clamp to [-95, 95].
  static float AimAngle(engine::Vector2 cannonScreen, engine::Vector2 pointer, std::int32_t seat);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The animation event "EndShooting".
  void OnAnimationEvent(std::string_view name) override;

 private:
  // One pass of the firing conditions.
  void FireStep();
  bool SpecialEventHoldsFire() const;
  bool PointerOverSelectedUI() const;
  void DragonTap(float now);
  void Fire(float now);
  void FitUserName();
  // Hands the seat, gauge, animator and gun state to the shared core.
  void SyncCore();

  // The running notice routine and when it hides the text (fixed-step clock).
  std::uint64_t notice_ = 0;
  double notice_until_ = 0.0;
};
