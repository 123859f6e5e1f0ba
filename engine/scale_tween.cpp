/*
 * Moves an object's local scale through timed legs: Play resets the state, and Update feeds frame
 * time to Advance, which can finish several legs in one call.
 */
#include "engine/scale_tween.h"

#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

void ScaleTween::Play(Vector3 from, std::vector<Leg> legs, std::function<void()> done) {
  from_ = from;
  legs_ = std::move(legs);
  leg_ = 0;
  elapsed_ = 0.0f;
  playing_ = true;
  done_ = std::move(done);
  gameObject().SetLocalScale(from);
  // The zero step completes leading legs of no length at once; with an empty list, done runs
  // before Play returns.
  Advance(0.0f);
}

void ScaleTween::Play(Vector3 from, Vector3 to, float seconds, std::function<void()> done) {
  Play(from, std::vector<Leg>{{to, seconds}}, std::move(done));
}

void ScaleTween::Stop() {
  playing_ = false;
  done_ = {};
}

void ScaleTween::Update() {
  if (playing_) Advance(engine().time().deltaTime());
}

void ScaleTween::Advance(float dt) {
  elapsed_ += dt;
  while (playing_) {
    if (leg_ >= legs_.size()) {
      playing_ = false;
      // done_ is emptied before the call, so the callback can start a new Play whose own callback
      // is kept.
      std::function<void()> done = std::exchange(done_, {});
      if (done) done();
      return;
    }
    const Leg& leg = legs_[leg_];
    if (leg.seconds > 0.0f && elapsed_ < leg.seconds) {
      gameObject().SetLocalScale(from_ + (leg.to - from_) * (elapsed_ / leg.seconds));
      return;
    }
    // The overshoot carries into the next leg, so a sequence keeps its total time.
    if (leg.seconds > 0.0f) elapsed_ -= leg.seconds;
    gameObject().SetLocalScale(leg.to);
    from_ = leg.to;
    ++leg_;
  }
}

}  // namespace engine
