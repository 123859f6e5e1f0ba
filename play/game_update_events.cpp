// The play state's special events: the wealth god and the dragon, and how an event hands the slot
// back to a boss still on screen.
#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ports.h"
#include "engine/sprite_renderer.h"
#include "engine/wired_name.h"
#include "play/background_controller.h"
#include "play/fairy_char_than_tai_ctrl.h"
#include "play/fish_controller.h"
#include "play/game_update.h"
#include "play/gold_controller.h"
#include "play/play_screens_port.h"
#include "play/level_controllder.h"
#include "play/play_stats.h"
#include "play/prefab_manager.h"
#include "play/rolling_score.h"
#include "play/score_effect_controller.h"
#include "state/constant.h"

namespace {

const engine::WiredName kDragonScore{{"game"}, "dragonScore"};
const engine::WiredName kDragonDigits[] = {
    {{"game"}, {"dragonScore"}, "tram"}, {{"game"}, {"dragonScore"}, "chuc"}, {{"game"}, {"dragonScore"}, "donvi"}};
const engine::WiredName kTouchHint{{"game"}, "icon-touch"};

constexpr float kKillPhaseSeconds = 10.0f;
constexpr float kKillInterval = 0.15f;
constexpr std::int32_t kDragonStart = 5;
constexpr std::int32_t kDragonTap = 5;
// Compared with a strict "greater than", so a capped counter that climbs from 5 in steps of 5
// still takes the tap at 345 and stops at 350.
constexpr std::int32_t kDragonLastUserTap = 349;

// A missing piece is reported once per process, not once per frame.
void WarnOnce(const char* line) {
  static std::set<std::string> said;
  // insert() reports true only for a text not yet in the set, so a repeated line is dropped; two
  // different texts are each logged once.
  if (said.insert(line).second) engine::Log::Warning(line);
}

void ShowSprite(engine::GameObject* object, bool shown) {
  if (!object) return;
  // Switches the renderer alone and leaves the object's own active state as it is; an object
  // without a sprite renderer is skipped.
  if (auto* sprite = object->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(shown);
}

}  // namespace

void GameUpdate::CreateThanTai(engine::Engine& engine) {
  // The old character goes first and both handles are emptied before the template is looked up, so
  // a failed creation leaves no handle to an earlier character and ChangeToSpecialFishDie refuses
  // to start.
  if (thantai) engine.Destroy(*thantai);
  thantai.reset();
  thantaiCtrl.reset();
  const std::string& path = PrefabManager::Instance().thantai;
  engine::GameObject* character = path.empty() ? nullptr : engine.Instantiate(path);
  if (!character) {
    engine::Log::Warning("the wealth-god character's template is missing: no wealth-god event can start");
    return;
  }
  thantai = character->ref();
  if (auto* ctrl = character->GetComponent<FairyChar_ThanTaiCtrl>()) {
    thantaiCtrl = ctrl->ref<FairyChar_ThanTaiCtrl>();
    ctrl->Init();
  }
}

void GameUpdate::ChangeScreen(float fadeOut, float fadeIn) {
  engine::Ports::Get<PlayScreensPort>().changeScreen(fadeOut, fadeIn, engine::Color::White());
}

void GameUpdate::TurnOffScreen(float fadeOut, float fadeIn, const std::string& background) {
  engine::Ports::Get<PlayScreensPort>().turnOffScreen(fadeOut, fadeIn, engine::Color::White(), background);
}

GameUpdate::SpecialEvent GameUpdate::BossEvent() const {
  // With both bosses present the frozen mermaid wins the slot.
  if (frozenMermaid) return SpecialEvent::frozen_mermaid;
  if (chronoFish) return SpecialEvent::chronofish;
  return SpecialEvent::none;
}

void GameUpdate::EndEvent(SpecialEvent ending) {
  // With the mermaid still there, ending dragon while the slot holds dragon gives frozen_mermaid;
  // if the slot already holds chronofish, ending dragon changes nothing.
  if (m_specialEvent == ending) m_specialEvent = BossEvent();
}

void GameUpdate::ChangeToSpecialFishDie(std::int32_t typeGun, std::int32_t bonusTime, std::int32_t shooter,
                                        std::int32_t fishType) {
  // Tested before any field changes: the kill phase advances only through the character, so
  // entering gamestate_specialFishDie without one would leave nothing here to end it.
  if (!thantaiCtrl) {
    WarnOnce("a wealth-god event was granted with no character on the sea");
    return;
  }
  ++PlayStats::eventsThanTai;
  m_isSpecialFishDie = true;
  SpecialFishDie_typeEvent = fishType;
  SpecialFishDie_typeGun = typeGun;
  SpecialFishDie_bonusTime = bonusTime;
  SpecialFishDie_shooter = shooter;
  SpecialFishDie_count = 0;
  SpecialFishDie_totalScore = 0;
  // Read later as the clock time of the last kill, not as a length of time; the first kill
  // replaces it with the current time.
  SpecialFishDie_delay = 0.5f;
  thantaiCtrl->FairyCharAppear();
  TurnOffScreen(0.5f, 0.5f, "GuiGPMoney");
  ChangeState(gamestate_specialFishDie);
  StopMusicSources();
  // The user's sound switch holds for this sound as for every other.
  PlaySound(SoundManagerCtrl::thantai);
}

void GameUpdate::PlusScoreSpecialFishDie(std::int32_t score) {
  // Added in 64 bits and then clamped, so 2147483600 + 100 stays at 2147483647 instead of wrapping
  // to a negative total.
  const std::int64_t sum = std::int64_t{SpecialFishDie_totalScore} + score;
  SpecialFishDie_totalScore = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void GameUpdate::UpdateSpecialFishDieEvent_ThanTai() {
  // Until the character reaches its coin state neither a kill nor the time limit is evaluated
  // here.
  if (!engine_ || !thantaiCtrl || thantaiCtrl->GetState() != FairyChar_ThanTaiCtrl::FairyChar_ShowCoin) return;
  const float now = engine_->time().time();
  if (now - fairyCharBeginActionTime > kKillPhaseSeconds) {
    EndKillPhase();
    return;
  }
  // Limits the phase to one kill per interval: after a kill at 12.00 s a frame at 12.10 s returns
  // here and one at 12.20 s goes on. The check for remaining fish below is skipped on the waiting
  // frames too.
  if (!(now - SpecialFishDie_delay > kKillInterval)) return;

  // The kill may remove entries of the list; the walk stops at the first kill.
  for (std::size_t i = 0; i < m_fishArray.size(); ++i) {
    FishController* fish = m_fishArray[i].get();
    if (!fish || !fish->IsAlive() || FishController::isBoss(fish->body.type) || fish->IsOutOfScreen()) continue;
    fish->SetFishDie(SpecialFishDie_typeGun, 1, SpecialFishDie_shooter, 1);
    SpecialFishDie_delay = now;
    break;
  }

  // Looser than the test for a kill: a non-boss fish that is off screen or no longer alive but
  // still listed counts as left, so the phase goes on until it leaves the list or the time limit
  // passes.
  const bool any_left = std::any_of(m_fishArray.begin(), m_fishArray.end(), [](const engine::Ref<FishController>& f) {
    return f && !FishController::isBoss(f->body.type);
  });
  if (!any_left) EndKillPhase();
}

// Reached from the time limit and from the empty sea alike. The total is not cleared here; the
// next start of the event does that.
void GameUpdate::EndKillPhase() {
  m_isSpecialFishDie = false;
  if (thantaiCtrl) thantaiCtrl->FairyCharDisappear();
  changeMusic();
  ChangeState(gamestate_gameplay);
  if (engine_) {
    ScoreEffectController::Show(*engine_, GoldController::GetSpecialFishAnchor(SpecialFishDie_shooter),
                                SpecialFishDie_totalScore);
  }
}

void GameUpdate::ShowDragonCounter(engine::Engine& engine) {
  engine::GameObject* display = kDragonScore.Active(engine);
  if (LevelControllder* digits = LevelControllder::Of(display)) {
    digits->m_num = m_dragonClick;
    digits->isShowScore = true;
    digits->UpdateSprite();
  }
}

bool GameUpdate::DragonTap(engine::Engine& engine, bool capped) {
  if (capped && m_dragonClick > kDragonLastUserTap) return false;
  // The room is checked before adding, because signed overflow is undefined; too close to the
  // maximum the counter keeps its value.
  if (m_dragonClick <= std::numeric_limits<std::int32_t>::max() - kDragonTap) m_dragonClick += kDragonTap;
  ShowDragonCounter(engine);
  return true;
}

void GameUpdate::DragonAppear() {
  ++PlayStats::eventsDragon;
  m_specialEvent = SpecialEvent::dragon;
  isPauseGameForDragon = true;
  m_beginTimeDragonAppear = engine_ ? engine_->time().time() : 0.0f;
  m_dragonClick = kDragonStart;
  ChangeState(gamestate_dragonFishDie);
  if (!engine_) return;

  // Keeps its default value when the seat has no gold object, and the touch hint is then placed
  // there.
  engine::Vector3 anchor;
  if (engine::Ref<engine::GameObject> gold = GoldController::GoldObject(m_shooterKillDragon)) anchor = gold->position();
  engine::GameObject* display = kDragonScore.Active(*engine_);
  if (display) {
    for (const engine::WiredName& digit : kDragonDigits) ShowSprite(digit.Below(*display), true);
  }
  ShowDragonCounter(*engine_);
  ShowSprite(display, true);
  if (engine::GameObject* touch = kTouchHint.Active(*engine_)) {
    touch->SetPosition(anchor);
    ShowSprite(touch, true);
  }
}

void GameUpdate::DragonDisappear() {
  if (!engine_) return;
  engine::GameObject* display = kDragonScore.Active(*engine_);
  // The score must start before the counter goes back to 5 further down, since it takes
  // m_dragonClick as it stands at the end of the event.
  RollingScore::Show(*engine_, display ? display->position() : engine::Vector3(), m_dragonClick, m_timeBunus,
                     m_shooterKillDragon, m_typeGunKillDragon, m_dragonClick, m_dragonClick);
  isPauseGameForDragon = false;
  // Goes through EndEvent instead of clearing the slot, so a boss still on screen gets its event
  // back.
  EndEvent(SpecialEvent::dragon);
  ChangeState(gamestate_gameplay);
  m_dragonClick = kDragonStart;
  if (display) {
    for (const engine::WiredName& digit : kDragonDigits) ShowSprite(digit.Below(*display), false);
  }
  ShowSprite(display, false);
  ShowSprite(kTouchHint.Active(*engine_), false);
  BackgroundController::StopLoopingShake();
}

bool GameUpdate::IsPauseGameForThantaiAppear() const {
  const FairyChar_ThanTaiCtrl* character = thantaiCtrl.get();
  return character && character->GetState() != FairyChar_ThanTaiCtrl::FairyChar_Idle;
}

// The coroutine keeps its own copy of waitTime while suspended and changes no play state when it
// resumes.
engine::Routine GameUpdate::WaitAndBackToNormal(float waitTime) { co_await engine::WaitForSeconds{waitTime}; }
