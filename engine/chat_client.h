#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/chat_channel.h"
#include "engine/chat_client_listener.h"
#include "engine/chat_state.h"

namespace engine {

// Who connects: the chat user id (shown to other players as the sender of this user's lines) and
// the account's secret. The secret is never logged.
struct ChatLogin {
  std::string appId;
  std::string appVersion;
  std::string userId;
  std::string secret;
};

// A chat service client: public channels with a history, private messages, an online status and
// friends. It does its network work only inside Service(), which the game calls once per frame on
// the main thread and which never waits; the listener's events are called from there only.
// The listener must outlive the client (the client calls nothing on it from its destructor).
class ChatClient {
 public:
  explicit ChatClient(ChatClientListener& listener) : listener_(listener) {}
  virtual ~ChatClient() = default;
  ChatClient(const ChatClient&) = delete;
  ChatClient& operator=(const ChatClient&) = delete;

  // Starts connecting; false (with a DebugReturn line) when the attempt cannot even start.
  virtual bool Connect(const ChatLogin& login) = 0;
  // Sends and receives what is waiting, without blocking, and calls the listener.
  virtual void Service() = 0;
  // Closes the connection; the state becomes Disconnected and OnDisconnected follows in Service().
  virtual void Disconnect() = 0;

  // Joins public channels, fetching `messagesFromHistory` past messages of each (-1: the server's
  // default). The outcome comes as OnSubscribed, the history as OnGetMessages.
  virtual bool Subscribe(const std::vector<std::string>& channels, int messagesFromHistory = -1) = 0;
  virtual bool Unsubscribe(const std::vector<std::string>& channels) = 0;
  // A message to a joined public channel; it comes back to this client as OnGetMessages.
  virtual bool PublishMessage(const std::string& channelName, const std::string& message) = 0;
  // A message to one user; both sides see it as OnPrivateMessage on the channel PrivateChannelName.
  virtual bool SendPrivateMessage(const std::string& target, const std::string& message) = 0;
  // The own online status (2 online, 3 away, 4 do not disturb, ...), with an optional message.
  virtual bool SetOnlineStatus(int status, const std::optional<std::string>& message = std::nullopt) = 0;
  // Users whose status this client follows (OnStatusUpdate).
  virtual bool AddFriends(const std::vector<std::string>& userIds) = 0;

  ChatState state() const { return state_; }
  const std::string& userId() const { return userId_; }

  // The public channel of that name, or null. The pointer stays valid until the channel is
  // unsubscribed or the client is destroyed.
  ChatChannel* FindPublicChannel(const std::string& name);
  ChatChannel* FindPrivateChannel(const std::string& name);
  // Forgets a private channel locally; false when there was none.
  bool RemovePrivateChannel(const std::string& name);
  // The names of the public channels, in ascending order.
  std::vector<std::string> PublicChannelNames() const;
  // The name both users of a private conversation know it by.
  static std::string PrivateChannelName(const std::string& a, const std::string& b);

 protected:
  // Calls the listener now when inside Service(), else at the start of the next Service(), so that
  // the listener is never called from Connect, Disconnect or the other requests.
  void Notify(std::function<void(ChatClientListener&)> event);
  // Backends call these around their Service() work.
  void BeginService();
  void EndService() { serving_ = false; }
  void SetState(ChatState state);
  ChatChannel& PublicChannel(const std::string& name);
  ChatChannel& PrivateChannel(const std::string& name);
  void ErasePublicChannel(const std::string& name) { publicChannels_.erase(name); }
  void set_userId(std::string id) { userId_ = std::move(id); }

 private:
  ChatClientListener& listener_;
  bool serving_ = false;
  std::vector<std::function<void(ChatClientListener&)>> pending_;
  ChatState state_ = ChatState::Uninitialized;
  std::string userId_;
  std::map<std::string, ChatChannel> publicChannels_;
  std::map<std::string, ChatChannel> privateChannels_;
};

}  // namespace engine
