#pragma once

namespace engine {

// The connection states of a chat client, in the order a connection goes through them.
// ConnectionLost: the connection failed or dropped without Disconnect being asked for.
enum class ChatState {
  Uninitialized,
  Registering,
  Connecting,
  Connected,
  Disconnecting,
  Disconnected,
  ConnectionLost,
};

// The state's name as shown to the player ("Connected", "ConnectionLost", ...).
inline const char* ChatStateName(ChatState state) {
  switch (state) {
    case ChatState::Uninitialized: return "Uninitialized";
    case ChatState::Registering: return "Registering";
    case ChatState::Connecting: return "Connecting";
    case ChatState::Connected: return "Connected";
    case ChatState::Disconnecting: return "Disconnecting";
    case ChatState::Disconnected: return "Disconnected";
    case ChatState::ConnectionLost: return "ConnectionLost";
  }
  return "Unknown";
}

}  // namespace engine
