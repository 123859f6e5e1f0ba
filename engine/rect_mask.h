#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/rect.h"
#include "engine/vector.h"

namespace engine {

class GameObject;

// Clips the descendants of its object to the object's rectangle (its RectTransform): in the
// window only the part of a descendant inside that rectangle is drawn, and a pointer outside it
// reaches no descendant (EventSystem). The object itself is drawn and hit as usual. Masks nest: a
// descendant of several is clipped to the intersection of their rectangles. A mask that is
// disabled, or whose object has no RectTransform, clips nothing. A reel window or a scroll view's
// viewport carries one, so that what scrolls out of it is neither seen nor clicked.
class RectMask : public Component {
 public:
  // How much of an element's own rectangle its clip lets show.
  enum class Shown { Whole, Part, None };

  // The screen rectangle (pixels, origin bottom-left) the masks above `object` clip it to;
  // nullopt when no mask clips it. An empty intersection has a negative size.
  static std::optional<Rect> ClipOf(const GameObject& object);
  // Whether the screen point lies inside the clip of `object` (always, without one).
  static bool Reaches(const GameObject& object, Vector2 screenPx);
  // How much of `object`'s rectangle shows inside its clip: all of it (also without a clip), a
  // part, or nothing. An object without a RectTransform reads as Whole.
  static Shown ShownPart(const GameObject& object);
  // The overlap of two rectangles; a negative width or height when they do not meet.
  static Rect Intersect(const Rect& a, const Rect& b);
};

}  // namespace engine
