#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

// How the request clients' reply handling reaches the panels of their scene: the play scene's
// message panel, the main menu's notice panel, and the fade back to the main menu. Installed by the
// screens' ScreensRequestPort; the defaults show nothing, report no message and fade nowhere.
class RequestScreensPort {
 public:
  static constexpr const char* kPortName = "RequestScreensPort";
  virtual ~RequestScreensPort() = default;

  // GuiController::showMessage: the play scene's message panel.
  virtual void showMessage(std::int32_t /*type*/, bool /*showLoading*/, const std::string& /*text*/) {}
  // The type of the play scene's message shown now (GuiController::m_MessageCurrent), 0 when none.
  virtual std::int32_t messageCurrent() { return 0; }
  // MainMenuController::showMessage: the main menu's notice panel (it ignores the type).
  virtual void showMenuMessage(std::int32_t /*type*/, bool /*showLoading*/, const std::string& /*text*/) {}
  // A score submission held back for a transfer may go now: GuiController::submitCurrentScore with
  // force, on the live interface controller.
  virtual void resumeSubmission() {}
  // AutoFade::LoadLevel("MainMenu", 0, 0, black).
  virtual void fadeToMainMenu(engine::Engine& /*engine*/) {}
};
