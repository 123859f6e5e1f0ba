#pragma once

#include "net/request_screens_port.h"

// The request clients' way to the interface: the play scene's GuiController, the main menu's
// MainMenuController, and the screen fader.
class ScreensRequestPort : public RequestScreensPort {
 public:
  void showMessage(std::int32_t type, bool showLoading, const std::string& text) override;
  std::int32_t messageCurrent() override;
  void showMenuMessage(std::int32_t type, bool showLoading, const std::string& text) override;
  void resumeSubmission() override;
  void fadeToMainMenu(engine::Engine& engine) override;
};
