/*
 * Routes the sounds through one clip swap on the audio source found at wake. The entry points
 * differ in how they treat a sound still running: the boss sounds give way to it, as named sounds
 * do by default, while the spin, lixi and thantaiden sounds cut it off. A list or index that
 * yields no clip leaves the source as it was.
 */
#include "play/sound_manager_ctrl.h"

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "state/constant.h"

void SoundManagerCtrl::Awake() {
  engine::AudioSource* source = gameObject().GetComponent<engine::AudioSource>();
  if (source) {
    m_audio = source->ref<engine::AudioSource>();
    m_audioSpinSound = m_audio;
  }
}

bool SoundManagerCtrl::SourcePlaying() const { return m_audio && m_audio->isPlaying(); }

void SoundManagerCtrl::PlayClip(const std::string& clip) {
  if (!m_audio) return;
  m_audio->clip = clip;
  m_audio->Play();
}

void SoundManagerCtrl::PlaySound(SoundName name) { PlaySound(name, true); }

void SoundManagerCtrl::PlaySound(SoundName name, bool isCheckPlaying) {
  // The sign is tested before the cast, because a negative value would turn into a huge index; 11
  // is the first value refused at the top.
  if (name < 0 || static_cast<std::size_t>(name) >= m_clip.size()) return;
  if (isCheckPlaying && SourcePlaying()) return;
  PlayClip(m_clip[static_cast<std::size_t>(name)]);
}

void SoundManagerCtrl::StopSound(SoundName name) {
  if (!SourcePlaying()) return;
  // A name out of range leaves the clip alone, but the source is stopped all the same.
  if (name >= 0 && static_cast<std::size_t>(name) < m_clip.size()) m_audio->clip = m_clip[static_cast<std::size_t>(name)];
  m_audio->Stop();
}

void SoundManagerCtrl::PlayRandomOf(const std::vector<std::string>& clips) {
  // These tests come before the draw, so a skipped sound uses up no random number.
  if (Constant::m_TypeFishData == 0 || SourcePlaying() || clips.empty()) return;
  // The size is the excluded end: three clips give an index from 0 to 2.
  const int index = engine().random().Range(0, static_cast<int>(clips.size()));
  if (index < 0 || static_cast<std::size_t>(index) >= clips.size()) return;
  PlayClip(clips[static_cast<std::size_t>(index)]);
}

void SoundManagerCtrl::PlayRandomSoundBossAppear() { PlayRandomOf(m_bossAppear); }
void SoundManagerCtrl::PlayRandomSoundBossDie() { PlayRandomOf(m_bossDie); }
void SoundManagerCtrl::PlayRandomTienCaAppear() { PlayRandomOf(m_bossTienCaAppear); }
void SoundManagerCtrl::PlayRandomTienCaDie() { PlayRandomOf(m_bossTienCaDie); }

void SoundManagerCtrl::PlaySoundSpin() { PlayClip(m_spinSound); }
void SoundManagerCtrl::PlaySoundDone() { PlayClip(m_spinDone); }

void SoundManagerCtrl::PlayRandomLixiSound() {
  const int index = engine().random().Range(lixi1, lixi4);
  if (index < lixi1 || index > lixi3) return;
  PlaySound(static_cast<SoundName>(index), false);
}

void SoundManagerCtrl::PlaySoundThanTai() { PlaySound(thantaiden, false); }

void SoundManagerCtrl::OnAnimationEvent(std::string_view name) {
  // Matched by exact text, so the event in the scene and this string have to change together;
  // other events are ignored.
  if (name == "PlaySoundThanTai") PlaySoundThanTai();
}
