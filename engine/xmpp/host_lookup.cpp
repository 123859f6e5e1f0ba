/*
 * Turns a host name into a numeric address without holding up the caller. The constructor settles
 * literal addresses, empty names and names under "invalid" itself and gives the rest to a detached
 * thread. Both sides share one State, so a caller polls done() and then reads address().
 */
#include "engine/xmpp/host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

namespace engine {

struct HostLookup::State {
  mutable std::mutex mutex;
  bool done = false;
  std::string address;
};

namespace {

// Case and trailing dots are removed first, so "Foo.INVALID." matches; "notinvalid" does not, as
// the dot is part of the suffix.
bool UnderInvalid(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  while (!name.empty() && name.back() == '.') name.pop_back();
  return name == "invalid" || (name.size() > 8 && name.compare(name.size() - 8, 8, ".invalid") == 0);
}

std::string Resolve(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_ADDRCONFIG;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return {};
  char text[INET6_ADDRSTRLEN] = {};
  std::string address;
  // The first entry that converts to text wins, in the resolver's order.
  for (addrinfo* a = found; a && address.empty(); a = a->ai_next) {
    const void* raw = a->ai_family == AF_INET    ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr)
                      : a->ai_family == AF_INET6 ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr)
                                                 : nullptr;
    if (raw && inet_ntop(a->ai_family, raw, text, sizeof text)) address = text;
  }
  freeaddrinfo(found);
  return address;
}

}  // namespace

HostLookup::HostLookup(const std::string& host) : state_(std::make_shared<State>()) {
  // inet_pton accepts no brackets, so "[::1]" is tested and stored as "::1".
  const std::string bare = host.size() >= 2 && host.front() == '[' && host.back() == ']' ? host.substr(1, host.size() - 2) : host;
  if (IsAddress(bare)) {
    state_->address = bare;
    state_->done = true;
    return;
  }
  if (host.empty() || UnderInvalid(host)) {
    state_->done = true;
    return;
  }
  // The thread holds its own reference to the state and never touches `this`. Resolve runs before
  // the lock is taken, so done() does not wait on the resolver.
  std::thread([state = state_, host] {
    std::string address = Resolve(host);
    std::lock_guard<std::mutex> lock(state->mutex);
    state->address = std::move(address);
    state->done = true;
  }).detach();
}

bool HostLookup::done() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->done;
}

std::string HostLookup::address() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->address;
}

bool HostLookup::IsAddress(const std::string& host) {
  in_addr v4{};
  in6_addr v6{};
  return inet_pton(AF_INET, host.c_str(), &v4) == 1 || inet_pton(AF_INET6, host.c_str(), &v6) == 1;
}

}  // namespace engine
