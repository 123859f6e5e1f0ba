#include "play/game_update.h"

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "play/player_controller.h"
#include "state/constant.h"
#include "state/util.h"

GameUpdate::Hooks GameUpdate::hooks;

std::int32_t GameUpdate::m_currentMusic = 1;
std::int64_t GameUpdate::m_lastTimeCheckConnect = 0;
bool GameUpdate::m_NetworkConnection = true;
std::int64_t GameUpdate::m_lasTimeSubmit = 0;
float GameUpdate::m_lastTimeCheckEventInfo = 0.0f;
float GameUpdate::m_CheckEventInfoDuration = 600.0f;

namespace {

std::unique_ptr<GameUpdate>& InstanceSlot() {
  static std::unique_ptr<GameUpdate> instance = std::make_unique<GameUpdate>();
  return instance;
}

// Characters, not bytes: a Vietnamese server message counts each letter once.
std::size_t Utf8Length(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

GameUpdate::GameUpdate() = default;

GameUpdate& GameUpdate::Instance() { return *InstanceSlot(); }

void GameUpdate::ResetForTests() {
  InstanceSlot() = std::make_unique<GameUpdate>();
  m_currentMusic = 1;
  m_lastTimeCheckConnect = 0;
  m_NetworkConnection = true;
  m_lasTimeSubmit = 0;
  m_lastTimeCheckEventInfo = 0.0f;
  m_CheckEventInfoDuration = 600.0f;
}

void GameUpdate::Start() { Instance().StartPlay(engine()); }
void GameUpdate::Update() { Instance().FrameUpdate(); }
void GameUpdate::OnApplicationPause(bool paused) {
  if (paused) Instance().Pause();
}

bool GameUpdate::isFullPowerMode() const {
  for (bool on : m_isFullPowerMode) {
    if (on) return true;
  }
  return false;
}

void GameUpdate::ChangeFullPowerModeForShooter(std::int32_t seat, bool value) {
  if (seat >= 0 && seat < 4) m_isFullPowerMode[static_cast<std::size_t>(seat)] = value;
}

void GameUpdate::MakeUpDownCannonInvisible(std::int32_t userPos) {
  if (!engine_) return;
  static constexpr struct {
    const char* name;
    std::int32_t seat;
  } kSeats[] = {{"TopLeft", Constant::TopLeft},
                {"TopRight", Constant::TopRight},
                {"DownLeft", Constant::DownLeft},
                {"DownRight", Constant::DownRight}};
  for (const auto& seat : kSeats) {
    if (seat.seat == userPos) continue;
    engine::GameObject* block = engine_->Find(seat.name);
    if (!block) continue;
    for (const char* button : {"gunBar/btnCannonUp", "gunBar/btnCannonDown"}) {
      if (engine::GameObject* b = block->Find(button)) b->SetActive(false);
    }
  }
}

std::int32_t GameUpdate::MessageCurrent() const { return hooks.messageCurrent ? hooks.messageCurrent() : 0; }

void GameUpdate::StartPlay(engine::Engine& engine) {
  engine_ = &engine;
  const float now = engine.time().time();

  Util::InitVariables();
  m_isFirstInRoom = (engine.random().Range(0, 1000) & 3) == 0;
  playGunPosition = m_isFirstInRoom ? 0 : engine.random().Range(0, 100) % 2;
  MakeUpDownCannonInvisible(playGunPosition);
  if (hooks.scoreUpdateOnGui) hooks.scoreUpdateOnGui(PlayerController::m_posShooter, PlayerController::getPlayerScore());

  m_lastCreate = engine.time().deltaTime();
  m_lastPartyCreate = now;
  m_specialEvent = SpecialEvent::none;
  m_lastTimeCheckEventInfo = now;

  m_gamestate = gamestate_gameplay;
  m_fishArray.clear();
  m_fishArray.reserve(30);
  if (hooks.changeMusic) hooks.changeMusic();
  if (!m_isFirstInRoom && hooks.makeHerd) {
    for (int i = 0; i < 3; ++i) hooks.makeHerd(-1, true);
  }
  if (hooks.setMessageCurrent) hooks.setMessageCurrent(0);

  if (Constant::isUsingNewFeature) {
    if (hooks.createThanTai) hooks.createThanTai();
    m_isSpecialFishDie = false;
    m_isFullPowerMode.fill(false);
  }
  isPauseGameForDragon = false;
  if (hooks.stopLoopingShake) hooks.stopLoopingShake();

  if (Utf8Length(Constant::m_MessageToUser) > 5) {
    if (hooks.showMessage) hooks.showMessage(0, false, Constant::m_MessageToUser, true);
    Constant::m_MessageToUser.clear();
  }

  Constant::m_ScoreSpent = 0;
  Constant::m_ScoreGot = 0;
  Constant::m_Bullet = 0;
  Constant::m_ForceDied = 0;
  Constant::m_ForceAlive = 0;
  Constant::m_ScoreGotFish = 0;
  Constant::m_MicroLastCheckScoreMin = 0;
  Constant::m_MicroLastCheckScoreMax = 0;
  Constant::isLockSubmitScore = false;

  if (hooks.findSoundManager) hooks.findSoundManager();

  // Buttons by user type: what a guest may not use, or what only a guest needs, goes out of sight.
  const engine::Vector3 out_of_sight(-500.0f, -500.0f, 0.0f);
  if (Constant::m_UserType == "demo") {
    for (const char* name : {"btnIGM", "ButtonPlus", "btnLuckyWheel", "ButtonShowMenu"}) {
      if (engine::GameObject* o = engine.Find(name)) o->SetPosition(out_of_sight);
    }
  } else if (engine::GameObject* o = engine.Find("btnHomeForDemo")) {
    o->SetPosition(out_of_sight);
  }

  engine::Log::Info("start gameupdate");

  if (hooks.connectChat) {
    std::string name = Constant::m_UserName;
    if (Constant::GetCurrentLevel() >= 100) name += " (uy tín)";
    hooks.connectChat(name);
  }
  engine.device().SetKeepScreenOn(true);
  if (hooks.createMoneyBack) hooks.createMoneyBack();
}

void GameUpdate::FrameUpdate() {
  if (!engine_) return;
  engine::Input& input = engine_->input();
  if (input.GetKeyDown(engine::Key::Escape)) {
    if (MessageCurrent() == 0 && hooks.showMessage) {
      hooks.showMessage(m_MessageReturnToMM, false, kReturnToMenuText, true);
    }
  } else if (input.GetKeyDown(engine::Key::End)) {
    if (MessageCurrent() == 0 && hooks.submitCurrentScore) hooks.submitCurrentScore(true, 0);
  }

  if (hooks.checkNetwork) hooks.checkNetwork(false);
  if (!m_NetworkConnection) return;

  const float t = engine_->time().time();
  if (m_gamestate == gamestate_gameplay && Constant::isUsingNewFeature && m_specialEvent != SpecialEvent::none) {
    return;  // a boss or an event holds the sea: no herds, no party, no event-info panel
  }
  StepPlayState(t);

  if (t - m_lastTimeCheckEventInfo > m_CheckEventInfoDuration && !Constant::m_MessageToUser.empty()) {
    if (hooks.showEventInfo) hooks.showEventInfo();
    m_lastTimeCheckEventInfo = t;
  }
}

bool GameUpdate::SeaIsEmpty() const {
  return !engine_->FindWithTag("Fish") && !engine_->FindWithTag("Boss");
}

void GameUpdate::StepPlayState(float t) {
  switch (m_gamestate) {
    case gamestate_gameplay:
      if (m_isSpecialFishDie && Constant::isUsingNewFeature) {
        ChangeState(gamestate_specialFishDie);
      } else if (t - m_lastPartyCreate > 150.0f) {
        ChangeState(gamestate_waitingparty);
      } else if (t - m_lastCreate > 1.5f) {
        if (hooks.makeHerd) hooks.makeHerd(-1, false);
        m_lastCreate = t;
      }
      break;
    case gamestate_party:
      if (m_PartyParam.isFinish) {
        ChangeState(gamestate_waitingendparty);
      } else if (t - m_lastCreate > m_PartyParam.delay) {
        if (hooks.makeHerd) hooks.makeHerd(1, false);
        m_lastCreate = t;
      }
      break;
    case gamestate_waitingparty:
      if (SeaIsEmpty()) {
        if (hooks.changeScreen) hooks.changeScreen(0.5f, 0.5f, engine::Color::White());
        ChangeState(gamestate_effectscreen);
      }
      break;
    case gamestate_waitingendparty:
      if (SeaIsEmpty()) {
        m_lastPartyCreate = t;
        ChangeState(gamestate_gameplay);
      }
      break;
    case gamestate_effectscreen:
      if (!(hooks.fading && hooks.fading())) {
        if (hooks.initParty) hooks.initParty();
        ChangeState(gamestate_party);
      }
      if (hooks.changeMusic) hooks.changeMusic();
      break;
    case gamestate_specialFishDie:
      if (SpecialFishDie_typeEvent == 1 && hooks.updateSpecialFishDieEventThanTai) {
        hooks.updateSpecialFishDieEventThanTai();
      }
      break;
    case gamestate_dragonFishDie:
      if (t - m_beginTimeDragonAppear > Constant::TimeDragonAppear && hooks.dragonDisappear) hooks.dragonDisappear();
      break;
  }
}

void GameUpdate::Pause() {
  if (hooks.submitCurrentScore) hooks.submitCurrentScore(true, 0);
  if (hooks.loadLevel) hooks.loadLevel("MainMenu", 0.0f, 0.0f, engine::Color::Black());
  if (hooks.disconnectChat) hooks.disconnectChat();
}
