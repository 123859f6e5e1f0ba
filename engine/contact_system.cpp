#include "engine/contact_system.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "engine/collider.h"
#include "engine/game_object.h"

namespace engine {
namespace {

// A collider's shape placed in the world, with identity transforms for Box2D.
struct WorldShape {
  bool ok = false;
  bool circle = false;
  b2CircleShape circleShape;
  b2PolygonShape box;
  b2AABB aabb;

  WorldShape() {
    aabb.lowerBound.SetZero();
    aabb.upperBound.SetZero();
  }

  const b2Shape& shape() const {
    if (circle) return circleShape;
    return box;
  }
};

bool Finite(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

b2Vec2 ToWorld(const Collider2D& c, Vector2 local) {
  const Vector3 p = c.gameObject().TransformPoint(Vector3(local));
  return {p.x, p.y};
}

float Cross(b2Vec2 a, b2Vec2 b) { return a.x * b.y - a.y * b.x; }

bool BuildShape(const Collider2D& c, WorldShape& out) {
  out.ok = false;
  if (!c.HasObject()) return false;
  b2Transform identity;
  identity.SetIdentity();
  if (c.shape == Collider2D::Shape::Circle) {
    const Vector3 scale = c.gameObject().lossyScale();
    const float r = c.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    const b2Vec2 centre = ToWorld(c, c.offset);
    if (!(r > 0.0f) || !std::isfinite(r) || !Finite(centre)) return false;
    out.circle = true;
    out.circleShape.m_radius = r;
    out.circleShape.m_p = centre;
    out.circleShape.ComputeAABB(&out.aabb, identity, 0);
    out.ok = true;
    return true;
  }
  const float hx = c.size.x * 0.5f;
  const float hy = c.size.y * 0.5f;
  const GameObject& object = c.gameObject();
  if (!object.parent()) {
    // A root's transform is a turn and a scale along its own axes: the box is made directly.
    const Vector3 scale = object.localScale();
    const float bx = hx * std::fabs(scale.x);
    const float by = hy * std::fabs(scale.y);
    const b2Vec2 centre = ToWorld(c, c.offset);
    const float angle = object.localEulerZ() * (b2_pi / 180.0f);
    if (!(bx > b2_linearSlop && by > b2_linearSlop) || !Finite(centre) || !std::isfinite(angle)) return false;
    out.circle = false;
    out.box.SetAsBox(bx, by, centre, angle);
    out.box.m_radius = 0.0f;
    out.box.ComputeAABB(&out.aabb, identity, 0);
    out.ok = true;
    return true;
  }
  Vector3 placed[4] = {Vector3(c.offset + Vector2(-hx, -hy)), Vector3(c.offset + Vector2(hx, -hy)),
                       Vector3(c.offset + Vector2(hx, hy)), Vector3(c.offset + Vector2(-hx, hy))};
  object.TransformPoints(placed, 4);
  const b2Vec2 corners[4] = {{placed[0].x, placed[0].y}, {placed[1].x, placed[1].y}, {placed[2].x, placed[2].y},
                             {placed[3].x, placed[3].y}};
  for (const b2Vec2& p : corners) {
    if (!Finite(p)) return false;
  }
  // Box2D welds points closer than its slop and falls back to a unit box for a polygon that
  // collapses, so a box too thin in either direction is refused here instead.
  const b2Vec2 e1 = corners[1] - corners[0];
  const b2Vec2 e2 = corners[3] - corners[0];
  const float area = std::fabs(Cross(e1, e2));
  const float l1 = e1.Length();
  const float l2 = e2.Length();
  if (!(l1 > b2_linearSlop && l2 > b2_linearSlop && area / l1 > b2_linearSlop && area / l2 > b2_linearSlop)) {
    return false;
  }
  out.circle = false;
  out.box.Set(corners, 4);
  out.box.m_radius = 0.0f;  // exact edges: no skin around the box
  out.box.ComputeAABB(&out.aabb, identity, 0);
  out.ok = true;
  return true;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
  b2Transform identity;
  identity.SetIdentity();
  return b2TestOverlap(&a.shape(), 0, &b.shape(), 0, identity, identity);
}

}  // namespace

struct ContactSystem::Impl {
  b2DynamicTree tree;
  std::vector<WorldShape> shapes;        // by collider index, this pass (may be longer)
  std::vector<std::size_t> slotOfProxy;  // proxy id -> collider index, this pass
};

ContactSystem::ContactSystem() : impl_(std::make_unique<Impl>()) {}

ContactSystem::~ContactSystem() {
  for (Collider2D* c : colliders_) {
    c->system_ = nullptr;
    c->proxy_ = -1;
  }
}

void ContactSystem::Add(Collider2D& collider) {
  if (collider.system_ == this) return;
  collider.system_ = this;
  collider.contact_order_ = next_order_++;
  collider.proxy_ = -1;
  colliders_.push_back(&collider);
}

void ContactSystem::Remove(Collider2D& collider) {
  if (collider.system_ != this) return;
  if (collider.proxy_ >= 0) impl_->tree.DestroyProxy(collider.proxy_);
  collider.proxy_ = -1;
  collider.system_ = nullptr;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
  const std::uint64_t order = collider.contact_order_;
  std::erase_if(touching_, [order](const PairKey& k) { return k.first == order || k.second == order; });
}

bool ContactSystem::TestOverlap(const Collider2D& a, const Collider2D& b) {
  WorldShape sa;
  WorldShape sb;
  return BuildShape(a, sa) && BuildShape(b, sb) && Overlap(sa, sb);
}

bool ContactSystem::IsTouching(const Collider2D& a, const Collider2D& b) const {
  if (a.system_ != this || b.system_ != this) return false;
  const auto [lo, hi] = std::minmax(a.contact_order_, b.contact_order_);
  return touching_.count({lo, hi}) != 0;
}

void ContactSystem::Deliver(Collider2D& to, Collider2D& other) {
  // A snapshot: a handler may add components to the object.
  std::vector<Component*> targets;
  for (const auto& c : to.gameObject().components()) targets.push_back(c.get());
  for (Component* c : targets) c->OnContactBegin(other);
}

void ContactSystem::RunPass() {
  Impl& m = *impl_;
  const std::size_t n = colliders_.size();
  if (m.shapes.size() < n) m.shapes.resize(n);

  // The broad phase follows every collider to where its object is now.
  for (std::size_t i = 0; i < n; ++i) {
    Collider2D& c = *colliders_[i];
    if (!c.CanTouch() || !BuildShape(c, m.shapes[i])) {
      m.shapes[i].ok = false;
      if (c.proxy_ >= 0) m.tree.DestroyProxy(c.proxy_);
      c.proxy_ = -1;
      continue;
    }
    if (c.proxy_ < 0) {
      c.proxy_ = m.tree.CreateProxy(m.shapes[i].aabb, &c);
    } else {
      m.tree.MoveProxy(c.proxy_, m.shapes[i].aabb, b2Vec2_zero);
    }
    const auto proxy = static_cast<std::size_t>(c.proxy_);
    if (m.slotOfProxy.size() <= proxy) m.slotOfProxy.resize(proxy + 1);
    m.slotOfProxy[proxy] = i;
  }

  // Candidate pairs from the tree, kept only when the shapes truly overlap. Colliders fall into
  // groups of equal category and touches; a pair of two groups is looked for from the group with
  // fewer members only (a crowd that touches a few is then queried by the few), and a pair within
  // a group from its lower member. colliders_ is in contact order, so a pair (i, j) with i < j
  // names the first collider first.
  struct Group {
    std::uint32_t category;
    std::uint32_t touches;
    std::size_t members;
  };
  std::vector<Group> groups;
  std::vector<std::size_t> groupOf(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (!m.shapes[i].ok) continue;
    const Collider2D& c = *colliders_[i];
    std::size_t g = 0;
    while (g < groups.size() && (groups[g].category != c.category || groups[g].touches != c.touches)) ++g;
    if (g == groups.size()) groups.push_back({c.category, c.touches, 0});
    ++groups[g].members;
    groupOf[i] = g;
  }
  const auto compatible = [&groups](std::size_t a, std::size_t b) {
    return (groups[a].category & groups[b].touches) != 0 || (groups[b].category & groups[a].touches) != 0;
  };
  // Whether pairs between groups a and b are looked for from a.
  const auto owns = [&groups](std::size_t a, std::size_t b) {
    if (a == b) return true;
    if (groups[a].members != groups[b].members) return groups[a].members < groups[b].members;
    return a < b;
  };
  std::vector<char> queries(groups.size(), 0);
  for (std::size_t a = 0; a < groups.size(); ++a) {
    for (std::size_t b = 0; b < groups.size(); ++b) queries[a] |= compatible(a, b) && owns(a, b) ? 1 : 0;
  }
  struct Query {
    const Impl* impl;
    std::size_t self;
    std::vector<std::size_t>* found;
    const std::vector<std::size_t>* groupOf;
    const std::vector<char>* wanted;  // by group: whether this query looks for pairs with it
    bool QueryCallback(int proxy) {
      const std::size_t j = impl->slotOfProxy[static_cast<std::size_t>(proxy)];
      if (j == self) return true;
      const std::size_t gs = (*groupOf)[self];
      const std::size_t gj = (*groupOf)[j];
      if (!(*wanted)[gj]) return true;
      if (gs == gj && j < self) return true;  // the lower member looks for the pair
      found->push_back(j);
      return true;
    }
  };
  std::vector<std::pair<std::size_t, std::size_t>> overlapping;
  std::vector<std::size_t> candidates;
  std::vector<char> wanted(groups.size(), 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (!m.shapes[i].ok || !queries[groupOf[i]]) continue;
    const std::size_t g = groupOf[i];
    for (std::size_t h = 0; h < groups.size(); ++h) wanted[h] = compatible(g, h) && owns(g, h) ? 1 : 0;
    candidates.clear();
    Query query{&m, i, &candidates, &groupOf, &wanted};
    m.tree.Query(&query, m.shapes[i].aabb);
    for (std::size_t j : candidates) {
      if (!Collider2D::Filtered(*colliders_[i], *colliders_[j])) continue;
      if (&colliders_[i]->gameObject() == &colliders_[j]->gameObject()) continue;
      if (Overlap(m.shapes[i], m.shapes[j])) overlapping.emplace_back(std::min(i, j), std::max(i, j));
    }
  }
  std::sort(overlapping.begin(), overlapping.end());
  overlapping.erase(std::unique(overlapping.begin(), overlapping.end()), overlapping.end());

  std::set<PairKey> still;
  std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> begins;
  for (const auto& [i, j] : overlapping) {
    const PairKey key{colliders_[i]->contact_order_, colliders_[j]->contact_order_};
    if (touching_.count(key)) {
      still.insert(key);
    } else {
      begins.emplace_back(colliders_[i]->ref<Collider2D>(), colliders_[j]->ref<Collider2D>());
    }
  }
  touching_ = std::move(still);

  // Handlers run from here on: every collider is checked again right before it is used.
  auto can_touch = [](const Ref<Collider2D>& r) { return r && r->CanTouch(); };
  for (const auto& [first, second] : begins) {
    if (!can_touch(first) || !can_touch(second)) continue;
    touching_.insert({first->contact_order_, second->contact_order_});
    Deliver(*first, *second);
    if (!can_touch(first) || !can_touch(second)) continue;
    Deliver(*second, *first);
  }
}

}  // namespace engine
