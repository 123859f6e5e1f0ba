#pragma once

#include "net/account_screens_port.h"

// The account replies' way to the play scene's panels: GuiController::closeAllGui and the card
// shop's top tab of the live interface controller's scene.
class GuiAccountPort : public AccountScreensPort {
 public:
  void closeAllGui() override;
  void parseTopInfo(std::int32_t tuanorthang, const std::string& info) override;
};
