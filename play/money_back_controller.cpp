/*
 * Carries an effect object to the user's seat score label in fixed steps, one per frame. Init has
 * to come before StartRun, as it sets the target and the parking place; ReturnMoney then moves the
 * object only in state run, and parks it on arrival.
 */
#include "play/money_back_controller.h"

#include "engine/engine.h"
#include "engine/move_towards.h"
#include "play/player_controller.h"
#include "play/seat_block.h"
#include "state/util.h"

void moneyBackController::Init() {
  moveSpeed = 0.2f;
  state = idle;
  const engine::Vector2 s = Util::WorldSize;
  outOfScreenPos = engine::Vector3(s.x + 1.0f, s.y + 1.0f, 0.0f);
  gameObject().SetPosition(outOfScreenPos);
  if (engine::GameObject* block = SeatBlock::Of(PlayerController::m_posShooter).Active(engine())) {
    if (engine::GameObject* label = SeatBlock::kScoreLabel.Below(*block)) endPos = label->position();
  }
}

void moneyBackController::StartRun(engine::Vector3 fromPos) {
  gameObject().SetPosition(fromPos);
  state = run;
}

void moneyBackController::Reset() { gameObject().SetPosition(outOfScreenPos); }

bool moneyBackController::IsOutOfScreen() const { return gameObject().position().x > Util::WorldSize.x; }

void moneyBackController::ReturnMoney() {
  const engine::Vector3 p = gameObject().position();
  // Tested before the state, so a parked effect turns done on its next step even from idle: its x
  // is WorldSize.x + 1, beyond the limit.
  if (engine::ApproximatelyEqual(p, endPos) || IsOutOfScreen()) {
    gameObject().SetPosition(outOfScreenPos);
    state = done;
  } else if (state == run) {
    gameObject().SetPosition(engine::MoveTowards(p, endPos, moveSpeed));
  }
}
