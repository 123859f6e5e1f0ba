#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/component.h"

namespace engine {

// Plays audio clips by name. Headless nothing sounds: the source records what it played (the
// latest kHistoryLimit plays) and counts as playing for the clip's length, taken from the
// engine's AudioClips (an unknown clip is 0 s long: it plays and ends at once), on the frame
// clock. The window backend plays the files behind the same calls. A muted source still plays,
// silently. Only an active, enabled source plays; disabling it stops it.
class AudioSource : public Component {
 public:
  static constexpr std::size_t kHistoryLimit = 1000;

  // One play, as recorded: the clip, the frame clock when it started, and how.
  struct Played {
    std::string clip;
    double time = 0.0;
    bool oneShot = false;
    bool muted = false;
    float volume = 1.0f;
  };

  std::string clip;
  // A looping clip plays until Stop (a looping clip of length 0 plays nothing).
  bool loop = false;
  float volume = 1.0f;
  bool mute = false;
  // Plays `clip` each time the source becomes active and enabled.
  bool playOnAwake = true;

  // Plays `clip` from its start, restarting it when it plays. An empty clip plays nothing.
  void Play();
  // Plays another clip once over whatever plays, without changing `clip`.
  void PlayOneShot(std::string_view clipName);
  // Stops `clip` and every one-shot.
  void Stop();
  // `clip` or a one-shot is still within its length.
  bool isPlaying() const;

  const std::deque<Played>& played() const { return played_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Record(std::string_view clipName, bool oneShot, double& endsAt);
  double Now() const;

  std::deque<Played> played_;
  bool clip_started_ = false;
  double clip_ends_ = 0.0;
  double clip_length_ = 0.0;
  double one_shots_end_ = 0.0;
};

}  // namespace engine
