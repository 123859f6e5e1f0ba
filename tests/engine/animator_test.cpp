/*
 * Drives an animator through whole engine steps and checks which events reach the components of
 * its object, and which state and time it is left in. A fixture holds one object with the animator
 * and a recorder that appends each event name to a shared list; a test adds clips, steps the
 * engine and compares that list. The first group covers event timing, looping, clip ends and
 * handlers that interfere during delivery. The second covers choosing states, by name or through
 * transitions that read parameters. Step lengths are binary fractions, so landing exactly on an
 * event's time is a real case and not a rounding accident.
 */
#include "engine/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::Component;
using engine::Engine;
using engine::GameObject;
using Names = std::vector<std::string>;

// Records the animation events its object gets; may act on one of them.
class EventLog : public Component {
 public:
  explicit EventLog(Names& log) : log_(log) {}
  void OnAnimationEvent(std::string_view name) override {
    // The name is recorded before the hook runs, so an event whose handler switches the state or
    // deactivates the object still shows in the list.
    log_.emplace_back(name);
    if (on_event) on_event(name);
  }
  std::function<void(std::string_view)> on_event;

 private:
  Names& log_;
};

// An object with an animator and an event log. Steps use times that floats hold exactly.
struct AnimatorFixture : ::testing::Test {
  // Declaration order matters: the object needs the engine, and the recorder keeps a reference to
  // this list. Being declared first, the list is also destroyed last, after the engine and its
  // components.
  Names log;
  Engine engine;
  GameObject& object = engine.activeScene().CreateObject("fish");
  Animator& animator = object.AddComponent<Animator>();
  EventLog& events = object.AddComponent<EventLog>(log);

  void Step(float seconds) { engine.Step(seconds); }
};

AnimationClip Clip(std::string state, float length, bool loop, std::vector<engine::AnimationEvent> events = {},
                   std::string end = "") {
  return AnimationClip{std::move(state), length, loop, std::move(events), std::move(end)};
}

using AnimatorEvents = AnimatorFixture;

// A step from one time to another fires the events at or after its start and before its end. An
// event at 0 therefore fires in the very first step, and one that a step lands on waits for the
// next step. The clip lists its events out of order on purpose.
TEST_F(AnimatorEvents, FireOnceWhenPlaybackPassesTheirTimes) {
  animator.AddClip(Clip("swim", 1.0f, false, {{0.5f, "b"}, {0.25f, "a"}, {0.0f, "start"}}));
  struct Expect {
    float step;
    Names log;
  };
  // The times after the six steps are 0.125, 0.25, 0.375, 0.5, 0.625 and 0.75. "a" at 0.25 thus
  // appears in the third row and "b" at 0.5 in the fifth, each one step after playback lands on
  // it.
  const Expect steps[] = {
      {0.125f, {"start"}},
      {0.125f, {"start"}},  // lands on 0.25: "a" fires when playback moves past it
      {0.125f, {"start", "a"}},
      {0.125f, {"start", "a"}},
      {0.125f, {"start", "a", "b"}},
      {0.125f, {"start", "a", "b"}},
  };
  for (const Expect& e : steps) {
    Step(e.step);
    EXPECT_EQ(log, e.log) << "at " << animator.time();
  }
}

TEST_F(AnimatorEvents, ALargeStepFiresEveryEventItCrossesInOrder) {
  // The list gives "b" before "a", yet delivery follows time. "late" at 0.875 lies beyond the 0.75
  // reached and must not fire.
  animator.AddClip(Clip("swim", 1.0f, false, {{0.5f, "b"}, {0.25f, "a"}, {0.875f, "late"}}));
  Step(0.75f);
  EXPECT_EQ(log, (Names{"a", "b"}));
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.75f);
}

TEST_F(AnimatorEvents, LoopWrapFiresThemAgainOncePerLoop) {
  animator.AddClip(Clip("swim", 1.0f, true, {{0.5f, "tail"}, {0.0f, "begin"}}));
  Step(0.75f);
  EXPECT_EQ(log, (Names{"begin", "tail"}));
  Step(0.5f);  // wraps to 0.25: "begin" of the second loop
  EXPECT_EQ(log, (Names{"begin", "tail", "begin"}));
  Step(0.5f);
  EXPECT_EQ(log, (Names{"begin", "tail", "begin", "tail"}));
  // For a looping clip the normalized time keeps counting whole loops: 0.75 + 0.5 + 0.5 gives
  // 1.75, meaning one full loop and three quarters of the second.
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 1.75f);
  log.clear();
  Step(2.0f);  // two whole loops in one step
  // From 1.75 to 3.75 playback crosses 2.0, 2.5, 3.0 and 3.5, which gives two "begin" and two
  // "tail" in turn.
  EXPECT_EQ(log, (Names{"begin", "tail", "begin", "tail"}));
  EXPECT_TRUE(animator.isPlaying());
}

// The step crosses "tail" 1000 times, but only kMaxLoopsPerStep loops deliver it, which bounds the
// work after a long stall. The cap touches events alone: the time still advances by the full
// 1000.25, leaving 0.25 within the loop.
TEST_F(AnimatorEvents, HugeStepFiresAtMostTheCappedLoopsButKeepsTheTime) {
  animator.AddClip(Clip("swim", 1.0f, true, {{0.5f, "tail"}}));
  Step(1000.25f);
  EXPECT_EQ(log.size(), static_cast<std::size_t>(Animator::kMaxLoopsPerStep));
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 1000.25f);
  EXPECT_FLOAT_EQ(animator.time(), 0.25f);
}

// An event placed exactly at the clip's length cannot wait for playback to move past it, so it
// fires as the clip ends, just before the end event. The second step would reach 1.25, but the
// time is held at the length, 1.0.
TEST_F(AnimatorEvents, EndEventOnceThenTheClipStaysAtItsEnd) {
  animator.AddClip(Clip("die", 1.0f, false, {{1.0f, "last"}, {0.5f, "mid"}}, "DoneDieAnim"));
  Step(0.5f);
  EXPECT_EQ(log, (Names{}));
  EXPECT_TRUE(animator.isPlaying());
  Step(0.75f);
  EXPECT_EQ(log, (Names{"mid", "last", "DoneDieAnim"}));
  for (int i = 0; i < 5; ++i) Step(0.5f);
  EXPECT_EQ(log, (Names{"mid", "last", "DoneDieAnim"}));
  EXPECT_FALSE(animator.isPlaying());
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 1.0f);
  EXPECT_EQ(animator.currentState(), "die");

  log.clear();
  // Naming the current state restarts it here because the clip has finished; while it is still
  // running the same call changes nothing.
  animator.Play("die");  // a new play ends again
  EXPECT_TRUE(animator.isPlaying());
  Step(2.0f);
  EXPECT_EQ(log, (Names{"mid", "last", "DoneDieAnim"}));
}

TEST_F(AnimatorEvents, ClipOfLengthZeroEndsInItsFirstStep) {
  animator.AddClip(Clip("pop", 0.0f, false, {{0.0f, "at0"}}, "DestroyMe"));
  Step(0.125f);
  EXPECT_EQ(log, (Names{"at0", "DestroyMe"}));
  // A clip without length counts as complete, so its normalized time is 1 rather than the result
  // of a division by zero.
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 1.0f);
}

TEST_F(AnimatorEvents, SpeedScalesTheStep) {
  struct Case {
    float speed;
    int steps_to_end;
  };
  // A step of 0.25 advances the clip by 0.25 times the speed: at speed 2 that is 0.5, so the
  // one-second clip ends after 2 steps, and at speed 0.5 it is 0.125, so it takes 8.
  for (const Case c : {Case{1.0f, 4}, Case{2.0f, 2}, Case{0.5f, 8}}) {
    SCOPED_TRACE(c.speed);
    log.clear();
    animator.AddClip(Clip("shoot", 1.0f, false, {}, "EndShooting"));
    animator.Play("shoot");
    animator.speed = c.speed;
    int steps = 0;
    // The bound of 20 turns an end event that never comes into a failed count instead of an
    // endless loop.
    while (log.empty() && steps < 20) {
      Step(0.25f);
      ++steps;
    }
    EXPECT_EQ(steps, c.steps_to_end);
  }
  animator.Play("shoot");
  animator.speed = 0.0f;
  Step(5.0f);
  EXPECT_FLOAT_EQ(animator.time(), 0.0f);
}

TEST_F(AnimatorEvents, GoToEveryComponentOfTheObjectEnabledOrNot) {
  Names second;
  auto& other = object.AddComponent<EventLog>(second);
  // Disabling a component does not stop animation events from reaching it; only belonging to
  // another object does, as the third recorder shows.
  other.SetEnabled(false);
  GameObject& elsewhere = engine.activeScene().CreateObject("other");
  Names third;
  elsewhere.AddComponent<EventLog>(third);
  animator.AddClip(Clip("swim", 1.0f, false, {{0.0f, "go"}}));
  Step(0.125f);
  EXPECT_EQ(log, (Names{"go"}));
  EXPECT_EQ(second, (Names{"go"}));
  EXPECT_TRUE(third.empty());
}

// The switch happens at 0.25 of a one-second step. The remaining 0.75 is discarded, not handed to
// the new state, so "normal" stands at 0 and its own event stays silent, as do "after" and the end
// event of "big".
TEST_F(AnimatorEvents, AHandlerThatPlaysAnotherStateDropsTheRestOfTheStep) {
  animator.AddClip(Clip("big", 1.0f, false, {{0.25f, "FinishBiggerEffect"}, {0.5f, "after"}}, "end"));
  animator.AddClip(Clip("normal", 1.0f, true, {{0.75f, "normalEvent"}}));
  events.on_event = [&](std::string_view name) {
    if (name == "FinishBiggerEffect") animator.Play("normal");
  };
  Step(1.0f);
  EXPECT_EQ(log, (Names{"FinishBiggerEffect"}));
  EXPECT_EQ(animator.currentState(), "normal");
  EXPECT_FLOAT_EQ(animator.time(), 0.0f);
}

TEST_F(AnimatorEvents, AHandlerThatDeactivatesTheObjectStopsDelivery) {
  animator.AddClip(Clip("net", 1.0f, false, {{0.25f, "DestroyMe"}, {0.5f, "after"}}, "end"));
  // The step alone would reach 0.5 and the clip's end, so the activity of the object has to be
  // checked between events, not only once per step.
  events.on_event = [&](std::string_view) { object.SetActive(false); };
  Step(1.0f);
  EXPECT_EQ(log, (Names{"DestroyMe"}));
}

TEST_F(AnimatorEvents, DisabledAnimatorHoldsItsClip) {
  animator.AddClip(Clip("swim", 1.0f, false, {{0.25f, "a"}}));
  animator.SetEnabled(false);
  Step(0.5f);
  EXPECT_TRUE(log.empty());
  EXPECT_FLOAT_EQ(animator.time(), 0.0f);
  animator.SetEnabled(true);
  // Time spent disabled is not caught up: this step runs from 0 to 0.5 and crosses "a" once.
  Step(0.5f);
  EXPECT_EQ(log, (Names{"a"}));
}

using AnimatorStates = AnimatorFixture;

TEST_F(AnimatorStates, FirstClipIsCurrentAndPlayByNameLeavesARunningStateAlone) {
  EXPECT_EQ(animator.currentState(), "");
  EXPECT_FALSE(animator.isPlaying());
  animator.AddClip(Clip("idle", 1.0f, true));
  animator.AddClip(Clip("IAPBlink_New", 2.0f, true));
  EXPECT_EQ(animator.currentState(), "idle");
  EXPECT_TRUE(animator.HasState("IAPBlink_New"));
  Step(0.5f);
  animator.Play("IAPBlink_New");
  EXPECT_EQ(animator.currentState(), "IAPBlink_New");
  Step(0.5f);
  // The new state began at 0, so half a second of a two-second clip gives 0.25. Had it kept the
  // 0.5 seconds of "idle", this would read 0.5.
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.25f);
  animator.Play("IAPBlink_New");  // already playing: it goes on, as when called every frame
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.25f);
}

TEST_F(AnimatorStates, UnknownStateIsReportedAndChangesNothing) {
  animator.AddClip(Clip("idle", 1.0f, true));
  Step(0.5f);
  engine::LogCapture capture;
  animator.Play("nope");
  EXPECT_TRUE(capture.contains("nope"));
  EXPECT_EQ(animator.currentState(), "idle");
  EXPECT_FLOAT_EQ(animator.time(), 0.5f);
}

TEST_F(AnimatorStates, ParametersReadBackAndDefaultToZero) {
  EXPECT_EQ(animator.GetInteger("m_type"), 0);
  EXPECT_FALSE(animator.GetBool("hidden"));
  EXPECT_FALSE(animator.GetTrigger("shoot"));
  animator.SetInteger("m_type", 7);
  animator.SetInteger("m_type", -2);
  animator.SetBool("hidden", true);
  animator.SetTrigger("shoot");
  EXPECT_EQ(animator.GetInteger("m_type"), -2);
  EXPECT_TRUE(animator.GetBool("hidden"));
  // Reading a trigger does not consume it; it stays set until it is reset or a transition uses it.
  EXPECT_TRUE(animator.GetTrigger("shoot"));
  animator.ResetTrigger("shoot");
  EXPECT_FALSE(animator.GetTrigger("shoot"));
}

TEST_F(AnimatorStates, IntParameterTransitionFiresWhenItEqualsAndDoesNotRestartItsTarget) {
  using Condition = Animator::Transition::Condition;
  animator.AddClip(Clip("swim", 1.0f, true));
  animator.AddClip(Clip("die", 4.0f, false, {}, "DoneDieAnim"));
  animator.AddClip(Clip("hurt", 1.0f, true));
  animator.AddTransition({"swim", "hurt", Condition::IntEquals, "m_state", 2});
  // An empty source state lets the transition start from whichever state is current, while the one
  // above it applies only in "swim".
  animator.AddTransition({"", "die", Condition::IntEquals, "m_state", 3});

  animator.SetInteger("m_state", 1);
  Step(0.5f);
  EXPECT_EQ(animator.currentState(), "swim");
  animator.SetInteger("m_state", 3);
  Step(0.5f);
  EXPECT_EQ(animator.currentState(), "die");
  EXPECT_FLOAT_EQ(animator.time(), 0.5f);  // entered at 0, then this frame's step
  Step(0.5f);
  EXPECT_FLOAT_EQ(animator.time(), 1.0f);  // the lasting condition does not restart it

  animator.SetInteger("m_state", 2);  // only from "swim"
  Step(0.5f);
  EXPECT_EQ(animator.currentState(), "die");
}

TEST_F(AnimatorStates, BoolTransitionFollowsTheValue) {
  using Condition = Animator::Transition::Condition;
  animator.AddClip(Clip("shown", 1.0f, true));
  animator.AddClip(Clip("hidden", 1.0f, true));
  // The fifth value is the integer that IntEquals compares; BoolIs ignores it and compares with
  // the sixth.
  animator.AddTransition({"shown", "hidden", Condition::BoolIs, "hide", 0, true});
  animator.AddTransition({"hidden", "shown", Condition::BoolIs, "hide", 0, false});
  Step(0.25f);
  EXPECT_EQ(animator.currentState(), "shown");  // an unset bool reads false
  animator.SetBool("hide", true);
  Step(0.25f);
  EXPECT_EQ(animator.currentState(), "hidden");
  animator.SetBool("hide", false);
  Step(0.25f);
  EXPECT_EQ(animator.currentState(), "shown");
}

TEST_F(AnimatorStates, TriggerIsConsumedByTheTransitionItFires) {
  using Condition = Animator::Transition::Condition;
  animator.AddClip(Clip("idle", 1.0f, true));
  animator.AddClip(Clip("fire", 1.0f, false));
  animator.AddTransition({"", "fire", Condition::Trigger, "shoot"});

  animator.SetTrigger("shoot");
  Step(0.25f);
  EXPECT_EQ(animator.currentState(), "fire");
  EXPECT_FALSE(animator.GetTrigger("shoot"));
  animator.Play("idle");
  // Were the trigger still set, this step would go straight back to "fire", since that transition
  // accepts every source state.
  Step(0.25f);
  EXPECT_EQ(animator.currentState(), "idle");  // consumed: it fired once

  // A trigger into the current state restarts it.
  animator.SetTrigger("shoot");
  Step(0.25f);
  // "fire" has already played 0.25 here. The trigger sends it back to 0 before the step advances
  // it, so it ends at 0.25 and not at 0.5. A lasting integer condition, in contrast, leaves its
  // target running.
  animator.SetTrigger("shoot");
  Step(0.25f);
  EXPECT_EQ(animator.currentState(), "fire");
  EXPECT_FLOAT_EQ(animator.time(), 0.25f);
}

// Both transitions out of "a" wait for "go", and the one added first wins and consumes it. "next"
// already holds as well, but "b" is entered only in this update, so its transition has to wait for
// the following one and the trigger stays set until then.
TEST_F(AnimatorStates, OneTransitionPerUpdateTheFirstThatHolds) {
  using Condition = Animator::Transition::Condition;
  animator.AddClip(Clip("a", 1.0f, true));
  animator.AddClip(Clip("b", 1.0f, true));
  animator.AddClip(Clip("c", 1.0f, true));
  animator.AddTransition({"a", "b", Condition::Trigger, "go"});
  animator.AddTransition({"a", "c", Condition::Trigger, "go"});
  animator.AddTransition({"b", "c", Condition::Trigger, "next"});
  animator.SetTrigger("go");
  animator.SetTrigger("next");
  Step(0.25f);
  EXPECT_EQ(animator.currentState(), "b");
  EXPECT_TRUE(animator.GetTrigger("next"));
  Step(0.25f);
  EXPECT_EQ(animator.currentState(), "c");
}

// Transitions that did not hold are looked at again once anything they read changes: a parameter,
// the state (played by name), a clip that appears for their target, or a transition added later.
TEST_F(AnimatorStates, ATransitionThatDidNotHoldFiresOnceWhatItReadsChanges) {
  using Condition = Animator::Transition::Condition;
  animator.AddClip(Clip("swim", 1.0f, true));
  animator.AddClip(Clip("rest", 1.0f, true));
  // A transition may name a target that has no clip yet; it cannot fire until one is added, even
  // though its condition holds.
  animator.AddTransition({"swim", "hurt", Condition::IntEquals, "m_state", 2});
  animator.AddTransition({"rest", "swim", Condition::BoolIs, "wake", 0, true});
  animator.SetInteger("m_state", 2);
  Step(0.25f);
  Step(0.25f);
  EXPECT_EQ(animator.currentState(), "swim");  // no clip "hurt" yet
  animator.AddClip(Clip("hurt", 1.0f, true));
  Step(0.25f);
  EXPECT_EQ(animator.currentState(), "hurt");

  animator.Play("rest");
  Step(0.25f);
  Step(0.25f);
  EXPECT_EQ(animator.currentState(), "rest");
  animator.SetBool("wake", true);
  Step(0.25f);
  EXPECT_EQ(animator.currentState(), "swim");
  // Two conditions held in the step before, but an update takes one transition, so the move on to
  // "hurt" comes a step later.
  Step(0.25f);
  EXPECT_EQ(animator.currentState(), "hurt");  // m_state is still 2, from "swim"

  // The condition is true already when the transition is added, so it must be evaluated without
  // any parameter changing.
  animator.AddTransition({"hurt", "rest", Condition::IntEquals, "m_state", 2});
  Step(0.25f);
  EXPECT_EQ(animator.currentState(), "rest");
}

// A clip replaced while its own events are delivered plays on for the rest of that step; the
// next step plays the new clip of the current state.
TEST_F(AnimatorEvents, AClipReplacedByAHandlerTakesOverFromTheNextStep) {
  animator.AddClip(Clip("swim", 1.0f, true, {{0.25f, "a"}, {0.5f, "b"}}));
  bool replaced = false;
  events.on_event = [&](std::string_view name) {
    if (name == "a" && !replaced) {
      replaced = true;
      // The replacement has the same state name, so the position carries over: the first step
      // still ends at 0.75, and the next continues from there. With the old one-second clip that
      // next step would wrap and fire "a" and "b" again instead of "late".
      animator.AddClip(Clip("swim", 2.0f, true, {{1.5f, "late"}}));
    }
  };
  Step(0.75f);
  EXPECT_EQ(log, (Names{"a", "b"}));
  EXPECT_EQ(animator.currentState(), "swim");
  Step(1.0f);  // 0.75 to 1.75 of the 2-second clip
  EXPECT_EQ(log, (Names{"a", "b", "late"}));
  EXPECT_FLOAT_EQ(animator.time(), 1.75f);
}

}  // namespace
