#pragma once

#include "state/ledger_port.h"

// The seat ledger's way to the play: the user's stored balance, seat and gun type are the cannon's
// statics (PlayerController), and the level displays are the cannon's.
class PlayerLedgerPort : public LedgerPort {
 public:
  std::int32_t getPlayerScore() override;
  void setPlayerScore(std::int32_t score) override;
  std::int32_t posShooter() override;
  std::int32_t typeGun() override;
  void fireWorksAppear() override;
  void setLevel(std::int32_t level) override;
  void setProgressBar(std::int32_t percent) override;
};
