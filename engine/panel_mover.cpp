/*
 * Slides an object in a straight line between two points. MoveIn and MoveOut both go through
 * Begin, which records the two ends and the callback; Update then adds up frame time and places
 * the object until the fraction of the way reaches 1. Apart from the movement, two functions
 * switch the buttons of an object tree on or off, one of them for a limited time.
 */
#include "engine/panel_mover.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"

namespace engine {

Vector2 PanelMover::position() const {
  if (const auto* rect = gameObject().GetComponent<RectTransform>()) return rect->anchoredPosition;
  return gameObject().localPosition().xy();
}

void PanelMover::Place(Vector2 p) {
  if (auto* rect = gameObject().GetComponent<RectTransform>()) {
    rect->anchoredPosition = p;
  } else {
    // The old z is kept, since a 2D point says nothing about depth.
    const Vector3 old = gameObject().localPosition();
    gameObject().SetLocalPosition({p.x, p.y, old.z});
  }
}

void PanelMover::Begin(Vector2 from, Vector2 to, std::function<void()> done) {
  from_ = from;
  to_ = to;
  elapsed_ = 0.0f;
  done_ = {};
  // Written as a negated test so that a NaN duration also takes this branch. moving_ is cleared
  // before the callback runs, because the callback may itself start a move.
  if (!(duration > 0.0f)) {
    moving_ = false;
    Place(to);
    if (done) done();
    return;
  }
  moving_ = true;
  done_ = std::move(done);
  Place(from);
}

void PanelMover::MoveIn(std::function<void()> done) { Begin(start_, end_, std::move(done)); }

void PanelMover::MoveOut(std::function<void()> done) { Begin(end_, start_, std::move(done)); }

void PanelMover::Reset() {
  moving_ = false;
  done_ = {};
  elapsed_ = 0.0f;
  Place(start_);
}

void PanelMover::OnEnable() {
  if (auto_animate_) MoveIn();
}

void PanelMover::Update() {
  if (!moving_) return;
  elapsed_ += engine().time().deltaTime();
  // The cap stops a long frame from overshooting: with a duration of 0.3 and 0.35 elapsed, t is 1
  // rather than 1.17, so the object lands on to_.
  const float t = std::min(1.0f, elapsed_ / duration);
  Place(from_ + (to_ - from_) * t);
  if (t < 1.0f) return;
  moving_ = false;
  // The callback may start the next move, which must not lose its own callback.
  std::function<void()> done = std::exchange(done_, {});
  if (done) done();
}

void PanelMover::SetButtonsInteractable(GameObject& root, bool interactable) {
  std::function<void(GameObject&)> visit = [&](GameObject& o) {
    for (const auto& c : o.components()) {
      if (auto* b = c->As<Button>()) b->interactable = interactable;
    }
    for (GameObject* child : o.children()) visit(*child);
  };
  visit(root);
}

void PanelMover::DisableButtonsFor(GameObject& root, float seconds) {
  std::vector<Ref<Button>> turned_off;
  std::function<void(GameObject&)> visit = [&](GameObject& o) {
    for (const auto& c : o.components()) {
      auto* b = c->As<Button>();
      // Only buttons switched off here are remembered. A second call made while the first is
      // pending skips them, and the first call's timer turns them back on.
      if (b && b->interactable) {
        b->interactable = false;
        turned_off.push_back(b->ref<Button>());
      }
    }
    for (GameObject* child : o.children()) visit(*child);
  };
  visit(root);
  // Counts calls across all movers, so that each call gets a timer name of its own.
  static std::uint64_t serial = 0;
  Invoke("PanelMover.DisableButtonsFor." + std::to_string(++serial), std::max(0.0f, seconds),
         [turned_off = std::move(turned_off)] {
           for (const Ref<Button>& b : turned_off) {
             if (b) b->interactable = true;
           }
         });
}

}  // namespace engine
