/*
 * Forwards the seat ledger's calls to the live interface controller: level-ups and score
 * submissions are dropped while there is none, whereas seat scores go through a static call that
 * needs no instance.
 */
#include "screens/gui_ledger_port.h"

#include "screens/gui_controller.h"

bool GuiLedgerPort::hasGui() { return static_cast<bool>(GuiController::me); }

void GuiLedgerPort::onTrackingLevelUp(std::int32_t bonus, std::int32_t level) {
  if (GuiController::me) GuiController::me->onTrackingLevelUp(bonus, level);
}

void GuiLedgerPort::submitCurrentScore(bool force, std::int32_t added) {
  if (GuiController::me) GuiController::me->submitCurrentScore(force, added);
}

void GuiLedgerPort::scoreUpdateOnGui(std::int32_t seat, std::int32_t score) { GuiController::ScoreUpdateOnGui(seat, score); }
