/*
 * Keeps a map from clip name to length in seconds. Set replaces unusable lengths before storing
 * them, so whatever Length returns is finite and at least 0, for unknown names too.
 */
#include "engine/audio_clips.h"

#include <cmath>

#include "engine/log.h"

namespace engine {

void AudioClips::Set(std::string name, float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    Log::Warning("audio clip \"" + name + "\" has no usable length; it is taken as 0 s");
    seconds = 0.0f;
  }
  lengths_.insert_or_assign(std::move(name), seconds);
}

bool AudioClips::Has(std::string_view name) const { return lengths_.find(name) != lengths_.end(); }

float AudioClips::Length(std::string_view name) const {
  auto it = lengths_.find(name);
  return it == lengths_.end() ? 0.0f : it->second;
}

}  // namespace engine
