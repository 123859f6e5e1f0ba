#pragma once

#include "engine/button.h"
#include "engine/component.h"
#include "engine/panel_mover.h"
#include "engine/ref.h"

// The play screen's right-hand button bar: A is the closed bar, B the open bar with its buttons, C a
// part that stays (it holds the toggle), and the transfer panel. Every slide is started by code;
// every bar button closes the bar before it acts. The toggle's mark shows where its next click
// moves the bar: in from the right edge ("left") while the bar is closed, back out ("right") while
// it is open.
class ButtonController : public engine::Component {
 public:
  engine::Ref<engine::PanelMover> m_RightBar_A;
  engine::Ref<engine::PanelMover> m_RightBar_B;
  engine::Ref<engine::PanelMover> m_RightBar_C;
  engine::Ref<engine::PanelMover> transferPanel;
  // The toggle's button, whose mark follows the bar's state.
  engine::Ref<engine::Button> toggleButton;
  bool m_RightBar_IsOn = false;

  // How long the bar's buttons stay disabled after the toggle.
  static constexpr float kDisableSeconds = 4.0f;

  void OnButton_RightBar();
  void ToggleRightBar();
  void CloseBar();
  void onClickCard();
  void onClickLuckyWheel();
  void onClickHome();
  void onClickIGM();
  void onClickHelp();
  void onClickTransfer();

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  void AutoAnimateOff();
  void ShowBarState();
};
