#include "engine/animation_event_handlers.h"

namespace engine {

void AnimationEventHandlers::OnAnimationEvent(std::string_view name) {
  // A copy: a handler may add or remove handlers.
  const auto bindings = handlers.bindings();
  for (const auto& binding : bindings) {
    if (binding.name == name && binding.fn) binding.fn();
  }
}

}  // namespace engine
