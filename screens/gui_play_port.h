#pragma once

#include "play/play_screens_port.h"

// The play's way to the interface: the live interface controller (GuiController::me), its message
// panel and seat labels, and the fader of the play scene that started last.
class GuiPlayPort : public PlayScreensPort {
 public:
  std::int32_t messageCurrent() override;
  void setMessageCurrent(std::int32_t type) override;
  void showMessage(std::int32_t type, bool spinner, const std::string& text, bool closeButton) override;
  void submitCurrentScore(bool force, std::int32_t added) override;
  void checkNetwork(bool force) override;
  void scoreUpdateOnGui(std::int32_t seat, std::int32_t score) override;
  void showEventInfo() override;
  void changeScreen(float fadeOut, float fadeIn, engine::Color color) override;
  void turnOffScreen(float fadeOut, float fadeIn, engine::Color color, const std::string& background) override;
  bool fading() override;
  void loadLevel(const std::string& scene, float fadeOut, float fadeIn, engine::Color color) override;
  bool isGuiOnScreen() override;
  // While the slot panel is up, its own back key (its dialogs, its quit question) is the only one.
  bool backKeyTaken() override;
  std::int32_t isTouchMiniGame() override;
  void onSubmitSpinCount(std::int32_t spin) override;
};
