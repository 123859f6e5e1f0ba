/*
 * Maps the line's points to screen pixels through the object's RectTransform, keeping their order,
 * so entry i of the result belongs to points[i].
 */
#include "engine/ui_polyline.h"

#include "engine/game_object.h"
#include "engine/rect_transform.h"

namespace engine {

std::vector<Vector2> UiPolyline::ScreenPoints() const {
  std::vector<Vector2> out;
  if (!HasObject()) return out;
  const RectTransform* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) return out;
  out.reserve(points.size());
  for (Vector2 p : points) out.push_back(rect->LocalPointToScreen(p));
  return out;
}

}  // namespace engine
