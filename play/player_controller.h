#pragma once

#include <cstdint>

#include "engine/component.h"

// The user's cannon. For now it holds what the play state and the ledger share with it: the user's
// seat, the gun type, and the user's balance and spin count as plain stored integers.
class PlayerController : public engine::Component {
 public:
  // The user's seat (0 to 3); set from the play state's choice when the cannon takes its seat.
  static std::int32_t m_posShooter;
  // The user's gun type, 0 to 13.
  static std::int32_t typeGun;

  static std::int32_t getPlayerScore();
  // Stores the balance; a negative value is stored as 0.
  static void setPlayerScore(std::int32_t score);
  static std::int32_t getPlayerSpin();
  // Stores the spin count (a negative value as 0). The one-argument form also reports the count to
  // the server once requests exist; with report false it does not.
  static void setPlayerSpin(std::int32_t spin);
  static void setPlayerSpin(std::int32_t spin, bool report);

  // Connects the seat ledger to the cannon's statics; the game does this once at start-up.
  static void InstallLedgerHooks();
  static void ResetForTests();

 private:
  static std::int32_t player_score_;
  static std::int32_t player_spin_;
};
