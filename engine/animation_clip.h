#pragma once

#include <string>
#include <vector>

namespace engine {

// A named moment of a clip: when playback passes `time` seconds into the clip, the Animator calls
// OnAnimationEvent(name) on every component of its object.
struct AnimationEvent {
  float time = 0.0f;
  std::string name;
};

// One state of an Animator, as data: the state's name, the clip's length in seconds, whether it
// loops, its events, and an optional event delivered once when a non-looping clip reaches its end.
// The events need not be sorted. An event outside [0, length] never fires; a looping clip of
// length 0 stands still and fires nothing.
struct AnimationClip {
  std::string state;
  float length = 0.0f;
  bool loop = false;
  std::vector<AnimationEvent> events;
  std::string endEvent;
};

}  // namespace engine
