/*
 * Moves an object from one point to another, then pays its random value to a shooter and removes
 * it. Init comes before Run, as it sets both ends, the shooter and the value. Each Run takes one
 * step, or pays if the end is already reached.
 */
#include "minigames/lucky_money_controller.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/move_towards.h"
#include "engine/random.h"
#include "engine/text_mesh.h"
#include "play/score_effect_controller.h"
#include "state/constant.h"

namespace {

bool NearlyEqual(engine::Vector3 a, engine::Vector3 b) { return (a - b).Length() < 0.00001f; }

}  // namespace

void LuckyMoneyController::Init(engine::Vector3 begin, engine::Vector3 end, std::int32_t shooter) {
  _beginPos = begin;
  _endPos = end;
  gameObject().SetPosition(begin);
  _shooter = shooter;
  _moveSpeed = 0.1f;
  InitLuckyValue();
}

// One draw from 1 to 100 picks the group: with percentages of 70 low and 20 mid, 1 to 70 is low,
// 71 to 90 mid and 91 to 100 high. A second draw picks the value within it.
std::int32_t LuckyMoneyController::RandomWithRate(engine::Random& random) {
  const int r = random.Range(1, 101);
  if (r <= _lowValuePercentage) return _lowValues[static_cast<std::size_t>(random.Range(0, 3))];
  if (r > _lowValuePercentage + _midValuePercentage) {
    return _highValues[static_cast<std::size_t>(random.Range(0, static_cast<int>(_highValues.size())))];
  }
  return _midValues[static_cast<std::size_t>(random.Range(0, static_cast<int>(_midValues.size())))];
}

void LuckyMoneyController::InitLuckyValue() {
  _luckyValue = RandomWithRate(engine().random());
  if (!value) return;
  if (auto* text = value->GetComponent<engine::TextMesh>()) {
    text->sortingOrder = _sortingOrder;
    text->anchor = engine::TextMesh::Anchor::Center;
    text->text = std::to_string(_luckyValue);
  }
}

void LuckyMoneyController::Run() {
  if (paid_) return;
  engine::GameObject& self = gameObject();
  // Tested before the step, so the call that lands only moves and the next one pays.
  if (NearlyEqual(self.position(), _endPos)) {
    Pay();
    if (ScoreEffectController* popup = ScoreEffectController::Show(engine(), self.position(), _luckyValue)) {
      popup->gameObject().SetPosition(_endPos);
    }
    DestroyMe();
    return;
  }
  self.SetPosition(engine::MoveTowards(self.position(), _endPos, _moveSpeed));
}

void LuckyMoneyController::Pay() {
  if (paid_) return;
  // Set before the score changes, so a repeated call cannot pay twice.
  paid_ = true;
  Constant::ChangeScoreByShooter(_shooter, _luckyValue, Constant::FishDied, kOtherKind);
}

void LuckyMoneyController::DestroyMe() {
  if (!gameObject().destroyMarked()) engine().Destroy(gameObject());
}
