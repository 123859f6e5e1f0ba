/*
 * Plays one clip at a time and reports the events its clock passes. Update first takes at most one
 * transition, then advances the time and delivers events to the object's components. Play and
 * transitions both enter a state through Restart, which raises generation_; delivery compares that
 * number to notice that a handler has changed the state and stops. transitions_settled_ records
 * that no transition holds, so whatever could alter that answer (a parameter, a clip, a transition
 * or a new state) must clear it.
 */
#include "engine/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {
namespace {

// Negative, infinite and NaN lengths all count as zero, so the callers have a single odd case to
// handle.
double UsableLength(const AnimationClip& clip) {
  return std::isfinite(clip.length) && clip.length > 0.0f ? clip.length : 0.0;
}

}  // namespace

void Animator::AddClip(AnimationClip clip) {
  // Sorted once here, so a step fires in time order; ties keep the order they were given in.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  const bool first = clips_.empty();
  std::string state = clip.state;
  auto shared = std::make_shared<const AnimationClip>(std::move(clip));
  // Replacing the clip of the current state swaps the data but keeps the clock where it is.
  if (state == current_) current_clip_ = shared;
  clips_.insert_or_assign(state, std::move(shared));
  transitions_settled_ = false;
  // The first clip added becomes the starting state.
  if (first) Restart(state);
}

bool Animator::HasState(std::string_view state) const { return Clip(state) != nullptr; }

void Animator::AddTransition(Transition transition) {
  transitions_.push_back(std::move(transition));
  transitions_settled_ = false;
}

const AnimationClip* Animator::Clip(std::string_view state) const {
  auto it = clips_.find(state);
  return it == clips_.end() ? nullptr : it->second.get();
}

void Animator::Restart(const std::string& state) {
  current_ = state;
  auto it = clips_.find(state);
  current_clip_ = it == clips_.end() ? nullptr : it->second;
  transitions_settled_ = false;
  time_ = 0.0;
  loops_ = 0.0;
  playing_ = true;
  ++generation_;
}

void Animator::Play(std::string_view state) {
  auto it = clips_.find(state);
  if (it == clips_.end()) {
    const std::string owner = HasObject() ? gameObject().name() : std::string();
    Log::Warning("Animator on \"" + owner + "\": no state named \"" + std::string(state) + "\"");
    return;
  }
  // A state still playing is left to run, but a one-shot clip that has ended starts again.
  if (it->first == current_ && playing_) return;
  Restart(it->first);
}

float Animator::normalizedTime() const {
  const AnimationClip* clip = Clip(current_);
  if (!clip) return 0.0f;
  const double length = UsableLength(*clip);
  // Avoids dividing by zero: a one-shot without length reads 0 until it has been played, then 1.
  if (length <= 0.0) return clip->loop || playing_ ? 0.0f : 1.0f;
  const double fraction = time_ / length;
  // Completed loops form the whole part: two loops and 0.5 s into a 2 s clip give 2.25.
  return static_cast<float>(clip->loop ? loops_ + fraction : fraction);
}

void Animator::SetInteger(std::string_view name, int value) {
  ints_.insert_or_assign(std::string(name), value);
  transitions_settled_ = false;
}

int Animator::GetInteger(std::string_view name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  bools_.insert_or_assign(std::string(name), value);
  transitions_settled_ = false;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetTrigger(std::string_view name) {
  triggers_.emplace(name);
  transitions_settled_ = false;
}

void Animator::ResetTrigger(std::string_view name) {
  auto it = triggers_.find(name);
  if (it != triggers_.end()) triggers_.erase(it);
  transitions_settled_ = false;
}

bool Animator::GetTrigger(std::string_view name) const { return triggers_.find(name) != triggers_.end(); }

// The first transition in the order added that holds wins. After it the search ends, so a chain
// from A through B to C takes two updates. Parameters never set read as 0 or false, and can
// therefore satisfy a condition.
void Animator::ApplyTransitions() {
  if (transitions_settled_) return;
  for (const Transition& t : transitions_) {
    if (!t.from.empty() && t.from != current_) continue;
    if (!Clip(t.to)) continue;
    bool holds = false;
    switch (t.condition) {
      case Transition::Condition::IntEquals: holds = GetInteger(t.parameter) == t.intValue; break;
      case Transition::Condition::BoolIs: holds = GetBool(t.parameter) == t.boolValue; break;
      case Transition::Condition::Trigger: holds = GetTrigger(t.parameter); break;
    }
    // A lasting condition into the current state would restart it every frame.
    if (!holds || (t.to == current_ && t.condition != Transition::Condition::Trigger)) continue;
    // Only the trigger of the transition taken is used up; others stay set until their own
    // transition is possible.
    if (t.condition == Transition::Condition::Trigger) ResetTrigger(t.parameter);
    const std::string to = t.to;  // Restart may not read from the list it iterates
    Restart(to);
    return;
  }
  transitions_settled_ = true;
}

void Animator::Update() {
  ApplyTransitions();
  const double step = static_cast<double>(engine().time().deltaTime()) * speed;
  // A zero, negative or non-finite step freezes the clock, though transitions have already been
  // applied.
  if (step > 0.0 && std::isfinite(step)) Advance(step);
}

bool Animator::Deliver(const std::vector<std::string>& names, std::uint64_t generation) {
  for (const std::string& name : names) {
    // Checked between names, not between components: the whole snapshot receives a name even if
    // its first handler changes the state.
    if (generation != generation_ || !isActiveAndEnabled()) return false;
    // A snapshot: a handler may add components to the object.
    std::vector<Component*> targets;
    for (const auto& c : gameObject().components()) targets.push_back(c.get());
    for (Component* c : targets) c->OnAnimationEvent(name);
  }
  return generation == generation_ && isActiveAndEnabled();
}

// Covers from up to but not including to, so an event on a step's boundary fires once. With steps
// of 0.25, an event at 0.5 waits for the step that starts at 0.5. At the clip's end no such step
// follows, hence includeEnd.
bool Animator::Fire(const AnimationClip& clip, double from, double to, bool includeEnd) {
  const double length = UsableLength(clip);
  std::vector<std::string> names;
  for (const AnimationEvent& e : clip.events) {
    const double t = e.time;
    if (!(t >= 0.0 && t <= length) || t < from) continue;
    // Stopping here relies on the sorting done in AddClip.
    if (t > to || (t == to && !includeEnd)) break;
    names.push_back(e.name);
  }
  return Deliver(names, generation_);
}

void Animator::Advance(double seconds) {
  // Held: a handler may replace this clip while its events are being delivered.
  const std::shared_ptr<const AnimationClip> held = current_clip_;
  if (!held || !playing_) return;
  const AnimationClip& clip = *held;
  const double length = UsableLength(clip);
  const std::uint64_t generation = generation_;

  if (!clip.loop) {
    const double from = time_;
    if (from + seconds < length) {
      time_ = from + seconds;
      Fire(clip, from, time_, false);
      return;
    }
    // The clock is stopped before events go out, so a handler that calls Play is not overwritten
    // and can even replay this state.
    time_ = length;
    playing_ = false;
    if (!Fire(clip, from, length, true) || clip.endEvent.empty()) return;
    Deliver({clip.endEvent}, generation);
    return;
  }

  // Without length the loop below would never use up the remaining time.
  if (length <= 0.0) return;
  double remaining = seconds;
  const double whole = std::floor(remaining / length);
  // Limits the loops whose events are delivered; the rest are only counted. For a length of 2 and
  // a step of 2001, whole is 1000 and fmod gives 1: a cap of 10 would add 990 to loops_ and play
  // 21 seconds.
  if (whole > kMaxLoopsPerStep) {
    loops_ += whole - kMaxLoopsPerStep;
    // fmod is exact, where subtracting the skipped loops would lose the fraction of a large step.
    remaining = kMaxLoopsPerStep * length + std::fmod(remaining, length);
  }
  while (remaining > 0.0) {
    const double from = time_;
    const double to = from + remaining;
    if (to < length) {
      time_ = to;
      Fire(clip, from, to, false);
      return;
    }
    // At 0.75 in a clip of length 1, a step of 0.5 fires the events up to the end, wraps to 0 and
    // carries 0.25 into the next pass.
    remaining = to - length;
    time_ = 0.0;
    loops_ += 1.0;
    // After a change of state the leftover time is dropped, since time_ now belongs to the new
    // clip.
    if (!Fire(clip, from, length, true)) return;
  }
}

}  // namespace engine
