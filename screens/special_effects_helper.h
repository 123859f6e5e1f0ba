#pragma once

#include <string>

#include "engine/component.h"
#include "engine/particle_system.h"
#include "engine/vector.h"

// Smoke and fire at a point, from two particle templates (template paths). One live instance.
class SpecialEffectsHelper : public engine::Component {
 public:
  static SpecialEffectsHelper* Instance;
  std::string smokeEffect;
  std::string fireEffect;

  void Explosion(engine::Vector3 position);
  // Builds the template at `position`, unrotated, and destroys it after one play; null when the
  // template is missing or has no particle system.
  engine::ParticleSystem* instantiate(const std::string& templatePath, engine::Vector3 position);

  void Awake() override;
  void OnDestroy() override;
};
