#pragma once

#include <cstdint>
#include <string>

// How the replies of the account operations (password change, transfer, top-up, card exchange, top
// lists) reach the play scene's panels beyond its message panel: closing every panel, and the card
// shop's top list. Installed by the screens' GuiAccountPort; the defaults close nothing and list
// nothing.
class AccountScreensPort {
 public:
  static constexpr const char* kPortName = "AccountScreensPort";
  virtual ~AccountScreensPort() = default;

  // GuiController::closeAllGui.
  virtual void closeAllGui() {}
  // GuiSellCardController::parseTopInfo on the card shop's top tab ("PanelTopTab"/"Panel"): 0 the
  // weekly list, 1 the monthly one; `info` the reply's "data" as JSON text.
  virtual void parseTopInfo(std::int32_t /*tuanorthang*/, const std::string& /*info*/) {}
};
