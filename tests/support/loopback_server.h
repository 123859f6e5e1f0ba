#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// What the server answers to one request.
struct ScriptedReply {
  int status = 200;
  std::string body;  // sent as is (may be malformed on purpose)
  // Reply headers in order, repeats allowed, e.g. {"Set-Cookie", "ASP=1; path=/"}. A "Content-Type"
  // here replaces the default "application/json; charset=utf-8".
  std::vector<std::pair<std::string, std::string>> headers;
  double delay_seconds = 0;  // wait before answering (cut short when the server stops)
  bool drop = false;         // close the connection without an answer
};

// A request as the server saw it.
struct ReceivedRequest {
  std::string method, path, query;                           // query: the raw text after '?'
  std::string request_id;                                    // the value of RequestID= in the query, "" when none
  std::vector<std::pair<std::string, std::string>> headers;  // as sent by the client
  std::string body;                                          // raw
  std::map<std::string, std::string> form;                   // decoded fields of a form POST ("+" and "%20" are spaces)
  // A header by name, case-insensitive; "" when missing.
  std::string header(std::string_view name) const;
  // The decoded fields of the query ("+" and "%20" are spaces), in order.
  std::vector<std::pair<std::string, std::string>> queryFields() const;
  // One of them; "" when missing.
  std::string queryField(std::string_view name) const;
};

// A real HTTP server on loopback for tests (cpp-httplib), scripted per test. Every method is safe to
// call from the test's thread while the server answers on its own threads.
// cpp-httplib answers a form POST larger than 8 KB with 413 before any script sees it, and drops
// request headers with an empty value.
class LoopbackServer {
 public:
  // Binds 127.0.0.1 on an ephemeral port and serves on its own thread.
  LoopbackServer();
  // Stops (cutting short any delay in progress) and joins.
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // "http://127.0.0.1:PORT"
  std::string url() const;
  int port() const;

  // Replies by request id (RequestID=...), used in order: a queue per id; the last one repeats
  // until a reply queued later replaces it.
  void ReplyTo(std::string requestId, ScriptedReply reply);
  // The same, by path ("/user_request.asp"), for requests that no id rule answers.
  void ReplyToPath(std::string path, ScriptedReply reply);
  // A handler for dynamic replies (e.g. to keep a balance): called on a server thread with the
  // request, returns the reply. It comes before the scripted replies of the same id.
  void Handle(std::string requestId, std::function<ScriptedReply(const ReceivedRequest&)> handler);
  // Unscripted requests get 404 with an empty body.

  // In order of arrival (a copy).
  std::vector<ReceivedRequest> received() const;
  std::vector<ReceivedRequest> receivedFor(std::string_view requestId) const;
  // Waits up to `seconds` until at least `count` requests have arrived; true when they have.
  bool WaitForRequests(std::size_t count, double seconds) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace testsupport
