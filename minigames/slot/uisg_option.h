#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Image;
class Toggle;
}  // namespace engine

namespace Zor {

// The slot panel's options: the music and sound switches (on means muted), saved in the slot's
// settings, and the menu button, which closes the slot panel back into the play.
class UISGOption : public engine::Component {
 public:
  static engine::Ref<UISGOption> instance;

  engine::Ref<engine::Toggle> uiMusicToggle;
  engine::Ref<engine::Toggle> uiSoundToggle;
  engine::Ref<engine::Image> Dialog;

  static void Show();

  void MusicToggled(bool on);
  void SoundToggled(bool on);
  void OnButtonMenu();
  void OnButtonContinue();
  void Hide();

  void Awake() override;
  // Hidden unless shown already (the scene builds the dialog inside the panel, shown).
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool shown_ = false;
  long long shownAt_ = -1;
};

}  // namespace Zor
