/*
 * Appends, trims and clears the sender and message lists in step, so that one index means the same
 * line in both.
 */
#include "engine/chat_channel.h"

namespace engine {

void ChatChannel::Add(std::string sender, std::string message) {
  senders_.push_back(std::move(sender));
  messages_.push_back(std::move(message));
  if (messages_.size() > kMaxMessages) {
    senders_.erase(senders_.begin());
    messages_.erase(messages_.begin());
  }
}

void ChatChannel::ClearMessages() {
  senders_.clear();
  messages_.clear();
}

}  // namespace engine
