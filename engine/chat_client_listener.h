#pragma once

#include <string>
#include <vector>

#include "engine/chat_state.h"

namespace engine {

enum class ChatDebugLevel { Error, Warning, Info };

// What a chat client tells its listener. Every event is called on the main thread from inside
// ChatClient::Service, never from anywhere else; each has a no-op default.
class ChatClientListener {
 public:
  virtual ~ChatClientListener() = default;

  // The client's own diagnostics (never holding a secret).
  virtual void DebugReturn(ChatDebugLevel level, const std::string& message) {}
  // The connection ended, asked for or not (the state tells which).
  virtual void OnDisconnected() {}
  // Logged in and online (the service has taken the own presence, so messages to this user reach
  // it): channels can be subscribed and messages sent.
  virtual void OnConnected() {}
  virtual void OnChatStateChange(ChatState state) {}
  // New messages of a public channel, already appended to the channel's lists (history included).
  virtual void OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                             const std::vector<std::string>& messages) {}
  // A private message, sent or received, already appended to the private channel `channelName`.
  virtual void OnPrivateMessage(const std::string& sender, const std::string& message,
                                const std::string& channelName) {}
  // The outcome of a subscription: one result per channel, true when it was joined.
  virtual void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) {}
  virtual void OnUnsubscribed(const std::vector<std::string>& channels) {}
  // A friend's online status changed.
  virtual void OnStatusUpdate(const std::string& user, int status, bool gotMessage, const std::string& message) {}
};

}  // namespace engine
