/*
 * Spawns short-lived particle objects from templates and keeps Instance pointing at the component
 * that woke last.
 */
#include "screens/special_effects_helper.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "state/constant.h"

SpecialEffectsHelper* SpecialEffectsHelper::Instance = nullptr;

void SpecialEffectsHelper::Awake() {
  if (Instance != nullptr && Constant::isEnableLog) engine::Log::Warning("Multiple instances of SpecialEffectsHelper!");
  Instance = this;
}

void SpecialEffectsHelper::OnDestroy() {
  // An older instance destroyed after a newer one woke must not clear the newer one's pointer.
  if (Instance == this) Instance = nullptr;
}

void SpecialEffectsHelper::Explosion(engine::Vector3 position) {
  instantiate(smokeEffect, position);
  instantiate(fireEffect, position);
}

engine::ParticleSystem* SpecialEffectsHelper::instantiate(const std::string& templatePath, engine::Vector3 position) {
  const auto* build = engine().resources().FindTemplate(templatePath);
  if (!build) return nullptr;
  engine::GameObject& object = (*build)(scene());
  object.SetPosition(position);
  object.SetEulerZ(0.0f);
  auto* particles = object.GetComponentInChildren<engine::ParticleSystem>(true);
  // The destroy is delayed by the particles' duration; without particles the delay is 0, so the
  // object does not linger.
  scene().Destroy(object, particles ? particles->duration : 0.0f);
  return particles;
}
