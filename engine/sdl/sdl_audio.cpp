/*
 * Turns the plays that audio sources record into SDL_mixer channels and one music stream. Sync
 * does the frame's work in three passes: it stops or updates the voices already listed, walks the
 * sources for plays newer than the last one seen and hands them to Start, then forgets the sources
 * that are gone. Start loads the clip through the two caches and adds a Voice, which the next Sync
 * follows. A voice's channel number is its state: 0 or more is a mixer channel, -1 the music, -2
 * finished and waiting to be erased.
 */
#include "engine/sdl/sdl_audio.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"

namespace engine::sdl {

SdlAudio::SdlAudio(const Resources& resources, bool openDevice)
    : resources_(resources), sources_([](const Component& c) { return c.As<AudioSource>() != nullptr; }) {
  if (!openDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("no audio: ") + SDL_GetError() + "; the game is silent");
    return;
  }
  // The subsystem and the device are recorded apart because either step can fail alone; the
  // destructor then undoes just the steps that succeeded.
  subsystem_ = true;
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudioDevice(kRate, MIX_DEFAULT_FORMAT, 2, 1024, nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE) != 0) {
    Log::Info(std::string("no audio device: ") + Mix_GetError() + "; the game is silent");
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kVoices);
}

SdlAudio::~SdlAudio() {
  // Playback stops before the chunks and the music are freed, since the mixer reads from them
  // while they sound. The device closes after that, and the library and subsystem go last.
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  for (auto& [name, chunk] : chunks_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  for (auto& [name, music] : musics_) {
    if (music) Mix_FreeMusic(music);
  }
  if (open_) Mix_CloseAudio();
  if (subsystem_) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlAudio::DecodesOgg() { return (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0; }

Mix_Chunk* SdlAudio::LoadChunk(const std::string& name) {
  auto it = chunks_.find(name);
  // A null entry is a remembered miss, so finding the name is not the same as having a sound.
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (std::optional<std::filesystem::path> file = resources_.FindAssetFile(name, {".ogg", ".wav"})) {
    chunk = Mix_LoadWAV(file->c_str());
    if (!chunk) {
      Log::Warning("the sound \"" + file->string() + "\" cannot be read (" + Mix_GetError() + "); it stays silent");
    }
  }
  // A miss is kept too: the folder is not searched again at every play.
  chunks_.emplace(name, chunk);
  return chunk;
}

Mix_Music* SdlAudio::LoadMusic(const std::string& name) {
  auto it = musics_.find(name);
  if (it != musics_.end()) return it->second;
  Mix_Music* music = nullptr;
  if (std::optional<std::filesystem::path> file = resources_.FindAssetFile(name, {".ogg", ".wav"})) {
    music = Mix_LoadMUS(file->c_str());
    if (!music) {
      Log::Warning("the music \"" + file->string() + "\" cannot be read (" + Mix_GetError() + "); it stays silent");
    }
  }
  musics_.emplace(name, music);
  return music;
}

int SdlAudio::MixVolume(const AudioSource& source) {
  if (source.mute) return 0;
  // NaN is tested first because clamp would let it through to lround. A volume of 0.5 gives 64 of
  // SDL_mixer's 128.
  const float v = std::isnan(source.volume) ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f);
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

void SdlAudio::Halt(Voice& voice) {
  if (voice.channel >= 0) {
    Mix_HaltChannel(voice.channel);
    voice.channel = -2;  // gone
  } else if (voice.channel == -1 && !voice.stopping) {
    // The music keeps channel -1 while it fades, so Sounding still reports it and Sync erases it
    // once the fade is over. The stopping flag keeps later frames from starting the fade again.
    Mix_FadeOutMusic(kMusicFadeOutMs);
    voice.stopping = true;
  }
}

bool SdlAudio::Sounding(const Voice& voice) const {
  if (voice.channel >= 0) return Mix_Playing(voice.channel) != 0;
  if (voice.channel == -1) return Mix_PlayingMusic() != 0;
  return false;
}

void SdlAudio::Start(AudioSource& source, const std::string& clip, bool oneShot, double at, Engine& engine) {
  if (!oneShot) {
    // Playing `clip` again restarts it.
    for (Voice& v : voices_) {
      if (v.source.get() == &source && !v.oneShot && v.channel >= 0) Halt(v);
    }
  }
  Voice voice;
  voice.name = clip;
  voice.source = source.ref<AudioSource>();
  voice.oneShot = oneShot;
  voice.loop = !oneShot && source.loop;
  voice.startedAt = at;
  voice.length = engine.audioClips().Length(clip);
  if (engine.audioClips().IsMusic(clip) && !oneShot) {
    Mix_Music* music = LoadMusic(clip);
    if (!music) return;
    // One music at a time: the new one replaces the old.
    for (Voice& v : voices_) {
      // The old music's voice is retired by hand: Mix_PlayingMusic does not say which music
      // sounds, so the old voice would otherwise pass for the new one.
      if (v.channel == -1) v.channel = -2;
    }
    Mix_HaltMusic();
    Mix_VolumeMusic(MixVolume(source));
    // The loop counts differ: a single play is 1 for music but 0 for Mix_PlayChannel below. In
    // both, -1 repeats without end.
    if (Mix_FadeInMusic(music, voice.loop ? -1 : 1, kMusicFadeInMs) != 0) return;
    voice.channel = -1;
    voices_.push_back(std::move(voice));
    return;
  }
  Mix_Chunk* chunk = LoadChunk(clip);
  if (!chunk) return;
  const int channel = Mix_PlayChannel(-1, chunk, voice.loop ? -1 : 0);
  if (channel < 0) return;  // every channel is busy: the play is dropped
  // A channel that ended on its own may carry a voice still listed: it is that voice's no more.
  for (Voice& v : voices_) {
    if (v.channel == channel) v.channel = -2;
  }
  Mix_Volume(channel, MixVolume(source));
  voice.channel = channel;
  voices_.push_back(std::move(voice));
}

void SdlAudio::Sync(Engine& engine) {
  const double now = engine.time().frameClock();
  // Sources met in the walk below are marked alive again; the entries still unmarked at the end
  // are erased.
  for (auto& [key, seen] : seen_) seen.alive = false;

  // The voices that ended, and those whose source stopped them, go first, so that their
  // channels are free for the new plays.
  if (open_) {
    for (Voice& v : voices_) {
      if (v.channel == -2) continue;
      const AudioSource* source = v.source.get();
      if (!source || !source->isActiveAndEnabled()) {
        Halt(v);
      } else if (!source->isPlaying() && (v.loop || now < v.startedAt + v.length)) {
        // A source that stops playing before the clip's registered end was stopped early. With a
        // start at 10.0 and a length of 2.0, a stop seen at 11.5 halts the sound, while one seen
        // at 12.1 lets the file ring out.
        Halt(v);
      } else if (v.channel >= 0) {
        Mix_Volume(v.channel, MixVolume(*source));
      } else if (v.channel == -1 && !v.stopping) {
        Mix_VolumeMusic(MixVolume(*source));
      }
      if (!Sounding(v)) v.channel = -2;
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.channel == -2; }),
                  voices_.end());
  }

  // Inactive objects are walked too, so a source that comes back does not replay its old plays.
  for (Component* kept : sources_.Of(engine)) {
    auto* source = kept->As<AudioSource>();
    Seen& seen = seen_[source];
    // A source not seen before (or a new one where a destroyed one was): the plays since the
    // last Sync are new.
    const bool fresh = seen.source.get() != source;
    if (fresh) seen = Seen{source->ref<AudioSource>()};
    seen.alive = true;
    const auto& played = source->played();
    if (played.empty()) continue;
    // The search runs back from the newest play. With four plays and the second one seen last,
    // first goes from 4 to 2 and the last two start. If the entry seen last was dropped from the
    // record, first reaches 0 and all that remain are new.
    std::size_t first = played.size();
    if (fresh) {
      while (first > 0 && played[first - 1].time >= last_sync_) --first;
    } else {
      while (first > 0 && reinterpret_cast<std::uintptr_t>(&played[first - 1]) != seen.latest) --first;
    }
    if (open_) {
      for (std::size_t i = first; i < played.size(); ++i) {
        Start(*source, played[i].clip, played[i].oneShot, played[i].time, engine);
      }
    }
    // This moves on without a device too.
    seen.latest = reinterpret_cast<std::uintptr_t>(&played.back());
  }
  for (auto it = seen_.begin(); it != seen_.end();) {
    it = it->second.alive ? std::next(it) : seen_.erase(it);
  }
  last_sync_ = now;
}

std::vector<std::string> SdlAudio::Voices() const {
  std::vector<std::string> names;
  for (const Voice& v : voices_) {
    if (v.channel != -2 && Sounding(v)) names.push_back(v.name);
  }
  return names;
}

float SdlAudio::VolumeOf(std::string_view clip) const {
  for (const Voice& v : voices_) {
    if (v.name != clip || v.channel == -2 || !Sounding(v)) continue;
    // A volume of -1 asks the mixer for the current value and changes nothing.
    const int volume = v.channel >= 0 ? Mix_Volume(v.channel, -1) : Mix_VolumeMusic(-1);
    return static_cast<float>(volume) / MIX_MAX_VOLUME;
  }
  return -1.0f;
}

std::string SdlAudio::music() const {
  for (const Voice& v : voices_) {
    if (v.channel == -1 && Sounding(v)) return v.name;
  }
  return "";
}

bool SdlAudio::musicFading() const { return open_ && Mix_FadingMusic() != MIX_NO_FADING; }

}  // namespace engine::sdl
