/*
 * Forwards calls made through RequestScreensPort to static members of GuiController,
 * MainMenuController and AutoFade, keeping no state of its own, so the callers need not include
 * those classes.
 */
#include "screens/screens_request_port.h"

#include "engine/color.h"
#include "screens/auto_fade.h"
#include "screens/gui_controller.h"
#include "screens/main_menu_controller.h"

void ScreensRequestPort::showMessage(std::int32_t type, bool showLoading, const std::string& text) {
  GuiController::showMessage(type, showLoading, text);
}

std::int32_t ScreensRequestPort::messageCurrent() { return GuiController::m_MessageCurrent; }

void ScreensRequestPort::showMenuMessage(std::int32_t type, bool showLoading, const std::string& text) {
  MainMenuController::showMessage(type, showLoading, text);
}

void ScreensRequestPort::fadeToMainMenu(engine::Engine& engine) {
  AutoFade::LoadLevel(engine, "MainMenu", 0.0f, 0.0f, engine::Color::Black());
}
