#pragma once

#include <cstdint>

// How the seat ledger reaches the play: the user's stored balance, seat and gun, and the level
// displays. Installed by the play's PlayerLedgerPort; the defaults read seat 0, gun 0 and a stored
// balance of 0, and show nothing.
class LedgerPort {
 public:
  static constexpr const char* kPortName = "LedgerPort";
  virtual ~LedgerPort() = default;

  virtual std::int32_t getPlayerScore() { return 0; }      // the user's stored balance
  virtual void setPlayerScore(std::int32_t /*score*/) {}   // stores it (a negative value as 0)
  virtual std::int32_t posShooter() { return 0; }          // the user's seat
  virtual std::int32_t typeGun() { return 0; }             // the user's gun type
  virtual void fireWorksAppear() {}                        // the level-up fireworks
  virtual void setLevel(std::int32_t /*level*/) {}         // the level badge
  virtual void setProgressBar(std::int32_t /*percent*/) {} // the level progress in percent
};
