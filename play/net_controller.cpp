/*
 * Plays one net animation chosen by index and removes the object at the animation's end event;
 * Awake has to find the animator before ShowNet can play anything.
 */
#include "play/net_controller.h"

#include "engine/animator.h"
#include "engine/engine.h"

void NetController::Awake() {
  auto* found = gameObject().GetComponent<engine::Animator>();
  animator = found ? found->ref<engine::Animator>() : engine::Ref<engine::Animator>();
}

void NetController::ShowNet(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(arrayAnim.size())) return;
  // Recorded even without an animator, so shownState still tells what was asked for.
  shown_ = arrayAnim[static_cast<std::size_t>(index)];
  if (animator) animator->Play(shown_);
}

void NetController::DestroyMe() { engine().Destroy(gameObject()); }

void NetController::OnAnimationEvent(std::string_view name) {
  if (name == "DestroyMe") DestroyMe();
}
