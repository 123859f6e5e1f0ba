/*
 * Plays a throw of three dice as a small state machine held in process-wide values. RollDices
 * marks the throw as running and starts the animation; its events come back through
 * OnAnimationEvent, the first drawing the faces and publishing their sum, the second ending the
 * throw. In between, Update tumbles the dice. The popup polls the same values each frame: it
 * counts down from the end time, starts the next throw and settles bets while a sum is published.
 */
#include "minigames/dices_controller.h"

#include <array>

#include "engine/animator.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sprite_renderer.h"
#include "engine/wired_name.h"
#include "minigames/mini_game_popup_controller.h"
#include "play/prefab_manager.h"

DicesController::Statics DicesController::statics_;

namespace {

// The three dice of the play scene's dice bowl.
const engine::WiredName kDice[] = {
    {{"game"}, {"Dices"}, "Dices_1"}, {{"game"}, {"Dices"}, "Dices_2"}, {{"game"}, {"Dices"}, "Dices_3"}};

void ShowDie(const engine::Ref<engine::GameObject>& die, bool shown) {
  if (!die) return;
  if (auto* sprite = die->GetComponent<engine::SpriteRenderer>()) sprite->SetEnabled(shown);
}

}  // namespace

// Assigns into the one existing object, so the header's reference members, which are bound to its
// fields, stay valid.
void DicesController::ResetForTests() { statics_ = Statics{}; }

void DicesController::Start() {
  engine::GameObject& self = gameObject();
  m_Dices = self.ref();
  auto child = [&self](const engine::WiredName& name) {
    engine::GameObject* die = name.Below(self);
    return die ? die->ref() : engine::Ref<engine::GameObject>();
  };
  m_Dices_1 = child(kDice[0]);
  m_Dices_2 = child(kDice[1]);
  m_Dices_3 = child(kDice[2]);
  auto* animator = self.GetComponent<engine::Animator>();
  dice_animator = animator ? animator->ref<engine::Animator>() : engine::Ref<engine::Animator>();
  // The popup settles bets on a sum above 0, so one left by an earlier scene must not survive.
  RollDicesResult = -1;
  // A throw cut short by leaving the play scene never reached its end; the new scene's dice start
  // at rest, or the turn clock would wait for it for ever.
  isFinishRollDices = true;
}

void DicesController::Update() {
  if (isFinishRollDices || RollDicesResult > 0) return;
  constexpr int kFramesPerFace = 5;
  const int step = tumble_++;
  const auto& faces = PrefabManager::Instance().DicesSprite;
  int i = 0;
  for (const auto* die : {&m_Dices_1, &m_Dices_2, &m_Dices_3}) {
    // Counted before the null test, so a missing die leaves the others' speeds alone: 11, 15 and
    // 19 degrees a frame.
    ++i;
    if (!*die) continue;
    (*die)->SetLocalEulerZ(static_cast<float>((step * (7 + 4 * i)) % 360));
    if (step % kFramesPerFace != 0) continue;
    const std::size_t face = static_cast<std::size_t>(step / kFramesPerFace + 2 * i) % faces.size();
    if (auto* sprite = (*die)->GetComponent<engine::SpriteRenderer>()) sprite->sprite = faces[face];
  }
}

void DicesController::RollDices() {
  if (!dice_animator) {
    // The popup calls again each frame while its clock is at zero; the flag keeps that to one
    // warning.
    if (!statics_.reportedNoAnimator) engine::Log::Warning("the dice game has no dice animator; no throw is played");
    statics_.reportedNoAnimator = true;
    return;
  }
  isFinishRollDices = false;
  // The dice are drawn only where the popup can be seen.
  for (const auto* die : {&m_Dices, &m_Dices_1, &m_Dices_2, &m_Dices_3}) ShowDie(*die, MiniGamePopupController::isOpen);
  dice_animator->Play(kRollState);
}

void DicesController::OnAnimationEvent(std::string_view name) {
  if (name == kResultEvent) OnHaveRollDicesResult();
  if (name == kFinishEvent) onFinishRollsDice();
}

void DicesController::OnHaveRollDicesResult() {
  engine::Random& random = engine().random();
  const auto& faces = PrefabManager::Instance().DicesSprite;
  // Faces are drawn as 0 to 5, so the 3 adds one per die: draws 0, 2 and 5 give 10.
  std::int32_t sum = 3;
  for (const auto* die : {&m_Dices_1, &m_Dices_2, &m_Dices_3}) {
    const int face = random.Range(0, 6);
    sum += face;
    // The draw is counted already, so a missing die still leaves the sum within 3 to 18.
    if (!*die) continue;
    if (auto* sprite = (*die)->GetComponent<engine::SpriteRenderer>()) sprite->sprite = faces[static_cast<std::size_t>(face)];
    (*die)->SetLocalEulerZ(static_cast<float>(random.Range(0, 180)));
  }
  RollDicesResult = sum;
}

void DicesController::onFinishRollsDice() {
  lastRollTime = engine().device().Now();
  isFinishRollDices = true;
  // The popup has to read the sum in a frame before this clears it.
  RollDicesResult = -1;
  for (const auto* die : {&m_Dices, &m_Dices_1, &m_Dices_2, &m_Dices_3}) ShowDie(*die, false);
  if (MiniGamePopupController::ObjScript) MiniGamePopupController::ObjScript->ResetBetList();
}
