/*
 * Walks the active scene's objects and calls CreditPending on each component that a dynamic_cast
 * shows to be a PendingWin.
 */
#include "play/pending_wins.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "play/pending_win.h"

void PendingWins::CreditAll(engine::Engine& engine) {
  engine.activeScene().Walk([](engine::GameObject& object) {
    for (const auto& component : object.components()) {
      if (auto* win = dynamic_cast<PendingWin*>(component.get())) win->CreditPending();
    }
  });
}
