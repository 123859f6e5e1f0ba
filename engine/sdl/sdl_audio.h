#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/scene_components.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {
class AudioSource;
class Engine;
class Resources;
}  // namespace engine

namespace engine::sdl {

// Plays the engine's audio sources through SDL_mixer. Once a frame, Sync reads what every source
// recorded since the last call and plays the clip files found under the assets folder (the
// clip's path + ".ogg" or ".wav"); a clip without a file, or one that cannot be read (reported
// once), is silent.
//
// A clip registered as music (AudioClips::SetMusic) played as a source's own clip is the music:
// streamed, one at a time, fading in over kMusicFadeInMs (a new music replaces the one that
// sounds), looping while its source loops, fading out over kMusicFadeOutMs when its source stops early. Every other play is
// a sound on one of kVoices channels: from the file's start at the source's volume (followed
// while it sounds, 0 while the source is muted); a looping `clip` repeats. A new play of `clip`
// replaces its sound on that source; one-shots sound over it. A sound ends at the end of its
// file (a loop: when the source no longer plays), or when its source stops early (Stop before
// the clip's registered length), is disabled, deactivated or destroyed. With every channel busy
// a further play is dropped.
class SdlAudio {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kVoices = 16;
  static constexpr int kMusicFadeInMs = 600;
  static constexpr int kMusicFadeOutMs = 400;

  // With `openDevice` it opens the default output device; without one (no sound card, a test)
  // it goes on silently and plays nothing.
  SdlAudio(const Resources& resources, bool openDevice);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool deviceOpen() const { return open_; }
  // Whether OGG files can be decoded (SDL_mixer was built with a Vorbis decoder).
  static bool DecodesOgg();

  // Follows every audio source of the engine's scenes (the active one and the kept objects).
  void Sync(Engine& engine);

  // The sounds that sound now, by clip name, the music among them (tests).
  std::vector<std::string> Voices() const;
  // The volume (0 to 1) a sounding clip plays at; -1 when it does not sound.
  float VolumeOf(std::string_view clip) const;
  // The music that sounds ("" for none), and whether it is fading in or out.
  std::string music() const;
  bool musicFading() const;

 private:
  struct Voice {
    std::string name;
    Ref<AudioSource> source;
    bool oneShot = false;
    bool loop = false;
    double startedAt = 0.0;  // the frame clock of the play
    double length = 0.0;     // the clip's registered length
    int channel = -1;        // -1: the music
    bool stopping = false;   // the music fades out
  };
  // What has been seen of one source's record of plays: where its latest entry sits. The record
  // only appends and drops its oldest, so its entries never move while they are in it, and the
  // plays after that entry are the new ones however many old ones were dropped.
  struct Seen {
    Ref<AudioSource> source;
    std::uintptr_t latest = 0;  // the address of the latest entry seen; 0 before any
    bool alive = false;
  };

  Mix_Chunk* LoadChunk(const std::string& name);
  Mix_Music* LoadMusic(const std::string& name);
  void Start(AudioSource& source, const std::string& clip, bool oneShot, double at, Engine& engine);
  void Halt(Voice& voice);
  bool Sounding(const Voice& voice) const;
  static int MixVolume(const AudioSource& source);

  const Resources& resources_;
  bool subsystem_ = false;
  bool open_ = false;
  std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
  std::map<std::string, Mix_Music*, std::less<>> musics_;
  std::map<const AudioSource*, Seen> seen_;
  // Every audio source of the scenes, inactive ones too, in scene order.
  SceneComponents sources_;
  double last_sync_ = -1.0;  // the frame clock at the previous Sync; plays before it are old
  std::vector<Voice> voices_;
};

}  // namespace engine::sdl
