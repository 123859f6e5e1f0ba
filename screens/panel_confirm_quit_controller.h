#pragma once

#include "engine/component.h"
#include "engine/panel_mover.h"
#include "engine/ref.h"

// A popup dialog that slides in from the middle of the screen and back. Invisible (scale 0) from
// the scene's start until it first slides in.
class PanelConfirmQuitController : public engine::Component {
 public:
  engine::Ref<engine::PanelMover> m_panelConfirmQuitGame;
  bool m_showPanelConfirmQuitGame = false;

  static constexpr float kDisableSeconds = 0.5f;
  static constexpr const char* kMiniGamePopup = "PopupMiniGameTaiXiu";

  void OnButton_Bar();
  void ToggleBar();
  void CloseBar();
  void QuitGame();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
};
