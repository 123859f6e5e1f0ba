/*
 * Dresses an existing object as a line marker, once, in the constructor, and keeps refs to what it
 * found. If the Image, the child or its Text is absent, that ref stays empty and the rest is still
 * set up.
 */
#include "minigames/slot/marker.h"

#include <string>

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/wired_name.h"
#include "minigames/slot/line.h"
#include "minigames/slot/slot_colors.h"

namespace Zor {

namespace {

// A line marker's number.
const engine::WiredName kNumber{{"slot/marker"}, "Text"};

}  // namespace

Marker::Marker(int i, const Line& line, engine::GameObject& object) : go(object.ref()), index(i) {
  if (auto* img = object.GetComponent<engine::Image>()) {
    image = img->ref<engine::Image>();
    img->color = ToEngineColor(line.color);
  }
  if (engine::GameObject* child = kNumber.Below(object)) {
    if (auto* t = child->GetComponent<engine::Text>()) {
      text = t->ref<engine::Text>();
      t->text = std::to_string(i + 1);
    }
  }
}

}  // namespace Zor
