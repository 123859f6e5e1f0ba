/*
 * Waits for the object's particle system to burn out, then pays the stored bonus through a score
 * pop-up and destroys the object.
 */
#include "play/explosion_controller.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/particle_system.h"
#include "play/player_controller.h"
#include "play/score_effect_controller.h"
#include "state/constant.h"

void ExplosionController::Awake() { bonus = Constant::GetScoreBonus(Constant::GetCurrentLevel() - 1); }

void ExplosionController::Start() {
  if (auto* own = gameObject().GetComponent<engine::ParticleSystem>()) ps = own->ref<engine::ParticleSystem>();
}

void ExplosionController::Update() {
  if (!ps || ps->IsAlive()) return;
  if (bonus > 0) ScoreEffectController::Show(engine(), PlayerController::levelBonusPos, bonus, true);
  // Zeroed so that another Update before the removal cannot pay twice.
  bonus = 0;
  engine().Destroy(gameObject());
}
