#pragma once

#include <string>

#include "play/chat_port.h"

// The chat port of the shipped game: the play scene's chat panel. Connecting names the user,
// enables the panel and connects it; disconnecting closes its connection and disables it (the
// play scene is being left, for the menu or the background).
class PanelChatPort : public ChatPort {
 public:
  void connectChat(const std::string& userName) override;
  void disconnectChat() override;
};
