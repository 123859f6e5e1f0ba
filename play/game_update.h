#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "play/sound_manager_ctrl.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class FishController;
class BulletController;
class moneyBackController;
class HerdFishController;
class FairyChar_ThanTaiCtrl;
class Boss_FrozenMermaidCtrl;
class Boss_ChronoFishCtrl;

// The play state of the sea table. One process-wide object, GameUpdate::Instance(), holds what the
// actors of the play scene share: the user's seat, the play state and its clocks, the live fish,
// a bullet list per seat, the special events and the full-power flags. It is no component: the
// play scene carries a GameUpdateDriver whose engine callbacks (scene start, each frame,
// application pause and quit) call the entry points below on the process-wide object, which
// outlives the scene: fields that the scene's start does not set keep their values from the
// previous visit (the handles among them read as empty once their objects are gone).
class GameUpdate {
 public:
  enum GameState : std::int32_t {
    gamestate_gameplay = 0,
    gamestate_party = 1,
    gamestate_waitingparty = 2,
    gamestate_waitingendparty = 3,
    gamestate_effectscreen = 4,
    gamestate_specialFishDie = 5,
    gamestate_dragonFishDie = 6,
  };
  // Scoped, because the wealth-god character's field is named thantai as well.
  enum class SpecialEvent : std::int32_t { none = 0, thantai = 1, dragon = 2, chronofish = 3, frozen_mermaid = 4 };

  // The running party wave; the herd spawner fills and walks it.
  struct PartyParam {
    std::int32_t currentPartyIndex = 0;
    std::int32_t currentColumn = 0;
    std::int32_t currentIndex = 0;
    bool isRandomNormalFish = false;
    std::int32_t direction = 1;
    float delay = 0.0f;
    bool isFinish = false;
    std::int32_t partyType = 0;
    bool isSkipFish = false;
  };

  // The play state reaches the interface and the fader through PlayScreensPort and the chat
  // through ChatPort.

  // The process-wide play-state object.
  static GameUpdate& Instance();
  // A new process-wide object and a fresh Statics (the test world's reset).
  static void ResetForTests();

  // Statics: set once, never reset by the scene; their start values are the member initialisers,
  // and each is reached by its own name below (GameUpdate::m_NetworkConnection). The millisecond
  // stamps are whole seconds of the frame clock x 1000, kept in 64 bits so that a long-running
  // process never wraps them.
  struct Statics {
    std::int32_t m_currentMusic = 1;
    std::int64_t m_lastTimeCheckConnect = 0;
    bool m_NetworkConnection = true;
    std::int64_t m_lasTimeSubmit = 0;
    float m_lastTimeCheckEventInfo = 0.0f;
    float m_CheckEventInfoDuration = 600.0f;
  };

 private:
  static Statics statics_;

 public:
  static inline std::int32_t& m_currentMusic = statics_.m_currentMusic;
  static inline std::int64_t& m_lastTimeCheckConnect = statics_.m_lastTimeCheckConnect;
  static inline bool& m_NetworkConnection = statics_.m_NetworkConnection;
  static inline std::int64_t& m_lasTimeSubmit = statics_.m_lasTimeSubmit;
  static inline float& m_lastTimeCheckEventInfo = statics_.m_lastTimeCheckEventInfo;
  static inline float& m_CheckEventInfoDuration = statics_.m_CheckEventInfoDuration;

  static constexpr const char* kReturnToMenuText =
      "Số đạn bạn đang bắn trên màn hình sẽ bị mất.\nBạn có chắc mình muốn thoát về màn hình chính không?";
  static constexpr std::int32_t m_MessageReturnToMM = 9;

  GameUpdate();
  ~GameUpdate();
  GameUpdate(const GameUpdate&) = delete;
  GameUpdate& operator=(const GameUpdate&) = delete;

  // ---- The play scene's entry points (its GameUpdateDriver calls them on Instance()) ----

  // The play scene has started on `engine`: the play's start-up.
  void StartPlay(engine::Engine& engine);
  // One frame of the play scene: the keys, the network probe and the play state.
  void FrameUpdate();
  // The application goes to the background: what is owed is settled, the score submitted at
  // once, the main menu loaded and the chat disconnected.
  void Pause();
  // The program ends (the window closed, a signal, a quit question answered, the last frame run):
  // what is owed is settled and a forced score submission carries it.
  void Quit();

  void ChangeState(GameState state) { m_gamestate = state; }
  bool isHaveSpecialEvent() const { return m_specialEvent != SpecialEvent::none; }
  // The frozen-mermaid boss is on screen: its event holds the slot, or the boss still swims while
  // another event (the wealth god's) has taken the slot.
  bool IsHaveFrozenMermaidOnScreen() const {
    return m_specialEvent == SpecialEvent::frozen_mermaid || static_cast<bool>(frozenMermaid);
  }
  bool isFullPowerMode() const;
  void ChangeFullPowerModeForShooter(std::int32_t seat, bool value);
  // Hides the cannon buttons of the three seats other than userPos.
  void MakeUpDownCannonInvisible(std::int32_t userPos);
  bool IsPauseGameForDragonFishAppear() const { return isPauseGameForDragon; }
  // The wealth-god character is acting (not idle); false without one.
  bool IsPauseGameForThantaiAppear() const;
  // A routine that only waits waitTime seconds.
  static engine::Routine WaitAndBackToNormal(float waitTime);
  void ChangeGunType(std::int32_t) {}
  void GameInit() {}

  // Prepares a party wave in m_PartyParam: a party row drawn from rows 4 and up, its direction,
  // first cell, column delay and entry pattern, and whether it thins out (every cell above type 8).
  void InitParty();

  // Sound wrappers: they add the user's sound switch (the preference "sound" at 1 is off) to the
  // sound manager of the play scene, and do nothing without one. Every sound played through them
  // is skipped while the manager's source is playing.
  void PlaySound(SoundManagerCtrl::SoundName name);
  void PlaySound(SoundManagerCtrl::SoundName name, bool isCheckPlaying);
  void StopSound(SoundManagerCtrl::SoundName name);
  void PlayRandomSoundBossAppear();
  void PlayRandomTienCaAppear();
  void PlayRandomSoundBossDie();
  void PlayRandomTienCaDie();
  void PlaySoundSpin();
  void PlaySoundDone();
  void PlayRandomLixiSound();
  void PlayRandomSoundBossShout() {}
  // The background music: unless a seat is in full-power mode, stops every audio source of the
  // objects tagged "music" and, unless the preference "music" is 1, plays "gamebg" + n for an n in
  // 1..4 other than the last one (m_currentMusic).
  void changeMusic();
  // Stops the music objects' sources and, unless "music" is 1, plays the source of the object named
  // name ("x2Music" for full-power mode).
  void changeMusic(const std::string& name);
  // Stops every audio source of the objects tagged "music" (name is not used).
  void StopAllMusic();
  void stopAllMusic(const std::string& name);

  // ---- The wealth-god and dragon events ----

  // Starts the wealth-god event for the killer's seat: its gun pays every kill of the kill phase
  // (bonus 1); the character walks in, the background changes to "GuiGPMoney", the music stops and
  // the play state becomes gamestate_specialFishDie. Without a character (its template missing)
  // nothing starts.
  void ChangeToSpecialFishDie(std::int32_t typeGun, std::int32_t bonusTime, std::int32_t shooter,
                              std::int32_t fishType);
  // One frame of the kill phase: once the character shows its coins, the oldest eligible fish of
  // the live list (existing, alive, not a boss type, on screen) dies every more than 0.15 s, for at
  // most 10 s or until no non-boss fish is left; then the character walks out, the music comes
  // back, the play state returns to gameplay and the total shows at the seat's anchor.
  void UpdateSpecialFishDieEvent_ThanTai();
  // Adds a kill of the kill phase to the event's total.
  void PlusScoreSpecialFishDie(std::int32_t score);
  // Starts the dragon event (hit resolution has recorded the killer's seat, gun and bonus): the
  // counter at 5 for 6 s, shown on "dragonScore", and the touch hint at the seat's gold object.
  void DragonAppear();
  // Ends the dragon event: a rolling score pays counter x bonus x gun multiplier to the seat.
  void DragonDisappear();
  // A dragon tap of the killer's seat: +5 to the counter (a user's taps stop once it passes 349),
  // shown on "dragonScore". Returns whether the counter moved.
  bool DragonTap(engine::Engine& engine, bool capped);
  // Shows m_dragonClick on "dragonScore".
  void ShowDragonCounter(engine::Engine& engine);
  // The event of a boss that is still on screen (chronofish or frozen_mermaid), or none.
  SpecialEvent BossEvent() const;
  // Ends the event `ending` if it holds the slot: the slot goes back to the event of a boss still on
  // screen, or to none. An event that another one has replaced is left alone.
  void EndEvent(SpecialEvent ending);
  // The fader's two fades, through PlayScreensPort.
  void ChangeScreen(float fadeOut, float fadeIn);
  void TurnOffScreen(float fadeOut, float fadeIn, const std::string& background);

  // The engine and scene of the play scene that started last (nullptr before the first start).
  engine::Engine* playEngine() const { return engine_; }

  // Fields (the scene's start sets some; the others are kept across visits).
  std::int32_t playGunPosition = 0;
  float m_lastCreate = 0.0f;
  float m_lastPartyCreate = 0.0f;
  // The herd spawner, made anew at every start of the play scene.
  std::unique_ptr<HerdFishController> m_herdFishController;
  // The sound manager of the scene object "SoundManager", found at start.
  engine::Ref<SoundManagerCtrl> m_SoundManagerCtrl;
  std::array<std::int32_t, 4> userNameId{-1, -1, -1, -1};
  std::array<bool, 4> m_isFullPowerMode{false, false, false, false};
  bool m_isSpecialFishDie = false;
  std::int32_t SpecialFishDie_typeEvent = 0;
  std::int32_t SpecialFishDie_typeGun = 0;
  std::int32_t SpecialFishDie_bonusTime = 0;
  std::int32_t SpecialFishDie_shooter = 0;
  std::int32_t SpecialFishDie_count = 0;
  std::int32_t SpecialFishDie_totalScore = 0;
  float SpecialFishDie_delay = 0.0f;
  float fairyCharBeginActionTime = 0.0f;
  engine::Ref<engine::GameObject> chronoFish;
  engine::Ref<Boss_ChronoFishCtrl> chronoFishCtrl;
  float BossBeginWaitingTime = 0.0f;
  float BossLastEndTime = 0.0f;
  engine::Ref<engine::GameObject> frozenMermaid;
  engine::Ref<Boss_FrozenMermaidCtrl> frozenMermaidCtrl;
  // The wealth-god character made at every start (while isUsingNewFeature is on) and its component.
  engine::Ref<engine::GameObject> thantai;
  engine::Ref<FairyChar_ThanTaiCtrl> thantaiCtrl;
  // The money-back effect made at every start (parked outside the screen) and its component.
  engine::Ref<engine::GameObject> moneyBack;
  engine::Ref<moneyBackController> moneyBackCtrl;
  bool isPauseGameForDragon = false;
  SpecialEvent m_specialEvent = SpecialEvent::none;
  float m_beginTimeDragonAppear = 0.0f;
  std::int32_t m_dragonClick = 0;
  std::int32_t m_shooterKillDragon = 0;
  std::int32_t m_typeGunKillDragon = 0;
  std::int32_t m_timeBunus = 0;
  bool m_isFirstInRoom = false;
  PartyParam m_PartyParam;
  GameState m_gamestate = gamestate_gameplay;
  std::vector<engine::Ref<FishController>> m_fishArray;
  std::array<std::vector<engine::Ref<BulletController>>, 4> m_bulletArray;

 private:
  void StepPlayState(float t);
  bool SeaIsEmpty() const;
  std::int32_t MessageCurrent() const;
  bool SoundOn() const;
  void StopMusicSources();
  void MakeHerd(std::int32_t party, bool isRandomOnScreen);
  void CreateThanTai(engine::Engine& engine);
  void EndKillPhase();

  engine::Engine* engine_ = nullptr;
  // The fish or boss that last showed the sea was not empty; while it is still there, active and
  // tagged, the sea is not empty without a walk of the scene.
  mutable engine::Ref<engine::GameObject> sea_witness_;
};
