#include "screens/screens_request_port.h"

#include "engine/color.h"
#include "engine/game_object.h"
#include "screens/auto_fade.h"
#include "screens/gui_controller.h"
#include "screens/main_menu_controller.h"

namespace {

// The live interface controller is the main menu's: a reply of the play scene's client that came
// after the play scene was gone (a transfer, a top-up, a card exchange).
bool InMenu() { return GuiController::me && GuiController::me->gameObject().name() == GuiController::kMenuObject; }

}  // namespace

void ScreensRequestPort::showMessage(std::int32_t type, bool showLoading, const std::string& text) {
  if (InMenu()) {
    // The menu's own notice, with its close button, over the page that is open: the play scene's
    // message panel (found by the same name in the menu) would have no way out there.
    GuiController::m_MessageCurrent = type;
    MainMenuController::showMessage(type, showLoading, text);
    return;
  }
  GuiController::showMessage(type, showLoading, text);
}

std::int32_t ScreensRequestPort::messageCurrent() { return GuiController::m_MessageCurrent; }

void ScreensRequestPort::showMenuMessage(std::int32_t type, bool showLoading, const std::string& text) {
  MainMenuController::showMessage(type, showLoading, text);
}

void ScreensRequestPort::resumeSubmission() {
  if (GuiController::me) GuiController::me->submitCurrentScore(true, 0);
}

void ScreensRequestPort::fadeToMainMenu(engine::Engine& engine) {
  AutoFade::LoadLevel(engine, "MainMenu", 0.0f, 0.0f, engine::Color::Black());
}
