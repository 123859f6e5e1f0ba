#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"

namespace engine {
class AudioSource;
class Engine;
class Resources;
}  // namespace engine

namespace engine::sdl {

// Plays the engine's audio sources through SDL audio. Once a frame, Sync reads what every source
// recorded since the last call and mixes the clip files found under the assets folder (the clip's
// path + ".wav"); a clip without a file, or one that cannot be read, is silent.
//
// A play sounds from the file's start at the source's volume (followed while it sounds), silent
// while the source is muted; a looping `clip` repeats. A new play of `clip` replaces its voice on that
// source; one-shots sound over it. A voice ends at the end of its file (a loop: when the source
// no longer plays), or when its source stops early (Stop before the clip's registered length),
// is disabled, deactivated or destroyed. At most kVoices sound at once; a further play is dropped.
class SdlAudio {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kVoices = 16;

  // With `openDevice` it opens the default output device, and without one (no sound card, a
  // test) it goes on silently: Sync still tracks the voices and Mix can be called by hand.
  SdlAudio(const Resources& resources, bool openDevice);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool deviceOpen() const { return device_ != 0; }

  // Follows every audio source of the engine's scenes (the active one and the kept objects).
  void Sync(Engine& engine);

  // Writes the mix of the sounding voices into `frames` interleaved stereo frames of `out` at
  // kRate, clamped to -1..1, and moves the voices on (the device calls it from its own thread; a
  // test calls it directly). A negative count writes nothing.
  void Mix(float* out, int frames);

  // The voices that sound now, by clip name (tests).
  std::vector<std::string> Voices() const;

 private:
  struct Clip {
    std::vector<float> samples;  // interleaved stereo at kRate
  };
  struct Voice {
    std::shared_ptr<const Clip> clip;
    std::string name;
    // Read on the main thread only (Sync); the device's thread touches the samples alone.
    Ref<AudioSource> source;
    bool oneShot = false;
    bool loop = false;
    double startedAt = 0.0;  // the frame clock of the play
    double length = 0.0;     // the clip's registered length
    float volume = 1.0f;     // the source's volume, or 0 while muted
    std::size_t position = 0;
    bool ended = false;
  };
  // What has been seen of one source's record of plays: where its latest entry sits. The record
  // only appends and drops its oldest, so its entries never move while they are in it, and the
  // plays after that entry are the new ones however many old ones were dropped.
  struct Seen {
    Ref<AudioSource> source;
    std::uintptr_t latest = 0;  // the address of the latest entry seen; 0 before any
    bool alive = false;
  };

  std::shared_ptr<const Clip> LoadClip(const std::string& name);
  void Start(AudioSource& source, const std::string& clip, bool oneShot, double at, Engine& engine);
  static void Callback(void* self, Uint8* stream, int bytes);

  const Resources& resources_;
  SDL_AudioDeviceID device_ = 0;
  bool audio_subsystem_ = false;
  std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
  std::map<const AudioSource*, Seen> seen_;
  double last_sync_ = -1.0;  // the frame clock at the previous Sync; plays before it are old
  mutable std::mutex mutex_;  // guards voices_ between Sync and the device's thread
  std::vector<Voice> voices_;
};

}  // namespace engine::sdl
