#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/vector.h"

namespace engine {

class ContactSystem;

// A 2D collider for contacts (the game moves every body itself; there is no physics response).
// A circle (radius, offset) or a box (size, offset), both in the object's local units: the offset
// and the box follow the object's position, rotation and scale (a negative scale mirrors, which
// changes nothing for contacts); a circle's radius grows with the larger of |scale.x| and
// |scale.y|. A collider takes part in contacts while it is enabled and its object is active and
// not marked for destruction; see ContactSystem for when contacts begin and how they are
// delivered. A box narrower than 0.005 world units, or a circle of radius 0 or less, or a shape
// with a non-finite coordinate touches nothing. Edges that touch count as overlapping.
class Collider2D : public Component {
 public:
  enum class Shape { Circle, Box };

  Shape shape = Shape::Box;
  float radius = 0.5f;
  Vector2 size{1.0f, 1.0f};
  Vector2 offset;
  // Contact filtering: a pair is tested only when one collider's category is among the other's
  // `touches`. The defaults (category 1, touching every category) touch everything; two colliders
  // whose categories neither of them touches are never tested, which keeps a crowd of bodies that
  // only matter to a few others cheap.
  std::uint32_t category = 1;
  std::uint32_t touches = 0xFFFFFFFFu;

  // Whether a pair passes the filter.
  static bool Filtered(const Collider2D& a, const Collider2D& b) {
    return (a.category & b.touches) != 0 || (b.category & a.touches) != 0;
  }

  // Makes this a circle / a box.
  void SetCircle(float circleRadius, Vector2 localOffset = {});
  void SetBox(Vector2 boxSize, Vector2 localOffset = {});

  // Whether this collider can touch anything now (enabled, active, not marked for destruction).
  bool CanTouch() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class ContactSystem;

  ContactSystem* system_ = nullptr;
  std::uint64_t contact_order_ = 0;  // the order in which colliders woke; pairs are delivered by it
  int proxy_ = -1;                   // its leaf in the broad phase while it can touch
};

}  // namespace engine
