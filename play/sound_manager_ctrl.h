#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class AudioSource;
}

// The effect-sound player of the play scene, on the scene object "SoundManager" beside its audio
// source. Every operation plays on that one source, so a new clip replaces the one playing. The
// scene builder sets the clips (clip names of the engine's audio); a clip that is "" plays silence.
// The play state's wrappers (GameUpdate::PlaySound and its kin) add the user's sound switch.
class SoundManagerCtrl : public engine::Component {
 public:
  // Index of m_clip.
  enum SoundName : std::int32_t {
    thantai = 0,
    guanrishengjian = 1,
    hundredpoints = 2,
    thantaiden = 3,
    gold = 4,
    waiting_bomb = 5,
    boom = 6,
    lixi1 = 7,
    lixi2 = 8,
    lixi3 = 9,
    lixi4 = 10,
  };
  static constexpr std::size_t kSoundCount = 11;

  std::array<std::string, kSoundCount> m_clip;
  std::vector<std::string> m_bossAppear;
  std::vector<std::string> m_bossDie;
  std::vector<std::string> m_bossTienCaAppear;
  std::vector<std::string> m_bossTienCaDie;
  std::string m_spinSound;
  std::string m_spinDone;
  // Both are the component's own audio source, taken when it wakes; empty without one (then every
  // operation does nothing).
  engine::Ref<engine::AudioSource> m_audio;
  engine::Ref<engine::AudioSource> m_audioSpinSound;

  void Awake() override;

  // PlaySound(name, true).
  void PlaySound(SoundName name);
  // With isCheckPlaying and the source playing: nothing; else plays m_clip[name]. A name outside
  // the enumeration plays nothing.
  void PlaySound(SoundName name, bool isCheckPlaying);
  // While the source plays (whatever clip): sets its clip to m_clip[name] and stops it.
  void StopSound(SoundName name);
  // When Constant::m_TypeFishData is not 0 and the source is silent: plays a clip of the list drawn
  // uniformly (nothing for an empty list).
  void PlayRandomSoundBossAppear();
  void PlayRandomSoundBossDie();
  void PlayRandomTienCaAppear();
  void PlayRandomTienCaDie();
  // Does nothing.
  void PlayRandomSoundBossShout() {}
  void PlaySoundSpin();
  void PlaySoundDone();
  // Plays lixi1, lixi2 or lixi3 (an index drawn from [7, 10); never lixi4), without the playing check.
  void PlayRandomLixiSound();
  // Plays m_clip[thantaiden]; an animation event of the scene calls it.
  void PlaySoundThanTai();
  // The animation event "PlaySoundThanTai".
  void OnAnimationEvent(std::string_view name) override;

 private:
  void PlayClip(const std::string& clip);
  void PlayRandomOf(const std::vector<std::string>& clips);
  bool SourcePlaying() const;
};
