/*
 * Plays the slot machine's sounds on a rotating pool of sources and its music on a separate one.
 * The static calls check the volume where it matters, get the player through Live and do nothing
 * without one. Awake must come first, as it sets instance and fills the pool.
 */
#include "minigames/slot/zor_audio_manager.h"

#include <string>

#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "minigames/slot/zor_setting.h"

namespace Zor {
ZorAudioManager::Statics ZorAudioManager::statics_;

// Assigns into the same object, so the public instance, a reference to one of its members, stays
// valid and becomes empty.
void ZorAudioManager::ResetForTests() { statics_ = Statics{}; }

ZorAudioManager* ZorAudioManager::Live(std::string_view operation) {
  ZorAudioManager* live = instance.get();
  // The flag is shared by all operations, so only the first call that finds no player is logged.
  if (!live && !statics_.reported_missing) {
    statics_.reported_missing = true;
    engine::Log::Warning("slot machine: no sound player for " + std::string(operation));
  }
  return live;
}

void ZorAudioManager::Awake() {
  instance = ref<ZorAudioManager>();
  AudioSourceAlloc();
}

void ZorAudioManager::Start() {
  // Left to Start because MusicPlay finds the player through instance, which Awake has set by
  // then.
  if (ZorSetting::MusicVolume != 0) MusicPlay();
}

void ZorAudioManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void ZorAudioManager::AudioSourceAlloc() {
  AudioSourcePool.clear();
  for (int i = 0; i < kSources; ++i) {
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    source.loop = false;
    source.playOnAwake = false;
    AudioSourcePool.push_back(source.ref<engine::AudioSource>());
  }
}

engine::Ref<engine::AudioSource> ZorAudioManager::AudioSourcePop() {
  if (AudioSourcePool.empty()) return {};
  // Copied before the erase, which would leave a reference to the front dangling. With 100
  // sources, the 101st sound gets the first source again.
  engine::Ref<engine::AudioSource> first = AudioSourcePool.front();
  AudioSourcePool.erase(AudioSourcePool.begin());
  AudioSourcePool.push_back(first);
  return first;
}

void ZorAudioManager::SoundPlay(int iType) {
  // Tested before Live, so a muted game does not report a missing player.
  if (ZorSetting::SoundVolume == 0) return;
  ZorAudioManager* live = Live("sound " + std::to_string(iType));
  if (!live) return;
  if (iType < 0 || static_cast<std::size_t>(iType) >= live->audioClip.size()) {
    if (!statics_.reported_number) {
      statics_.reported_number = true;
      engine::Log::Warning("slot machine: no sound number " + std::to_string(iType));
    }
    return;
  }
  SoundPlay(live->audioClip[static_cast<std::size_t>(iType)]);
}

void ZorAudioManager::SoundPlay(std::string_view clip) {
  if (ZorSetting::SoundVolume == 0 || clip.empty()) return;
  ZorAudioManager* live = Live("a sound");
  if (!live) return;
  if (engine::AudioSource* source = live->AudioSourcePop().get()) source->PlayOneShot(clip);
}

void ZorAudioManager::MusicPlay() {
  if (ZorSetting::MusicVolume == 0) return;
  ZorAudioManager* live = Live("the music");
  if (!live) return;
  if (engine::AudioSource* music = live->AudioSourceBGM.get()) music->Play();
}

void ZorAudioManager::MusicStop() {
  // The volume is not tested here, so the music can still be stopped after MusicVolume has become
  // 0.
  ZorAudioManager* live = Live("the music");
  if (!live) return;
  if (engine::AudioSource* music = live->AudioSourceBGM.get()) music->Stop();
}

bool ZorAudioManager::MusicIsPlaying() {
  ZorAudioManager* live = Live("the music");
  if (!live) return false;
  const engine::AudioSource* music = live->AudioSourceBGM.get();
  return music && music->isPlaying();
}

}  // namespace Zor
