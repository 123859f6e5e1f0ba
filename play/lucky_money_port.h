#pragma once

#include <cstdint>

#include "engine/vector.h"

namespace engine {
class GameObject;
}

// How a fish's death reaches the lucky-money envelope. The default leaves the envelope as made.
class LuckyMoneyPort {
 public:
  static constexpr const char* kPortName = "LuckyMoneyPort";
  virtual ~LuckyMoneyPort() = default;

  // LuckyMoneyController::Init on an envelope just made from the catalogue's luckyMoney.
  virtual void initLuckyMoney(engine::GameObject& /*envelope*/, engine::Vector3 /*from*/, engine::Vector3 /*to*/,
                              std::int32_t /*shooter*/) {}
};
