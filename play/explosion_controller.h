#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class ParticleSystem;
}

// The level-up fireworks (template `fireWorks`): once its particle system has burnt out it hands the
// level-up bonus to a score pop-up at the level-bonus position, which credits it to the user's seat
// (UpLevel) when it ends, and the fireworks go away. The bonus is the one of the level just left,
// taken when the fireworks are made, so that each level-up pays its own bonus however the
// fireworks overlap.
class ExplosionController : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> ps;
  // The bonus this fireworks pays.
  std::int32_t bonus = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
};
