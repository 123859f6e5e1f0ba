#pragma once

#include "engine/component.h"
#include "engine/rect.h"
#include "engine/vector.h"

namespace engine {

class Canvas;

// The rectangle of an interface element.
//
// Under a Canvas (the usual case) it is laid out in the parent's rectangle: anchorMin/anchorMax
// are points of the parent's rectangle (0..1 on each axis); width and height are added to the
// span between the anchors (with both anchors at one point they are simply the size); the pivot
// (0..1 in the own rectangle) sits at the anchors' reference point plus anchoredPosition plus the
// object's local position (so moving the object, as SetPosition does, moves the element). The
// object's local scale x/y scales the rectangle about its pivot. A parent without a RectTransform
// (the canvas object itself, or a plain grouping object) counts as the whole canvas.
//
// Outside any canvas (world-space labels) the rectangle is width x height in world units with its
// pivot on the object's position. In both cases width and height are the layout units that
// TextMeasure measures in, so a text fits while its preferred width is at most the width.
class RectTransform : public Component {
 public:
  RectTransform() = default;
  RectTransform(float w, float h) : width(w), height(h) {}

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  float width = 0.0f;
  float height = 0.0f;

  // Sets both anchors to one point of the parent (a fixed-size element).
  void SetAnchor(Vector2 anchor) { anchorMin = anchorMax = anchor; }
  // Stretches over the whole parent with the given insets (all 0: exactly the parent).
  void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

  // The rectangle in canvas reference units (or world units outside a canvas), with scales applied.
  Rect ReferenceRect() const;
  // The rectangle in screen pixels (origin bottom-left), through the canvas scale; outside a
  // canvas through the main camera.
  Rect ScreenRect() const;
  // The size of the own rectangle before the object's scale (the layout size).
  Vector2 LayoutSize() const;

  // A canvas element's place: its layout rectangle and the map from it to reference units. A walk
  // down a canvas that places every element finds each one from its parent's place without going
  // up the hierarchy again, with the same arithmetic as ReferenceRect and ScreenRect.
  struct Placement {
    const RectTransform* rect = nullptr;  // the element placed
    Rect layout;
    Vector2 scale{1.0f, 1.0f};
    Vector2 offset;
  };
  // The place in `canvas` (Canvas::Of the object, which must have one); `parent` is the place of
  // the parent object's element when the walk has it (any other is not used).
  Placement PlaceIn(const Canvas& canvas, const Placement* parent) const;
  // ScreenRect from the place found for `canvas`.
  static Rect ScreenRectOf(const Placement& place, const Canvas& canvas);

  // Whether the screen point (pixels) lies in the rectangle (edges included); a rectangle without
  // area (a zero width or height, or a zero scale) holds no point, so it takes no pointer.
  bool ContainsScreenPoint(Vector2 screenPx) const;
  // The screen point as a point of the rectangle relative to its pivot, in the rectangle's own
  // unscaled units (reference units for a canvas element); false, with `local` untouched, when
  // the object's scale makes the rectangle degenerate (a zero scale).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPx, Vector2& local);
  // The reverse: a point of the rectangle relative to its pivot, in its own unscaled units, as a
  // screen point (pixels, origin bottom-left), with every scale applied.
  Vector2 LocalPointToScreen(Vector2 local) const;

 private:
  // The unscaled rectangle in reference units of the canvas, and the scale applied about the pivot.
  Rect LayoutRect(const Canvas& canvas) const;
  Rect ParentRect(const Canvas& canvas) const;
};

}  // namespace engine
