/*
 * Runs the win counter of a seat: Start files the object under its seat and deactivates it, and
 * runActionEffect queues a win and activates it again. From then on the animation event drives
 * onFinishState, which uses m_loop to roll random numbers, show the score, pay it and move on to
 * the next win. Four parallel lists hold the queue, so they must grow and shrink together.
 * OnDestroy pays what is still queued, so a win counts even when its animation did not finish.
 */
#include "play/gold_controller.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "engine/wired_name.h"
#include "play/score_effect_controller.h"
#include "state/constant.h"
#include "state/storage_local.h"

engine::Ref<engine::GameObject> GoldController::m_goldDownLeft;
engine::Ref<engine::GameObject> GoldController::m_goldDownRight;
engine::Ref<engine::GameObject> GoldController::m_goldTopLeft;
engine::Ref<engine::GameObject> GoldController::m_goldTopRight;

namespace {

// The seats' gold counters of the play scene and what they show.
std::vector<std::string> Golds() { return {"goldDownLeft", "goldDownRight", "goldTopLeft", "goldTopRight"}; }
// Hundreds, tens and units in this order; setNumber indexes the array by place.
const engine::WiredName kDigits[] = {
    {{"game"}, Golds(), "num_0"}, {{"game"}, Golds(), "num_1"}, {{"game"}, Golds(), "num_2"}};
const engine::WiredName kAnchor{{"game"}, Golds(), "SpecialFishPointAnchor"};

// The counters themselves, each of which takes its seat by its name as it starts.
const engine::WiredName kGoldNames[] = {
    {{"game"}, "goldDownLeft"}, {{"game"}, "goldDownRight"}, {{"game"}, "goldTopLeft"}, {{"game"}, "goldTopRight"}};

// Hands out the address of the static, so Start can write through it and GoldObject can read it.
// The seat order must match kGoldNames, which Start walks with the same index.
engine::Ref<engine::GameObject>* Slot(std::int32_t shooter) {
  switch (shooter) {
    case 0: return &GoldController::m_goldDownLeft;
    case 1: return &GoldController::m_goldDownRight;
    case 2: return &GoldController::m_goldTopLeft;
    case 3: return &GoldController::m_goldTopRight;
    default: return nullptr;
  }
}

// The product is built in 64 bits and clamped, so a large win saturates instead of wrapping. With
// a gun factor of 3, score 20 and time 2 give 120; a gun type outside the table pays 0.
std::int32_t Pay(std::int32_t score, std::int32_t gunType, std::int32_t time) {
  if (gunType < 0 || gunType >= Constant::totalGunType) return 0;
  const std::int64_t pay =
      static_cast<std::int64_t>(score) * Constant::timeScore[static_cast<std::size_t>(gunType)] * time;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(pay, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void ShowDigitSprite(engine::GameObject& gold, const engine::WiredName& child, std::int32_t digit) {
  engine::GameObject* slot = child.Below(gold);
  auto* renderer = slot ? slot->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!renderer) return;
  const std::string path = "num/num_" + std::to_string(digit);
  renderer->sprite = gold.scene().engine().resources().HasSprite(path) ? path : std::string();
}

}  // namespace

engine::Ref<engine::GameObject> GoldController::GoldObject(std::int32_t shooter) {
  engine::Ref<engine::GameObject>* slot = Slot(shooter);
  return slot ? *slot : engine::Ref<engine::GameObject>();
}

// A caller cannot tell a missing anchor from one that stands at the origin.
engine::Vector3 GoldController::GetSpecialFishAnchor(std::int32_t shooter) {
  engine::Ref<engine::GameObject> gold = GoldObject(shooter);
  if (!gold) return {};
  engine::GameObject* anchor = kAnchor.Below(*gold);
  return anchor ? anchor->position() : engine::Vector3();
}

void GoldController::runActionEffect(std::int32_t shooter, std::int32_t score, std::int32_t gunType,
                                     std::int32_t _time) {
  engine::Ref<engine::GameObject> gold = GoldObject(shooter);
  if (!gold) return;
  auto* control = gold->GetComponent<GoldController>();
  if (!control) return;
  // Queued before the activation, so the counter does not start on an empty queue.
  SetGoldEffectInfo(*control, score, shooter, gunType, _time);
  gold->SetActive(true);
}

void GoldController::SetGoldEffectInfo(GoldController& _control, std::int32_t _targetScore, std::int32_t _shooter,
                                       std::int32_t _gunType, std::int32_t _time) {
  _control.m_targetScore.push_back(_targetScore);
  _control.m_shooter.push_back(_shooter);
  _control.m_gunType.push_back(_gunType);
  _control.m_time_Score.push_back(_time);
}

void GoldController::Start() {
  const std::string& name = gameObject().name();
  for (std::int32_t seat = 0; seat < 4; ++seat) {
    if (name != kGoldNames[seat].path()) continue;
    *Slot(seat) = gameObject().ref();
    gameObject().SetActive(false);
    return;
  }
}

void GoldController::OnEnable() { m_loop = 0; }

void GoldController::setNumber(std::int32_t value) {
  // Keeps each place to one digit; unclamped, 1200 would ask for the sprite of digit 12. For 257
  // the three calls show 2, 5 and 7.
  const std::int32_t v = std::clamp<std::int32_t>(value, 0, 999);
  ShowDigitSprite(gameObject(), kDigits[0], v / 100);
  ShowDigitSprite(gameObject(), kDigits[1], (v - v / 100 * 100) / 10);
  ShowDigitSprite(gameObject(), kDigits[2], v % 10);
}

void GoldController::setAllEnabledProp(bool _isEnabled) {
  if (auto* own = gameObject().GetComponent<engine::SpriteRenderer>()) own->SetEnabled(_isEnabled);
  const auto& children = gameObject().children();
  // Picks the children by position, while setNumber finds them by name, so reordering the children
  // changes which renderers are switched.
  for (std::size_t i = 0; i < children.size() && i < 3; ++i) {
    if (auto* r = children[i]->GetComponent<engine::SpriteRenderer>()) r->SetEnabled(_isEnabled);
  }
}

void GoldController::RemoveFirstGoldEffect() {
  for (auto* list : {&m_targetScore, &m_shooter, &m_gunType, &m_time_Score}) {
    if (!list->empty()) list->erase(list->begin());
  }
}

// One win takes eleven events: steps 0 to 7 show random values, 8 and 9 the queued score, and 10
// pays. With another win waiting, step 11 spends one more event on going back to 0.
void GoldController::onFinishState() {
  const bool queued = !m_targetScore.empty() && !m_shooter.empty() && !m_gunType.empty() && !m_time_Score.empty();
  if (m_loop >= 0 && m_loop <= 7) {
    if (m_loop == 0) {
      if (StorageLocal::getInt(StorageLocal::sound) != 1) {
        if (auto* audio = gameObject().GetComponent<engine::AudioSource>()) audio->Play();
      }
      setAllEnabledProp(true);
    }
    // Integer division drops the units: a draw of 257 shows 250.
    setNumber(engine().random().Range(100, 300) / 10 * 10);
    ++m_loop;
  } else if (m_loop == 8 || m_loop == 9) {
    if (queued) setNumber(m_targetScore.front());
    ++m_loop;
  } else if (m_loop == 10) {
    setAllEnabledProp(false);
    if (queued) {
      // The effect and the credit share this one amount, and the entry is removed only after its
      // shooter has been read.
      const std::int32_t pay = Pay(m_targetScore.front(), m_gunType.front(), m_time_Score.front());
      ScoreEffectController::Show(engine(), gameObject().position(), pay);
      Constant::ChangeScoreByShooter(m_shooter.front(), pay, Constant::FishDied);
      RemoveFirstGoldEffect();
    }
    if (!m_targetScore.empty()) {
      m_loop = 11;
    } else {
      gameObject().SetActive(false);
      // OnEnable sets the step to 0 at the next activation, so this value does not carry over.
      m_loop = 1;
    }
  } else if (m_loop > 10) {
    m_loop = 0;
    setAllEnabledProp(false);
  }
}

void GoldController::OnAnimationEvent(std::string_view name) {
  if (name == "onFinishState") onFinishState();
}

void GoldController::OnDestroy() {
  // Queued wins that the counter never reached (the scene went) are still the seats'.
  while (!m_targetScore.empty() && !m_shooter.empty() && !m_gunType.empty() && !m_time_Score.empty()) {
    // Credits without a score effect; each pass shortens all four lists by one, so the loop ends.
    const std::int32_t pay = Pay(m_targetScore.front(), m_gunType.front(), m_time_Score.front());
    if (pay != 0) Constant::ChangeScoreByShooter(m_shooter.front(), pay, Constant::FishDied);
    RemoveFirstGoldEffect();
  }
}
