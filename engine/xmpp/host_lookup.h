#pragma once

#include <memory>
#include <string>

namespace engine {

// The numeric address of the chat server's host, looked up on a thread of its own so that no
// frame waits on the resolver (libstrophe looks its host up on the calling thread, which can take
// seconds). A host written as an address needs no lookup; a name under the reserved domain
// ".invalid" is not found, at once. The object may go before the lookup ends: the thread then
// finishes alone and its answer is dropped.
class HostLookup {
 public:
  explicit HostLookup(const std::string& host);

  // Whether the answer is there.
  bool done() const;
  // The address found: "" before done(), and when the name was not found.
  std::string address() const;

  // Whether `host` is written as an IPv4 or IPv6 address.
  static bool IsAddress(const std::string& host);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace engine
