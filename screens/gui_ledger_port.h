#pragma once

#include "state/ledger_screens_port.h"

// The seat ledger's way to the interface: the live interface controller (GuiController::me) and
// the seat labels of its scene.
class GuiLedgerPort : public LedgerScreensPort {
 public:
  bool hasGui() override;
  void onTrackingLevelUp(std::int32_t bonus, std::int32_t level) override;
  void submitCurrentScore(bool force, std::int32_t added) override;
  void scoreUpdateOnGui(std::int32_t seat, std::int32_t score) override;
};
