#pragma once

#include "play/lucky_money_port.h"

// LuckyMoneyPort answered by the mini-games: an envelope made by a dying fish is placed and given
// its value by its LuckyMoneyController. An envelope without one is reported in the log and removed.
class LuckyMoneyInitPort : public LuckyMoneyPort {
 public:
  void initLuckyMoney(engine::GameObject& envelope, engine::Vector3 from, engine::Vector3 to,
                      std::int32_t shooter) override;
};
