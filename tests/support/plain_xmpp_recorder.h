#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// A chat server for one test that speaks XMPP without TLS, on 127.0.0.1 and an ephemeral port: on
// every stream it offers in-band registration and the PLAIN login (no STARTTLS), accepts the
// registration, refuses the login, and keeps every byte it received, so that a test reads what
// a client let go in clear.
class PlainXmppRecorder {
 public:
  // Binds and serves on its own thread; port() is 0 when it could not bind.
  PlainXmppRecorder();
  // Stops, closes every connection and joins.
  ~PlainXmppRecorder();
  PlainXmppRecorder(const PlainXmppRecorder&) = delete;
  PlainXmppRecorder& operator=(const PlainXmppRecorder&) = delete;

  int port() const { return port_; }
  // Everything received so far, from every connection, in order of arrival.
  std::string received() const;

 private:
  void Serve();
  // Answers what `in` holds so far, once each, and drops what it answered.
  static void Answer(int fd, std::string& in);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::string received_;
};

}  // namespace testsupport
