#include "play/pending_wins.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "play/rolling_score.h"
#include "play/score_effect_controller.h"

void PendingWins::CreditAll(engine::Engine& engine) {
  engine.activeScene().Walk([](engine::GameObject& object) {
    if (auto* rolling = object.GetComponent<RollingScore>()) rolling->CreditIfOwed();
    if (auto* popup = object.GetComponent<ScoreEffectController>()) popup->CreditPending();
  });
}
