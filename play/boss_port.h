#pragma once

#include <cstdint>

#include "engine/color.h"

namespace engine {
class GameObject;
}

// How the herd spawner and the bullets reach the bosses (the frozen mermaid, type 20, and the chrono
// fish, type 21). While a boss type is not ready a herd that draws it is a herd of type 0; the
// defaults have no boss ready and a mermaid that holds nothing.
class BossPort {
 public:
  static constexpr const char* kPortName = "BossPort";
  virtual ~BossPort() = default;

  virtual bool ready(std::int32_t /*type*/) { return false; }
  // The boss's Init() and ChangeBossState(Boss_Appear).
  virtual void start(engine::GameObject& /*boss*/, std::int32_t /*type*/) {}
  // The boss's placement Init(x, y, direction, 0, false, hurt colour); it then takes its type.
  virtual void place(engine::GameObject& /*boss*/, float /*x*/, float /*y*/, std::int32_t /*direction*/,
                     engine::Color /*hurt*/, std::int32_t /*type*/) {}
  // Whether the frozen mermaid on the sea is in its fish state Die or Explose.
  virtual bool frozenMermaidDying() { return false; }
};
