#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

class FishController;

// A pool of herd fish that the play scene may carry: its start makes the empty list, with room for
// a full herd, and nothing draws from it.
class PoolFishController : public engine::Component {
 public:
  static constexpr std::int32_t k_maxHerdFish = 30;

  std::vector<engine::Ref<FishController>> m_pool;

  void Start() override;
};
