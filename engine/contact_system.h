#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace engine {

class Collider2D;

// Finds the contacts between colliders, through Box2D's collision module (its shapes and overlap
// test, a dynamic tree as the broad phase), without its dynamics world: the game moves every body
// itself. The engine runs one contact pass per frame, right after the update pass.
//
// A pass takes every collider that can touch (Collider2D::CanTouch) where its object is now. A
// contact begins for a pair that overlaps now and was not in contact after the previous pass
// (a pair stays in contact while it overlaps; a collider that stops being able to touch leaves
// all its contacts, so it begins them again when it comes back). Two colliders of one object
// never touch.
//
// The pairs that begin are delivered one after another, ordered by their first collider, then by
// their second, where a pair's first collider is the one that woke earlier (colliders made
// together wake in order of creation). A pair is delivered to the components of the first
// collider's object (OnContactBegin with the second as `other`), then to those of the second's
// object (with the first as `other`). Before each of these two deliveries both colliders must
// still be able to touch: one that a handler disabled, deactivated or marked for destruction gets
// no further contact in the pass, and its partners get none with it. A pair skipped so has not
// begun, and can begin in a later pass. So a bullet that overlaps three fish and is disabled by
// the first fish's handler is delivered to that fish only. The pass itself creates and destroys
// nothing.
class ContactSystem {
 public:
  ContactSystem();
  ~ContactSystem();
  ContactSystem(const ContactSystem&) = delete;
  ContactSystem& operator=(const ContactSystem&) = delete;

  // Called by Collider2D when it wakes and when it is destroyed; not for game code.
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);

  // The contact pass; called by Engine::Step.
  void RunPass();

  // Whether the two shapes overlap where their objects are now, whatever their enabled flags.
  static bool TestOverlap(const Collider2D& a, const Collider2D& b);
  // Whether the pair was in contact after the last pass (it began and kept overlapping).
  bool IsTouching(const Collider2D& a, const Collider2D& b) const;
  // The colliders that have woken and are not destroyed.
  std::size_t colliderCount() const { return colliders_.size(); }

 private:
  struct Impl;
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // contact orders, lower first

  void Deliver(Collider2D& to, Collider2D& other);

  std::unique_ptr<Impl> impl_;
  std::vector<Collider2D*> colliders_;  // in order of waking
  std::set<PairKey> touching_;
  std::uint64_t next_order_ = 1;
};

}  // namespace engine
