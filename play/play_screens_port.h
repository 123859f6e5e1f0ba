#pragma once

#include <cstdint>
#include <string>

#include "engine/color.h"

// How the play reaches the interface and the screen fader of its scene: the message panel, the score
// submission and network check, the seat labels, the event notice, the fades and scene loads, and
// whether a panel or a mini-game holds the pointer. Installed by the screens' GuiPlayPort; the
// defaults report no message, no panel and no fade, and do nothing.
class PlayScreensPort {
 public:
  static constexpr const char* kPortName = "PlayScreensPort";
  virtual ~PlayScreensPort() = default;

  virtual std::int32_t messageCurrent() { return 0; }  // the message panel's type, 0 when none
  virtual void setMessageCurrent(std::int32_t /*type*/) {}
  virtual void showMessage(std::int32_t /*type*/, bool /*spinner*/, const std::string& /*text*/, bool /*closeButton*/) {}
  virtual void submitCurrentScore(bool /*force*/, std::int32_t /*added*/) {}
  virtual void checkNetwork(bool /*force*/) {}
  virtual void scoreUpdateOnGui(std::int32_t /*seat*/, std::int32_t /*score*/) {}  // a seat's label
  virtual void showEventInfo() {}  // the event notice panel
  // The fader of the play scene that started last.
  virtual void changeScreen(float /*fadeOut*/, float /*fadeIn*/, engine::Color /*color*/) {}
  // A fade that changes the sea's background to the named one.
  virtual void turnOffScreen(float /*fadeOut*/, float /*fadeIn*/, engine::Color /*color*/, const std::string& /*background*/) {}
  virtual bool fading() { return false; }
  virtual void loadLevel(const std::string& /*scene*/, float /*fadeOut*/, float /*fadeIn*/, engine::Color /*color*/) {}
  virtual bool isGuiOnScreen() { return false; }     // a panel covers the sea
  virtual bool backKeyTaken() { return false; }      // an open panel answers the back key itself
  virtual std::int32_t isTouchMiniGame() { return 0; }  // 1 while a mini-game takes the pointer
  virtual void onSubmitSpinCount(std::int32_t /*spin*/) {}  // reports the spin count to the server
};
