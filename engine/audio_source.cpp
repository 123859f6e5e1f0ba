/*
 * Turns each play into a history entry and an end time on the engine's frame clock. Play and
 * PlayOneShot both go through Record, which refuses an empty name or an inactive source. isPlaying
 * compares the clock with the stored ends, so nothing has to tick.
 */
#include "engine/audio_source.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

double AudioSource::Now() const { return engine().time().frameClock(); }

bool AudioSource::Record(std::string_view clipName, bool oneShot, double& endsAt) {
  if (clipName.empty() || !isActiveAndEnabled()) return false;
  const double now = Now();
  const double length = engine().audioClips().Length(clipName);
  endsAt = now + length;
  played_.push_back({std::string(clipName), now, oneShot, mute, volume});
  if (played_.size() > kHistoryLimit) played_.pop_front();
  return true;
}

void AudioSource::Play() {
  double ends = 0.0;
  if (!Record(clip, false, ends)) return;
  clip_started_ = true;
  clip_ends_ = ends;
  clip_length_ = engine().audioClips().Length(clip);
}

void AudioSource::PlayOneShot(std::string_view clipName) {
  double ends = 0.0;
  // One end time covers all one-shots: a 1 s clip started at 2 under one ending at 5 leaves it at
  // 5.
  if (Record(clipName, true, ends)) one_shots_end_ = std::max(one_shots_end_, ends);
}

void AudioSource::Stop() {
  clip_started_ = false;
  if (HasObject()) one_shots_end_ = std::min(one_shots_end_, Now());
}

bool AudioSource::isPlaying() const {
  if (!HasObject()) return false;
  const double now = Now();
  // The length is the one Play saw, so changing `clip` afterwards does not affect a running loop.
  const bool clip_on = clip_started_ && (now < clip_ends_ || (loop && clip_length_ > 0.0));
  return clip_on || now < one_shots_end_;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
