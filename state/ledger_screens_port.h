#pragma once

#include <cstdint>

// How the seat ledger reaches the interface: the seat labels, the level-up report and the score
// submission of the live interface controller. Installed by the screens' GuiLedgerPort; the defaults
// report no live controller and do nothing.
class LedgerScreensPort {
 public:
  static constexpr const char* kPortName = "LedgerScreensPort";
  virtual ~LedgerScreensPort() = default;

  virtual bool hasGui() { return false; }  // a live interface controller exists
  virtual void onTrackingLevelUp(std::int32_t /*bonus*/, std::int32_t /*level*/) {}
  virtual void submitCurrentScore(bool /*force*/, std::int32_t /*added*/) {}
  virtual void scoreUpdateOnGui(std::int32_t /*seat*/, std::int32_t /*score*/) {}  // a seat's label
};
