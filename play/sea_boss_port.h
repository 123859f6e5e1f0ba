#pragma once

#include "play/boss_port.h"

// The bosses of the sea behind the herd spawner's and the bullets' BossPort: the frozen mermaid
// (type 20) is started, placed and asked for its dying states; the chrono fish (type 21) is never
// drawn by a herd, and is built for the scenes that hold one.
class SeaBossPort : public BossPort {
 public:
  bool ready(std::int32_t type) override;
  void start(engine::GameObject& boss, std::int32_t type) override;
  void place(engine::GameObject& boss, float x, float y, std::int32_t direction, engine::Color hurt,
             std::int32_t type) override;
  bool frozenMermaidDying() override;
};
