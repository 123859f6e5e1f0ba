#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A chat channel as the client holds it: a name and two lists of equal length, the senders and
// their messages, oldest first. The list keeps at most `kMaxMessages` entries (the oldest go).
class ChatChannel {
 public:
  static constexpr std::size_t kMaxMessages = 200;

  explicit ChatChannel(std::string name, bool isPrivate = false) : name_(std::move(name)), isPrivate_(isPrivate) {}

  const std::string& name() const { return name_; }
  bool isPrivate() const { return isPrivate_; }
  const std::vector<std::string>& senders() const { return senders_; }
  const std::vector<std::string>& messages() const { return messages_; }
  std::size_t messageCount() const { return messages_.size(); }

  // Appends one message locally; nothing is sent.
  void Add(std::string sender, std::string message);
  void ClearMessages();

 private:
  std::string name_;
  bool isPrivate_;
  std::vector<std::string> senders_;
  std::vector<std::string> messages_;
};

}  // namespace engine
