/*
 * Holds the channels, state and event queue that chat backends build on. Backends report through
 * Notify, which calls the listener directly between BeginService and EndService and queues the
 * event otherwise. BeginService delivers the queue in order.
 */
#include "engine/chat_client.h"

namespace engine {

ChatChannel* ChatClient::FindPublicChannel(const std::string& name) {
  auto it = publicChannels_.find(name);
  return it == publicChannels_.end() ? nullptr : &it->second;
}

ChatChannel* ChatClient::FindPrivateChannel(const std::string& name) {
  auto it = privateChannels_.find(name);
  return it == privateChannels_.end() ? nullptr : &it->second;
}

bool ChatClient::RemovePrivateChannel(const std::string& name) { return privateChannels_.erase(name) > 0; }

std::vector<std::string> ChatClient::PublicChannelNames() const {
  std::vector<std::string> names;
  for (const auto& [name, channel] : publicChannels_) names.push_back(name);
  return names;  // a std::map keeps them in ascending order
}

std::string ChatClient::PrivateChannelName(const std::string& a, const std::string& b) {
  // Ordering the two names makes the result the same from either side: "bob" and "ann" give
  // "ann:bob" both ways.
  return a < b ? a + ":" + b : b + ":" + a;
}

void ChatClient::SetState(ChatState state) {
  if (state == state_) return;
  state_ = state;
  // The state is stored first, so a listener that reads state() sees the new value.
  Notify([state](ChatClientListener& l) { l.OnChatStateChange(state); });
}

void ChatClient::Notify(std::function<void(ChatClientListener&)> event) {
  if (serving_) {
    event(listener_);
  } else {
    pending_.push_back(std::move(event));
  }
}

void ChatClient::BeginService() {
  // Set before the loop: an event raised by a handler is delivered at once, ahead of those still
  // waiting in `events`.
  serving_ = true;
  // An event may queue nothing further here (serving_ is set), so one swap drains them all.
  auto events = std::move(pending_);
  pending_.clear();
  for (auto& event : events) event(listener_);
}

ChatChannel& ChatClient::PublicChannel(const std::string& name) {
  // The name is passed twice, as key and as constructor argument. An existing channel is returned
  // with its messages intact.
  return publicChannels_.try_emplace(name, name, false).first->second;
}

ChatChannel& ChatClient::PrivateChannel(const std::string& name) {
  return privateChannels_.try_emplace(name, name, true).first->second;
}

}  // namespace engine
