#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A chat server that lies, floods or stays silent, for one test: it listens on 127.0.0.1 and an
// ephemeral port and plays the same script to every connection it accepts, each on a thread of
// its own, in plain XMPP (no TLS). A script is a list of steps; after the last one the connection
// stays open, silent, until the client closes it or the server stops.
class ChatServerStandIn {
 public:
  static constexpr const char* kDomain = "hostile.localhost";
  static constexpr const char* kRoomDomain = "rooms.hostile.localhost";

  struct Step {
    enum class Kind { Await, Send, Flood, Close } kind;
    std::string text;     // Await: what the client must have sent; Send: the bytes; Flood: the bytes repeated
    double seconds = 0;   // Await, Flood: how long at most
  };
  // Waits until the client has sent `text` (counted from the end of the last text awaited); the
  // connection ends when the client closes it first or `seconds` pass.
  static Step Await(std::string text, double seconds = 20.0);
  static Step Send(std::string text);
  // Sends `chunk` again and again for `seconds`, as fast as the client reads it, or until the
  // client closes the connection.
  static Step Flood(std::string chunk, double seconds);
  // Closes the connection.
  static Step Close();

  // The server's stream header: what opens each of its streams.
  static std::string StreamHeader();
  // The steps that take a client through a plain login: features with the SASL PLAIN mechanism,
  // any login accepted, then the restarted stream's header. A registration stream, to which
  // nothing offers a registration, is closed by the client at the first features.
  static std::vector<Step> PlainLogin();
  // PlainLogin, then features with resource binding and the answers up to a session (the bind's
  // result, the roster's, the ping's): a client that gets this far is connected.
  static std::vector<Step> FullLogin();
  // Joins scripts.
  static std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& second);

  // A server that answers out of place: a script, and a piece of what the client then says in its
  // debug output. Each of them ends the client's connection (ConnectionLost).
  struct Lie {
    std::string what;
    std::vector<Step> script;
    std::string said;
  };
  // Empty features after the login (libstrophe's own login path crashes there), features without
  // binding, bindings and sessions answered without what they need, SASL answers out of turn or
  // refused, stream errors (one without children), closes in the middle of a stanza, text that
  // is not XML.
  static std::vector<Lie> Lies();

  explicit ChatServerStandIn(std::vector<Step> script);
  // Stops: closes every connection and joins every thread.
  ~ChatServerStandIn();
  ChatServerStandIn(const ChatServerStandIn&) = delete;
  ChatServerStandIn& operator=(const ChatServerStandIn&) = delete;

  bool started() const { return listener_ >= 0; }
  int port() const { return port_; }
  // Connections accepted so far.
  int connections() const { return connections_; }
  // Connections whose client closed them (a read saw the end) so far.
  int closedByClient() const { return closedByClient_; }
  // The bytes sent by Flood steps so far, over all connections.
  std::size_t flooded() const { return flooded_; }
  // Everything the clients sent, connection after connection.
  std::string received() const;

 private:
  void Accept();
  void Play(int fd);
  // Reads what the client sent within `seconds` into `buffer`; false once the client closed.
  bool Read(int fd, std::string& buffer, double seconds);
  bool WriteAll(int fd, const std::string& bytes);

  std::vector<Step> script_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> closedByClient_{0};
  std::atomic<std::size_t> flooded_{0};
  mutable std::mutex mutex_;
  std::string received_;
  std::vector<int> fds_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace testsupport
