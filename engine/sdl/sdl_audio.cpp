#include "engine/sdl/sdl_audio.h"

#include <algorithm>
#include <cstring>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"

namespace engine::sdl {

SdlAudio::SdlAudio(const Resources& resources, bool openDevice) : resources_(resources) {
  if (!openDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("no audio: ") + SDL_GetError() + "; the game is silent");
    return;
  }
  audio_subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device takes, so Mix always sees kRate stereo.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Log::Info(std::string("no audio device: ") + SDL_GetError() + "; the game is silent");
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (audio_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
  static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

std::shared_ptr<const SdlAudio::Clip> SdlAudio::LoadClip(const std::string& name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  std::shared_ptr<Clip> clip;
  if (std::optional<std::filesystem::path> file = resources_.FindAssetFile(name, {".wav"})) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file->c_str(), &spec, &data, &length)) {
      Log::Warning("the sound \"" + file->string() + "\" cannot be read (" + SDL_GetError() + "); it stays silent");
    } else {
      SDL_AudioStream* stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, kRate);
      if (stream && SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 &&
          SDL_AudioStreamFlush(stream) == 0) {
        const int available = SDL_AudioStreamAvailable(stream);
        auto converted = std::make_shared<Clip>();
        converted->samples.resize(static_cast<std::size_t>(available) / sizeof(float));
        const int got = SDL_AudioStreamGet(stream, converted->samples.data(), available);
        converted->samples.resize(static_cast<std::size_t>(std::max(got, 0)) / sizeof(float) / 2 * 2);
        clip = std::move(converted);
      } else {
        Log::Warning("the sound \"" + file->string() + "\" cannot be converted (" + SDL_GetError() +
                     "); it stays silent");
      }
      if (stream) SDL_FreeAudioStream(stream);
      SDL_FreeWAV(data);
    }
  }
  // A miss is kept too: the folder is not searched again at every play.
  clips_.emplace(name, clip);
  return clip;
}

void SdlAudio::Start(AudioSource& source, const std::string& clip, bool oneShot, double at, Engine& engine) {
  std::shared_ptr<const Clip> data = LoadClip(clip);
  std::lock_guard<std::mutex> lock(mutex_);
  if (!oneShot) {
    // Playing `clip` again restarts it.
    for (Voice& v : voices_) {
      if (v.source.get() == &source && !v.oneShot) v.ended = true;
    }
  }
  if (!data || data->samples.empty()) return;
  const auto sounding = std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.ended; });
  if (sounding >= kVoices) return;
  Voice voice;
  voice.clip = std::move(data);
  voice.name = clip;
  voice.source = source.ref<AudioSource>();
  voice.oneShot = oneShot;
  voice.loop = !oneShot && source.loop;
  voice.startedAt = at;
  voice.length = engine.audioClips().Length(clip);
  voice.volume = source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f);
  voices_.push_back(std::move(voice));
}

void SdlAudio::Sync(Engine& engine) {
  const double now = engine.time().frameClock();
  for (auto& [key, seen] : seen_) seen.alive = false;

  auto follow = [&](GameObject& object) {
    for (const auto& owned : object.components()) {
      auto* source = dynamic_cast<AudioSource*>(owned.get());
      if (!source) continue;
      Seen& seen = seen_[source];
      // A source not seen before (or a new one where a destroyed one was): the plays since the
      // last Sync are new.
      const bool fresh = seen.source.get() != source;
      if (fresh) seen = Seen{source->ref<AudioSource>()};
      seen.alive = true;
      const auto& played = source->played();
      if (played.empty()) continue;
      std::size_t first = played.size();
      if (fresh) {
        while (first > 0 && played[first - 1].time >= last_sync_) --first;
      } else {
        while (first > 0 && reinterpret_cast<std::uintptr_t>(&played[first - 1]) != seen.latest) --first;
      }
      for (std::size_t i = first; i < played.size(); ++i) {
        Start(*source, played[i].clip, played[i].oneShot, played[i].time, engine);
      }
      seen.latest = reinterpret_cast<std::uintptr_t>(&played.back());
    }
  };
  // Inactive objects are walked too, so a source that comes back does not replay its old plays.
  engine.activeScene().Walk(follow);
  engine.persistentScene().Walk(follow);

  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_) {
    const AudioSource* source = v.source.get();
    if (!source || !source->isActiveAndEnabled()) {
      v.ended = true;
      continue;
    }
    v.volume = source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f);
    if (!source->isPlaying() && (v.loop || now < v.startedAt + v.length)) v.ended = true;
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.ended; }), voices_.end());
  for (auto it = seen_.begin(); it != seen_.end();) {
    it = it->second.alive ? std::next(it) : seen_.erase(it);
  }
  last_sync_ = now;
}

void SdlAudio::Mix(float* out, int frames) {
  if (frames <= 0) return;
  const std::size_t samples = static_cast<std::size_t>(frames) * 2;
  std::fill(out, out + samples, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_) {
    if (v.ended) continue;
    const std::vector<float>& data = v.clip->samples;
    std::size_t written = 0;
    while (written < samples && !v.ended) {
      const std::size_t n = std::min(samples - written, data.size() - v.position);
      for (std::size_t i = 0; i < n; ++i) out[written + i] += data[v.position + i] * v.volume;
      written += n;
      v.position += n;
      if (v.position >= data.size()) {
        if (v.loop) {
          v.position = 0;
        } else {
          v.ended = true;
        }
      }
    }
  }
  for (std::size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::vector<std::string> SdlAudio::Voices() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> names;
  for (const Voice& v : voices_) {
    if (!v.ended) names.push_back(v.name);
  }
  return names;
}

}  // namespace engine::sdl
