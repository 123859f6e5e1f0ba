/*
 * Shows the slot's options and applies the mute switches at once. OnEnable loads the switches from
 * ZorSetting, and each toggle handler writes its volume back and saves it. Show and Hide set
 * shown_ and SceneSlotGame::uiState together, and unlike the message dialog this one disappears
 * without a delay.
 */
#include "minigames/slot/uisg_option.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/toggle.h"
#include "minigames/slot/scene_slot_game.h"
#include "minigames/slot/zor_audio_manager.h"
#include "minigames/slot/zor_setting.h"
#include "minigames/slot/zor_util.h"

namespace Zor {

engine::Ref<UISGOption> UISGOption::instance;

void UISGOption::Awake() { instance = ref<UISGOption>(); }

void UISGOption::Start() {
  if (!shown_) gameObject().SetActive(false);
}

void UISGOption::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void UISGOption::Show() {
  UISGOption* self = instance.get();
  if (!self) {
    engine::Log::Warning("slot options dialog missing");
    return;
  }
  ZorUtil::PlaceAt(self->gameObject(), {0.0f, 0.0f, 0.0f});
  self->shown_ = true;
  self->gameObject().SetActive(true);
  self->shownAt_ = self->engine().time().frameCount();
  SceneSlotGame::uiState = 1;
  if (engine::Image* dialog = self->Dialog.get()) {
    self->StartRoutine(ZorUtil::ImageScale(self->Dialog, dialog->color, 1.0f, 1.1f, 1.0f, 0.1f, 0.0f));
  }
}

void UISGOption::OnEnable() {
  // The switch means muted, so volume 0 shows as on. Setting it without notification keeps the
  // handlers from playing a click and saving again.
  if (engine::Toggle* music = uiMusicToggle.get()) music->SetIsOnWithoutNotify(ZorSetting::MusicVolume == 0);
  if (engine::Toggle* sound = uiSoundToggle.get()) sound->SetIsOnWithoutNotify(ZorSetting::SoundVolume == 0);
}

void UISGOption::MusicToggled(bool on) {
  ZorAudioManager::SoundPlay(0);
  // Only 0 and 100 are stored, so switching back on gives full volume whatever the value was
  // before.
  ZorSetting::MusicVolume = on ? 0 : 100;
  ZorSetting::Save();
  if (on) ZorAudioManager::MusicStop();
  else if (!ZorAudioManager::MusicIsPlaying()) ZorAudioManager::MusicPlay();
}

void UISGOption::SoundToggled(bool on) {
  ZorAudioManager::SoundPlay(0);
  ZorSetting::SoundVolume = on ? 0 : 100;
  ZorSetting::Save();
}

// The slot has no lobby of its own: the menu leaves the slot for the play, whose own paths leave
// the table.
void UISGOption::OnButtonMenu() {
  ZorAudioManager::SoundPlay(0);
  // Comes before the screen is closed, so that uiState is already back at 0 when onHide runs.
  Hide();
  if (SceneSlotGame* screen = SceneSlotGame::instance.get()) screen->onHide();
}

void UISGOption::OnButtonContinue() { ZorAudioManager::SoundPlay(0); }

void UISGOption::Hide() {
  shown_ = false;
  gameObject().SetActive(false);
  SceneSlotGame::uiState = 0;
}

void UISGOption::Update() {
  // The key press that opened the dialog is still down in the same frame and must not close it
  // again.
  if (engine().time().frameCount() != shownAt_ && engine().input().GetKeyDown(engine::Key::Escape)) Hide();
}

}  // namespace Zor
