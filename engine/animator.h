#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation_clip.h"
#include "engine/component.h"

namespace engine {

// Plays the clips of an object, one state at a time, and drives transitions between states from
// integer, bool and trigger parameters.
//
// Each Update (so only while it is active and enabled): first the transitions are checked, then
// the current clip advances by the frame's delta time x speed. Advancing fires, in time order,
// every event whose time it passes: from the time where the last step ended (included) to the
// new time (excluded), so each event fires once per loop however the play is cut into frames,
// and one large step fires all it crosses, loop after loop (at most kMaxLoopsPerStep whole loops;
// the loops beyond are skipped). A looping clip's wrap includes its end. A non-looping clip that
// reaches its end fires the events up to and at its end, then its end event once, and stays at
// its end, no longer playing. Events and the end event go to OnAnimationEvent of every component
// of the object, enabled or not. When a handler calls Play, or deactivates the object or
// disables the animator, the rest of that step's events are dropped.
class Animator : public Component {
 public:
  static constexpr int kMaxLoopsPerStep = 16;

  // A transition, as data: from state `from` ("" is any state) to state `to`, when the condition
  // on `parameter` holds: the integer equals intValue, the bool equals boolValue, or the trigger
  // is set. The first transition (in order of adding) whose condition holds fires, at most one
  // per Update; it restarts `to` and consumes its trigger. A transition into the state already
  // current fires only by a trigger.
  struct Transition {
    enum class Condition { IntEquals, BoolIs, Trigger };
    std::string from;
    std::string to;
    Condition condition = Condition::Trigger;
    std::string parameter;
    int intValue = 0;
    bool boolValue = true;
  };

  // Multiplies the delta time; 0 (or less) holds the clip where it is.
  float speed = 1.0f;

  // Adds a state, replacing a state of the same name. The first state added is current and
  // playing from time 0.
  void AddClip(AnimationClip clip);
  bool HasState(std::string_view state) const;
  void AddTransition(Transition transition);

  // Plays `state` from time 0; a state that is current and still playing goes on undisturbed, so
  // calling Play every frame does not freeze it on its first frame (a finished clip starts again).
  // An unknown state is reported and changes nothing.
  void Play(std::string_view state);

  // The current state's name; "" before any clip is added.
  const std::string& currentState() const { return current_; }
  // Seconds into the current clip.
  float time() const { return static_cast<float>(time_); }
  // Time over length: for a looping clip, the loops completed plus the fraction of this one; for
  // a clip that does not loop, 0 to 1 (a clip of length 0 reads 1 once it has ended).
  float normalizedTime() const;
  // A state is current and has not reached the end of its non-looping clip.
  bool isPlaying() const { return playing_; }

  // Parameters need no declaration: setting one makes it; reading one never set gives 0 / false.
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // A trigger stays set until a transition consumes it or ResetTrigger clears it.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;

  void Update() override;

 private:
  const AnimationClip* Clip(std::string_view state) const;
  void Restart(const std::string& state);
  void ApplyTransitions();
  void Advance(double seconds);
  // Fires the events of the current clip in [from, to), or [from, to] with includeEnd; returns
  // false when delivery was cut short.
  bool Fire(const AnimationClip& clip, double from, double to, bool includeEnd);
  bool Deliver(const std::vector<std::string>& names, std::uint64_t generation);

  // Shared, so that a step keeps the clip it plays while a handler replaces it.
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
  std::shared_ptr<const AnimationClip> current_clip_;  // the clip of current_
  std::vector<Transition> transitions_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, bool, std::less<>> bools_;
  std::set<std::string, std::less<>> triggers_;
  std::string current_;
  double time_ = 0.0;
  double loops_ = 0.0;
  bool playing_ = false;
  // No transition held at the last look and nothing they read has changed since (parameters,
  // state, clips, transitions), so none holds now either.
  bool transitions_settled_ = false;
  std::uint64_t generation_ = 0;  // moves on every restart, so a step sees that a handler changed state
};

}  // namespace engine
