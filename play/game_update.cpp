/*
 * Runs the sea frame by frame and holds the state that the fish and the seats share. StartPlay has
 * to come first: it stores the engine pointer, without which FrameUpdate and the music return at
 * once, and resets the visit's counters. FrameUpdate handles keys and the network, then hands the
 * time to StepPlayState, which leads from ordinary herds through an emptying sea and a screen
 * effect to a party wave and back. Flags such as the special death or the current event are kept
 * here and read by the fish. Pause and Quit credit pending wins before they submit the score.
 */
#include "play/game_update.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/ports.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "engine/text_mesh.h"
#include "engine/wired_name.h"
#include "engine/wired_names.h"
#include "play/background_controller.h"
#include "play/chat_port.h"
#include "play/herd_fish_controller.h"
#include "play/play_screens_port.h"
#include "play/money_back_controller.h"
#include "play/pending_wins.h"
#include "play/play_stats.h"
#include "play/player_controller.h"
#include "play/prefab_manager.h"
#include "play/seat_block.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"

// Lives outside the instance, so replacing the instance does not reset it; ResetForTests clears it
// separately.
GameUpdate::Statics GameUpdate::statics_;

namespace {

// What the play's start and its music find in the play scene.
const engine::WiredName kDragonScore{{"game"}, "dragonScore"};
const engine::WiredName kDragonDigits[] = {
    {{"game"}, "dragonScore/tram"}, {{"game"}, "dragonScore/chuc"}, {{"game"}, "dragonScore/donvi"}};
const engine::WiredName kTouchHint{{"game"}, "icon-touch"};
const engine::WiredName kSoundManager{{"game"}, "SoundManager"};
const engine::WiredName kGuestHidden[] = {
    {{"game"}, "btnIGM"}, {{"game"}, "ButtonPlus"}, {{"game"}, "btnLuckyWheel"}, {{"game"}, "ButtonShowMenu"}};
const engine::WiredName kHomeForGuest{{"game"}, "btnHomeForDemo"};
const engine::WiredName kPlusButton{{"game"}, "ButtonPlus"};
const engine::WiredName kWheel{{"game"}, "luckywheel"};
const engine::WiredName kWheelPointer{{"game"}, "anchorLuckWheel"};
const engine::WiredName kWheelButton{{"game"}, "btnLuckyWheel"};
const engine::WiredName kWheelSpins{{"game"}, {"btnLuckyWheel"}, "txtNumSpin"};
// The play's music tracks, "gamebg1" to "gamebg4".
const engine::WiredNames kTracks{{"game"}, {}, {"gamebg1", "gamebg2", "gamebg3", "gamebg4"}};
const engine::WiredName kFullPowerMusic{{"game"}, "x2Music"};

}  // namespace

namespace {

// Built on first use, so it does not depend on the order in which globals are initialised. The
// pointer can be replaced by ResetForTests, after which references taken earlier from Instance()
// are no longer valid.
std::unique_ptr<GameUpdate>& InstanceSlot() {
  static std::unique_ptr<GameUpdate> instance = std::make_unique<GameUpdate>();
  return instance;
}

// Characters, not bytes: a Vietnamese server message counts each letter once.
std::size_t Utf8Length(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "tí", three bytes long,
    // counts as 2.
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

// Only the renderer is switched off; the object stays active and its other components keep
// running.
void HideSprite(engine::GameObject* object) {
  if (!object) return;
  if (auto* sprite = object->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(false);
}

}  // namespace

GameUpdate::GameUpdate() = default;
// Defined here, where HerdFishController is a complete type, because destroying the owning pointer
// to it needs that.
GameUpdate::~GameUpdate() = default;

GameUpdate& GameUpdate::Instance() { return *InstanceSlot(); }

void GameUpdate::ResetForTests() {
  InstanceSlot() = std::make_unique<GameUpdate>();
  statics_ = Statics{};
}

// One seat in full power is enough, and that keeps changeMusic() from replacing the music.
bool GameUpdate::isFullPowerMode() const {
  for (bool on : m_isFullPowerMode) {
    if (on) return true;
  }
  return false;
}

void GameUpdate::ChangeFullPowerModeForShooter(std::int32_t seat, bool value) {
  if (seat >= 0 && seat < 4) m_isFullPowerMode[static_cast<std::size_t>(seat)] = value;
}

// Only switches buttons off. Those of userPos are left as they are, not switched on, and a seat
// whose block is not found is passed over.
void GameUpdate::MakeUpDownCannonInvisible(std::int32_t userPos) {
  if (!engine_) return;
  for (const std::int32_t seat : {Constant::TopLeft, Constant::TopRight, Constant::DownLeft, Constant::DownRight}) {
    if (seat == userPos) continue;
    engine::GameObject* block = SeatBlock::Of(seat).Active(*engine_);
    if (!block) continue;
    for (const engine::WiredName* button : {&SeatBlock::kCannonUp, &SeatBlock::kCannonDown}) {
      if (engine::GameObject* b = button->Below(*block)) b->SetActive(false);
    }
  }
}

namespace {
PlayScreensPort& Screens() { return engine::Ports::Get<PlayScreensPort>(); }
}  // namespace

std::int32_t GameUpdate::MessageCurrent() const { return Screens().messageCurrent(); }

// The order matters: the seat is drawn before the buttons and the balance use it, and the herd
// controller exists and the fish list is emptied before the opening herds are made.
void GameUpdate::StartPlay(engine::Engine& engine) {
  engine_ = &engine;
  const float now = engine.time().time();

  Util::InitVariables();
  // The mask passes every fourth value, so a quarter of visits count as first in the room and take
  // seat 0. The rest split evenly between seats 0 and 1, which gives seat 0 in 62.5% of all
  // visits.
  m_isFirstInRoom = (engine.random().Range(0, 1000) & 3) == 0;
  playGunPosition = m_isFirstInRoom ? 0 : engine.random().Range(0, 100) % 2;
  MakeUpDownCannonInvisible(playGunPosition);
  // The balance goes on the seat just drawn: the cannon copies it into m_posShooter only when it
  // starts, and until then that holds the previous visit's seat, which is not the user's now.
  Screens().scoreUpdateOnGui(playGunPosition, PlayerController::getPlayerScore());

  m_lastCreate = engine.time().deltaTime();
  m_lastPartyCreate = now;
  m_specialEvent = SpecialEvent::none;
  m_lastTimeCheckEventInfo = now;

  m_herdFishController = std::make_unique<HerdFishController>(engine);
  m_gamestate = gamestate_gameplay;
  m_fishArray.clear();
  m_fishArray.reserve(30);
  changeMusic();
  // A user who is first starts with an empty sea, which StepPlayState then fills; for anyone else
  // three herds are already on screen.
  if (!m_isFirstInRoom) {
    for (int i = 0; i < 3; ++i) MakeHerd(-1, true);
  }
  Screens().setMessageCurrent(0);

  if (Constant::isUsingNewFeature) {
    CreateThanTai(engine);
    m_isSpecialFishDie = false;
    m_isFullPowerMode.fill(false);
  }
  isPauseGameForDragon = false;
  // The dragon counter and its touch hint stay hidden until a dragon event shows them.
  HideSprite(kDragonScore.Active(engine));
  for (const engine::WiredName& digit : kDragonDigits) HideSprite(digit.Active(engine));
  HideSprite(kTouchHint.Active(engine));
  BackgroundController::StopLoopingShake();

  // A message of five characters or fewer is neither shown nor cleared here, so it can still bring
  // up the event-info panel from FrameUpdate.
  if (Utf8Length(Constant::m_MessageToUser) > 5) {
    Screens().showMessage(0, false, Constant::m_MessageToUser, true);
    Constant::m_MessageToUser.clear();
  }

  // These totals belong to one visit, so they start again from zero before any shot of the new one
  // is counted.
  Constant::m_ScoreSpent = 0;
  Constant::m_ScoreGot = 0;
  Constant::m_Bullet = 0;
  Constant::m_ForceDied = 0;
  Constant::m_ForceAlive = 0;
  Constant::m_ScoreGotFish = 0;
  Constant::m_MicroLastCheckScoreMin = 0;
  Constant::m_MicroLastCheckScoreMax = 0;
  Constant::isLockSubmitScore = false;

  // Emptied first, so that a scene without a sound manager does not keep the reference of an
  // earlier play; the sound methods then do nothing.
  m_SoundManagerCtrl = engine::Ref<SoundManagerCtrl>();
  if (engine::GameObject* manager = kSoundManager.Active(engine)) {
    if (auto* ctrl = manager->GetComponent<SoundManagerCtrl>()) m_SoundManagerCtrl = ctrl->ref<SoundManagerCtrl>();
  }

  // Buttons by user type: what a guest may not use, or what only a guest needs, goes out of sight.
  const engine::Vector3 out_of_sight(-500.0f, -500.0f, 0.0f);
  // The buttons are moved, not deactivated, so they remain active objects. Users other than "demo"
  // lose only the home button.
  if (Constant::m_UserType == "demo") {
    for (const engine::WiredName& name : kGuestHidden) {
      if (engine::GameObject* o = name.Active(engine)) o->SetPosition(out_of_sight);
    }
  } else if (engine::GameObject* o = kHomeForGuest.Active(engine)) {
    o->SetPosition(out_of_sight);
  }
  if (Constant::m_UserType == "friend" || Constant::m_UserType == "master") {
    engine::GameObject* plus = kPlusButton.Active(engine);
    if (auto* image = plus ? plus->GetComponent<engine::Image>() : nullptr) {
      // The picture is swapped only if the resources hold the new one; otherwise the button keeps
      // the old.
      if (engine.resources().HasSprite("GUI/btnNewAcc")) image->sprite = "GUI/btnNewAcc";
    }
  }

  HideSprite(kWheel.Active(engine));
  HideSprite(kWheelPointer.Active(engine));
  if (engine::GameObject* wheel = kWheelButton.Active(engine)) {
    if (engine::GameObject* count = kWheelSpins.Below(*wheel)) {
      const std::string spins = std::to_string(PlayerController::getPlayerSpin());
      // The count may be drawn by a UI text or by a text mesh, so whichever is present is filled.
      if (auto* text = count->GetComponent<engine::Text>()) text->text = spins;
      if (auto* mesh = count->GetComponent<engine::TextMesh>()) mesh->text = spins;
    }
  }

  engine::Log::Info("start gameupdate");

  {
    // Works on a copy, so the suffix given from level 100 up reaches the chat but not m_UserName.
    std::string name = Constant::m_UserName;
    if (Constant::GetCurrentLevel() >= 100) name += " (uy tín)";
    engine::Ports::Get<ChatPort>().connectChat(name);
  }
  engine.device().SetKeepScreenOn(true);
  // Both references are filled again only if the template can be created and carries its
  // controller, so code that uses them must expect them to be empty.
  moneyBack.reset();
  moneyBackCtrl.reset();
  if (const std::string& path = PrefabManager::Instance().moneyBack; !path.empty()) {
    if (engine::GameObject* effect = engine.Instantiate(path)) {
      moneyBack = effect->ref();
      if (auto* ctrl = effect->GetComponent<moneyBackController>()) {
        moneyBackCtrl = ctrl->ref<moneyBackController>();
        ctrl->Init();
      }
    }
  }
}

// Keys are handled before the connection test, so the back key still answers while the network is
// down.
void GameUpdate::FrameUpdate() {
  if (!engine_) return;
  PlayStats::OnSea(m_fishArray.size());
  engine::Input& input = engine_->input();
  if (input.GetKeyDown(engine::Key::Escape)) {
    // The question is not opened over a message already showing, nor when a screen has used the
    // key itself.
    if (MessageCurrent() == 0 && !Screens().backKeyTaken()) {
      Screens().showMessage(m_MessageReturnToMM, false, kReturnToMenuText, true);
    }
  } else if (input.GetKeyDown(engine::Key::End)) {
    if (MessageCurrent() == 0) Screens().submitCurrentScore(true, 0);
  }

  Screens().checkNetwork(false);
  if (!m_NetworkConnection) return;

  const float t = engine_->time().time();
  // The timers are not moved on by this return, so a herd or party that falls due during an event
  // can start on the first frame after it. The test on the state lets the others, such as the
  // dragon's death, go on.
  if (m_gamestate == gamestate_gameplay && Constant::isUsingNewFeature && m_specialEvent != SpecialEvent::none) {
    return;  // a boss or an event holds the sea: no herds, no party, no event-info panel
  }
  StepPlayState(t);

  // Time is stamped only when the panel is shown, so a message arriving after a long quiet spell
  // appears at once.
  if (t - m_lastTimeCheckEventInfo > m_CheckEventInfoDuration && !Constant::m_MessageToUser.empty()) {
    Screens().showEventInfo();
    m_lastTimeCheckEventInfo = t;
  }
}

// Remembers the last fish or boss found and checks it first, so the search by tag runs only once
// that one is gone, inactive or tagged otherwise. engine_ is used untested here; FrameUpdate has
// tested it on the way.
bool GameUpdate::SeaIsEmpty() const {
  if (const engine::GameObject* seen = sea_witness_.get()) {
    if (!seen->destroyMarked() && seen->activeInHierarchy() && (seen->tag() == "Fish" || seen->tag() == "Boss")) {
      return false;
    }
  }
  engine::GameObject* found = engine_->FindWithTag("Fish");
  if (!found) found = engine_->FindWithTag("Boss");
  sea_witness_ = found ? found->ref() : engine::Ref<engine::GameObject>();
  return !found;
}

// Does one step of the play's state machine, with t the engine's clock in seconds. A change of
// state takes effect in the next call, since each call runs a single case.
void GameUpdate::StepPlayState(float t) {
  switch (m_gamestate) {
    case gamestate_gameplay:
      // The first test that holds wins: a special death comes before a due party, and a due party
      // before the herd made every 1.5 s.
      if (m_isSpecialFishDie && Constant::isUsingNewFeature) {
        ChangeState(gamestate_specialFishDie);
      } else if (t - m_lastPartyCreate > 150.0f) {
        ChangeState(gamestate_waitingparty);
      } else if (t - m_lastCreate > 1.5f) {
        MakeHerd(-1, false);
        m_lastCreate = t;
      }
      break;
    case gamestate_party:
      if (m_PartyParam.isFinish) {
        ChangeState(gamestate_waitingendparty);
      } else if (t - m_lastCreate > m_PartyParam.delay) {
        MakeHerd(1, false);
        m_lastCreate = t;
      }
      break;
    case gamestate_waitingparty:
      // This state makes no herds, so the sea empties as the fish swim off or die, and the party
      // starts with a clear screen.
      if (SeaIsEmpty()) {
        Screens().changeScreen(0.5f, 0.5f, engine::Color::White());
        ChangeState(gamestate_effectscreen);
      }
      break;
    case gamestate_waitingendparty:
      if (SeaIsEmpty()) {
        // The 150 s to the next party count from here, when the last wave has gone, and not from
        // when it began.
        m_lastPartyCreate = t;
        ChangeState(gamestate_gameplay);
      }
      break;
    case gamestate_effectscreen:
      if (!Screens().fading()) {
        // Has to precede the change of state: it clears isFinish, which would otherwise still be
        // true from the last wave and end the new one at once.
        InitParty();
        ChangeState(gamestate_party);
      }
      changeMusic();
      break;
    case gamestate_specialFishDie:
      if (SpecialFishDie_typeEvent == 1) UpdateSpecialFishDieEvent_ThanTai();
      break;
    case gamestate_dragonFishDie:
      if (t - m_beginTimeDragonAppear > Constant::TimeDragonAppear) DragonDisappear();
      break;
  }
}

// Ends the play and does not suspend it: the score is submitted, the main menu loaded and the chat
// left.
void GameUpdate::Pause() {
  // The wins still rolling or popping belong in the submission sent as the play ends.
  if (engine_) PendingWins::CreditAll(*engine_);
  Screens().submitCurrentScore(true, 0);
  Screens().loadLevel("MainMenu", 0.0f, 0.0f, engine::Color::Black());
  engine::Ports::Get<ChatPort>().disconnectChat();
}

// Does the same crediting and submission as Pause, but loads no level and leaves the chat
// connection alone.
void GameUpdate::Quit() {
  // Open bets, wins on their way and spins still turning belong in the last submission.
  if (engine_) PendingWins::CreditAll(*engine_);
  Screens().submitCurrentScore(true, 0);
}

// Does nothing until StartPlay has created the herd controller.
void GameUpdate::MakeHerd(std::int32_t party, bool isRandomOnScreen) {
  if (m_herdFishController) m_herdFishController->MakeHerd(party, isRandomOnScreen);
}

// Picks a row of the party table and sets m_PartyParam up for it; the party state then calls
// MakeHerd at the wave's delay until isFinish is set.
void GameUpdate::InitParty() {
  if (!engine_) return;
  ++PlayStats::partyWaves;
  engine::Random& random = engine_->random();
  PartyParam& wave = m_PartyParam;
  wave.currentPartyIndex = random.Range(4, static_cast<int>(Constant::party.size()));
  const std::size_t index = static_cast<std::size_t>(wave.currentPartyIndex);
  // Static, because `row` may refer to it. An index outside the table gives this empty row, and
  // `cell` then reads 0 for the row count and the delay.
  static const std::vector<std::int32_t> kNoRow;
  const std::vector<std::int32_t>& row = index < Constant::party.size() ? Constant::party[index] : kNoRow;
  auto cell = [&row](std::size_t i) { return i < row.size() ? row[i] : 0; };
  const std::int32_t rows = std::max<std::int32_t>(cell(Constant::numRow), 0);
  wave.currentColumn = 0;
  wave.direction = random.Range(0, 2) == 0 ? 1 : -1;
  // The cells from rows + 5 onwards are the ones the wave walks through: with 3 rows it starts at
  // index 8.
  wave.currentIndex = rows + 5;
  wave.isFinish = false;
  // The table holds tenths of a second, so 15 means 1.5 s between two herds of the wave.
  wave.delay = static_cast<float>(cell(Constant::delayTime)) / 10.0f;
  wave.partyType = random.Range(0, 5);
  wave.isSkipFish = true;
  // A single cell of 8 or less clears the flag: 9 and 12 keep it, 9 and 3 do not. A row with no
  // cells past the start keeps it true.
  for (std::size_t i = static_cast<std::size_t>(rows) + 5; i < row.size(); ++i) {
    if (row[i] <= 8) wave.isSkipFish = false;
  }
}

// The setting is stored as an off switch: 1 is silent and any other value plays. The music setting
// is read the same way.
bool GameUpdate::SoundOn() const { return StorageLocal::getInt(StorageLocal::sound) != 1; }

void GameUpdate::PlaySound(SoundManagerCtrl::SoundName name) { PlaySound(name, false); }

void GameUpdate::PlaySound(SoundManagerCtrl::SoundName name, bool) {
  // The manager's playing check always applies here, whatever the caller asked.
  if (m_SoundManagerCtrl && SoundOn()) m_SoundManagerCtrl->PlaySound(name, true);
}

void GameUpdate::StopSound(SoundManagerCtrl::SoundName name) {
  if (m_SoundManagerCtrl && SoundOn()) m_SoundManagerCtrl->StopSound(name);
}

// Like the wrappers after it, does nothing without a sound manager or with sound off, so callers
// need not check either.
void GameUpdate::PlayRandomSoundBossAppear() {
  if (m_SoundManagerCtrl && SoundOn()) m_SoundManagerCtrl->PlayRandomSoundBossAppear();
}
void GameUpdate::PlayRandomTienCaAppear() {
  if (m_SoundManagerCtrl && SoundOn()) m_SoundManagerCtrl->PlayRandomTienCaAppear();
}
void GameUpdate::PlayRandomSoundBossDie() {
  if (m_SoundManagerCtrl && SoundOn()) m_SoundManagerCtrl->PlayRandomSoundBossDie();
}
void GameUpdate::PlayRandomTienCaDie() {
  if (m_SoundManagerCtrl && SoundOn()) m_SoundManagerCtrl->PlayRandomTienCaDie();
}
void GameUpdate::PlaySoundSpin() {
  if (m_SoundManagerCtrl && SoundOn()) m_SoundManagerCtrl->PlaySoundSpin();
}
void GameUpdate::PlaySoundDone() {
  if (m_SoundManagerCtrl && SoundOn()) m_SoundManagerCtrl->PlaySoundDone();
}
void GameUpdate::PlayRandomLixiSound() {
  if (m_SoundManagerCtrl && SoundOn()) m_SoundManagerCtrl->PlayRandomLixiSound();
}

// Goes through all components because one object may carry several audio sources.
void GameUpdate::StopMusicSources() {
  if (!engine_) return;
  for (engine::GameObject* music : engine_->FindGameObjectsWithTag("music")) {
    for (const auto& component : music->components()) {
      if (auto* source = dynamic_cast<engine::AudioSource*>(component.get())) source->Stop();
    }
  }
}

namespace {

void PlayMusic(engine::GameObject* music) {
  if (!music) return;
  if (auto* source = music->GetComponent<engine::AudioSource>()) source->Play();
}

}  // namespace

// The old music is stopped before the setting is read, so a call made with music off leaves
// silence. During full power the call changes nothing.
void GameUpdate::changeMusic() {
  if (!engine_ || isFullPowerMode()) return;
  StopMusicSources();
  if (StorageLocal::getInt(StorageLocal::music) == 1) return;
  std::int32_t n = m_currentMusic;
  // A scripted generator could repeat one value for ever; past the bound the next track is taken.
  for (int attempt = 0; attempt < 64 && n == m_currentMusic; ++attempt) n = engine_->random().Range(1, 5);
  // Steps to the next track and wraps round: 2 gives 3, and 4 gives 1.
  if (n == m_currentMusic) n = m_currentMusic % 4 + 1;
  m_currentMusic = n;
  // Tracks are numbered from 1 in m_currentMusic but from 0 in kTracks.
  PlayMusic(kTracks.Active(*engine_, static_cast<std::size_t>(n - 1)));
}

// Unlike the version without a name, this one also works during full power, as it must to start
// that mode's own track. m_currentMusic is not touched, so the next random choice still avoids the
// last numbered track.
void GameUpdate::changeMusic(const std::string& name) {
  if (!engine_) return;
  StopMusicSources();
  if (StorageLocal::getInt(StorageLocal::music) == 1) return;
  PlayMusic(name == kFullPowerMusic.path() ? kFullPowerMusic.Active(*engine_) : engine_->Find(name));
}

void GameUpdate::StopAllMusic() { StopMusicSources(); }
// The name is ignored; all sources tagged as music stop.
void GameUpdate::stopAllMusic(const std::string&) { StopMusicSources(); }
