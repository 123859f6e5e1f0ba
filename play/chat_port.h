#pragma once

#include <string>

// How the play and the interface reach the chat panel: connect with the user's name when the play
// scene starts, disconnect when it is left. The defaults do nothing (no chat).
class ChatPort {
 public:
  static constexpr const char* kPortName = "ChatPort";
  virtual ~ChatPort() = default;

  virtual void connectChat(const std::string& /*userName*/) {}  // sets the name, enables and connects
  virtual void disconnectChat() {}
};
