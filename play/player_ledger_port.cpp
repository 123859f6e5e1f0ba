/*
 * Forwards each ledger call to the static state and methods of PlayerController and holds nothing
 * itself, so one instance can serve across scene loads. Range checks, such as storing a negative
 * balance as 0, happen in the controller.
 */
#include "play/player_ledger_port.h"

#include "play/player_controller.h"

std::int32_t PlayerLedgerPort::getPlayerScore() { return PlayerController::getPlayerScore(); }
void PlayerLedgerPort::setPlayerScore(std::int32_t score) { PlayerController::setPlayerScore(score); }
std::int32_t PlayerLedgerPort::posShooter() { return PlayerController::m_posShooter; }
std::int32_t PlayerLedgerPort::typeGun() { return PlayerController::typeGun; }
void PlayerLedgerPort::fireWorksAppear() { PlayerController::FireWorksAppear(); }
void PlayerLedgerPort::setLevel(std::int32_t level) { PlayerController::SetLevel(level); }
void PlayerLedgerPort::setProgressBar(std::int32_t percent) { PlayerController::SetProgressBar(percent); }
