/*
 * Empties the pool and reserves its room up front, sparing reallocations up to k_maxHerdFish
 * entries.
 */
#include "play/pool_fish_controller.h"

void PoolFishController::Start() {
  m_pool = {};
  m_pool.reserve(k_maxHerdFish);
}
