#pragma once

#include <string_view>

#include "engine/component.h"
#include "engine/named_handlers.h"

namespace engine {

// Runs named handlers on the animation events of its object's Animator: every handler bound
// under an event's name runs when the clip passes that event. Lets a scene tie an animator's
// states to what they show (a menu that slides in and out with its animator's bool).
class AnimationEventHandlers : public Component {
 public:
  NamedHandlers<> handlers;

  void OnAnimationEvent(std::string_view name) override;
};

}  // namespace engine
