/*
 * Keeps a table from clip name to length and music flag; both setters pass the length through one
 * check first, and the lookups give false or 0 for a name that is not there.
 */
#include "engine/audio_clips.h"

#include <cmath>

#include "engine/log.h"

namespace engine {

namespace {

float UsableLength(const std::string& name, float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    Log::Warning("audio clip \"" + name + "\" has no usable length; it is taken as 0 s");
    return 0.0f;
  }
  return seconds;
}

}  // namespace

void AudioClips::Set(std::string name, float seconds) {
  // Taken before the next line moves the name away, as the warning quotes it.
  const float length = UsableLength(name, seconds);
  // Replaces the whole entry, so a name once registered as music is no longer music after this.
  clips_.insert_or_assign(std::move(name), Clip{length, false});
}

void AudioClips::SetMusic(std::string name, float seconds) {
  const float length = UsableLength(name, seconds);
  clips_.insert_or_assign(std::move(name), Clip{length, true});
}

bool AudioClips::Has(std::string_view name) const { return clips_.find(name) != clips_.end(); }

bool AudioClips::IsMusic(std::string_view name) const {
  auto it = clips_.find(name);
  return it != clips_.end() && it->second.music;
}

float AudioClips::Length(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? 0.0f : it->second.seconds;
}

}  // namespace engine
