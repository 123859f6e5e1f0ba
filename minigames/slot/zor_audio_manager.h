#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class AudioSource;
}

namespace Zor {

// The slot machine's sound player: a pool of audio sources on its own object, used in turn, and
// the music source. Sound numbers: 0 button click, 2 reel stop, 3 splash and double-up win. Every
// sound is skipped while ZorSetting::SoundVolume is 0, the music does not start while
// ZorSetting::MusicVolume is 0. The static operations reach the live instance; with none, or with
// a sound number outside audioClip, the call is reported in the log (once per kind) and does
// nothing.
class ZorAudioManager : public engine::Component {
 public:
  static constexpr int kSources = 100;

  // The process-wide values, with their start values as member initialisers: a fresh Statics is
  // a process that has just started, and the test world's reset assigns one.
  struct Statics {
    // The live sound player; empty when there is none.
    engine::Ref<ZorAudioManager> instance;
    // A missing player and a sound number out of range have been reported (once each).
    bool reported_missing = false;
    bool reported_number = false;
  };

 private:
  static Statics statics_;

 public:
  static inline engine::Ref<ZorAudioManager>& instance = statics_.instance;

  // The clips by sound number (set by the scene).
  std::vector<std::string> audioClip;
  std::vector<engine::Ref<engine::AudioSource>> AudioSourcePool;
  // The music's source (set by the scene).
  engine::Ref<engine::AudioSource> AudioSourceBGM;

  // Plays clip audioClip[iType] once on the next source of the pool.
  static void SoundPlay(int iType);
  // Plays a clip once on the next source; an empty name plays nothing.
  static void SoundPlay(std::string_view clip);
  static void MusicPlay();
  static void MusicStop();
  static bool MusicIsPlaying();
  // The first source of the pool, moved to its end (the sources are used in turn); empty when the
  // pool is empty.
  engine::Ref<engine::AudioSource> AudioSourcePop();
  // Empties the pool and adds kSources sources to the object, looping off.
  void AudioSourceAlloc();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // A fresh Statics: no live instance, nothing reported (the test world's reset).
  static void ResetForTests();

 private:
  static ZorAudioManager* Live(std::string_view operation);
};

}  // namespace Zor
