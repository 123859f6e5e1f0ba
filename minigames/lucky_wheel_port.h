#pragma once

#include "screens/mini_game_port.h"

// MiniGamePort answered by the mini-games: the lucky-wheel panel's opening sets up the
// LuckyWheelController on the wheel object. A wheel object without one is reported in the log.
class LuckyWheelPort : public MiniGamePort {
 public:
  void setupLuckyWheel(engine::GameObject& wheel) override;
};
