#pragma once

#include "screens/mini_game_port.h"

// MiniGamePort answered by the mini-games: the lucky-wheel panel's opening sets up the
// LuckyWheelController on the wheel object (a wheel object without one is reported in the log),
// and the popup frame's slide-in sets the dice game's open flag.
class PlayMiniGamesPort : public MiniGamePort {
 public:
  void setupLuckyWheel(engine::GameObject& wheel) override;
  void diceGameOpened() override;
};
