#include "play/player_controller.h"

#include <algorithm>

#include "state/constant.h"

std::int32_t PlayerController::m_posShooter = 0;
std::int32_t PlayerController::typeGun = 0;
std::int32_t PlayerController::player_score_ = 0;
std::int32_t PlayerController::player_spin_ = 0;

std::int32_t PlayerController::getPlayerScore() { return player_score_; }
void PlayerController::setPlayerScore(std::int32_t score) { player_score_ = std::max<std::int32_t>(0, score); }
std::int32_t PlayerController::getPlayerSpin() { return player_spin_; }
void PlayerController::setPlayerSpin(std::int32_t spin) { setPlayerSpin(spin, true); }
void PlayerController::setPlayerSpin(std::int32_t spin, bool report) {
  player_spin_ = std::max<std::int32_t>(0, spin);
}

void PlayerController::InstallLedgerHooks() {
  Constant::hooks.getPlayerScore = &PlayerController::getPlayerScore;
  Constant::hooks.setPlayerScore = [](std::int32_t s) { PlayerController::setPlayerScore(s); };
  Constant::hooks.posShooter = [] { return PlayerController::m_posShooter; };
  Constant::hooks.typeGun = [] { return PlayerController::typeGun; };
}

void PlayerController::ResetForTests() {
  m_posShooter = 0;
  typeGun = 0;
  player_score_ = 0;
  player_spin_ = 0;
}
