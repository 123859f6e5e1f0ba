#include "tests/support/loopback_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <map>
#include <set>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form decoding done here rather than by httplib, so the test sees exactly what the client encoded.
std::string FormDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Splits first and decodes afterwards, so an encoded "%26" or "%3D" stays inside its value. The
// first = divides name from value: "a=1&&b&c=x==" gives a with "1", b with an empty value and c
// with "x==". Order and repeated names are kept.
std::vector<std::pair<std::string, std::string>> SplitPairs(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  while (!text.empty()) {
    const std::size_t amp = text.find('&');
    const std::string_view part = text.substr(0, amp);
    if (!part.empty()) {
      const std::size_t eq = part.find('=');
      pairs.emplace_back(FormDecode(part.substr(0, eq)),
                         eq == std::string_view::npos ? std::string() : FormDecode(part.substr(eq + 1)));
    }
    if (amp == std::string_view::npos) break;
    text.remove_prefix(amp + 1);
  }
  return pairs;
}

int PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return -1;
}

// httplib has no way to abandon a connection from a handler, so the server-side socket of this
// connection is found among the process's descriptors and shut down: the client then sees the
// connection close with no reply at all.
void ShutDownConnection(int server_port, int client_port) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ignored)) {
    int fd = -1;
    try {
      fd = std::stoi(entry.path().filename().string());
    } catch (...) {
      continue;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
    sockaddr_storage local{}, peer{};
    socklen_t local_size = sizeof local, peer_size = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_size) != 0) continue;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_size) != 0) continue;
    // Both ports must match in this order. A client in the same process has a socket with the two
    // swapped, and other connections to this server differ in the peer port.
    if (PortOf(local) == server_port && PortOf(peer) == client_port) {
      // shutdown() ends the connection but leaves the descriptor to httplib, which still closes
      // it; closing it here could let the number be reused in between.
      shutdown(fd, SHUT_RDWR);
      return;
    }
  }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ReceivedRequest::queryFields() const { return SplitPairs(query); }

std::string ReceivedRequest::queryField(std::string_view name) const {
  for (const auto& [key, value] : queryFields()) {
    if (key == name) return value;
  }
  return {};
}

std::string ReceivedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) return value;
  }
  return "";
}

struct LoopbackServer::State {
  httplib::Server server;
  std::thread thread;
  std::atomic<bool> listen_returned{false};
  int port = -1;

  mutable std::mutex mutex;
  mutable std::condition_variable arrived;
  std::condition_variable wake;
  bool stopping = false;
  std::vector<ReceivedRequest> received;
  std::map<std::string, std::deque<ScriptedReply>> by_id;
  std::map<std::string, std::deque<ScriptedReply>> by_path;
  std::map<std::string, std::function<ScriptedReply(const ReceivedRequest&)>> handlers;

  // Keys whose last reply has been served at least once: it repeats until a new reply is queued,
  // which then replaces it.
  std::set<std::string> repeating;

  // The caller holds the mutex, as for Queue. Replies leave in order until one is left, which
  // stays: after A and B are queued, requests get A, B, B and so on.
  std::optional<ScriptedReply> Take(std::map<std::string, std::deque<ScriptedReply>>& queues, const std::string& key) {
    auto it = queues.find(key);
    if (it == queues.end() || it->second.empty()) return std::nullopt;
    ScriptedReply reply = it->second.front();
    if (it->second.size() > 1) {
      it->second.pop_front();
    } else {
      repeating.insert(Tag(queues, key));
    }
    return reply;
  }
  std::string Tag(const std::map<std::string, std::deque<ScriptedReply>>& queues, const std::string& key) const {
    return (&queues == &by_id ? "id:" : "path:") + key;
  }
  void Queue(std::map<std::string, std::deque<ScriptedReply>>& queues, std::string key, ScriptedReply reply) {
    auto& queue = queues[key];
    // A last reply already served gives way to the new one; one not yet served is kept ahead of
    // it. Queueing C after B was served gives C next; queueing it earlier gives B, then C.
    if (repeating.erase(Tag(queues, key)) != 0) queue.clear();
    queue.push_back(std::move(reply));
  }

  void Serve(const httplib::Request& req, httplib::Response& res) {
    ReceivedRequest request;
    request.method = req.method;
    request.path = req.path;
    const std::size_t question = req.target.find('?');
    if (question != std::string::npos) request.query = req.target.substr(question + 1);
    for (const auto& [name, value] : SplitPairs(request.query)) {
      if (name == "RequestID") {
        request.request_id = value;
        break;
      }
    }
    for (const auto& [name, value] : req.headers) {
      // httplib files the connection's addresses among the headers; the client never sent them.
      if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
      request.headers.emplace_back(name, value);
    }
    request.body = req.body;
    if (req.method == "POST" && request.header("Content-Type").starts_with("application/x-www-form-urlencoded")) {
      for (auto& [name, value] : SplitPairs(req.body)) request.form[name] = value;
    }

    std::function<ScriptedReply(const ReceivedRequest&)> handler;
    std::optional<ScriptedReply> reply;
    {
      std::lock_guard<std::mutex> lock(mutex);
      received.push_back(request);
      if (auto it = handlers.find(request.request_id); !request.request_id.empty() && it != handlers.end()) {
        handler = it->second;
      } else if (!request.request_id.empty()) {
        reply = Take(by_id, request.request_id);
      }
      if (!handler && !reply) reply = Take(by_path, request.path);
    }
    // Sent before the handler and any delay, so WaitForRequests can return while the reply is
    // still held back.
    arrived.notify_all();
    // Runs outside the lock, on a copy: a handler may queue replies or read the record of this
    // server without blocking on the mutex, which is not recursive.
    if (handler) reply = handler(request);
    if (!reply) {
      res.status = 404;
      res.set_content("", "text/plain");
      return;
    }
    if (reply->delay_seconds > 0) {
      std::unique_lock<std::mutex> lock(mutex);
      // Ends early when the destructor sets stopping; otherwise the destructor would have to wait
      // out the whole delay.
      wake.wait_for(lock, std::chrono::duration<double>(reply->delay_seconds), [this] { return stopping; });
    }
    if (reply->drop) {
      ShutDownConnection(port, req.remote_port);
      res.status = 500;
      return;
    }
    res.status = reply->status;
    std::string content_type = "application/json; charset=utf-8";
    for (const auto& [name, value] : reply->headers) {
      // Kept apart, because set_content writes this header itself.
      if (EqualsIgnoreCase(name, "Content-Type")) {
        content_type = value;
      } else {
        res.headers.emplace(name, value);
      }
    }
    res.set_content(reply->body, content_type.c_str());
  }
};

LoopbackServer::LoopbackServer() : state_(std::make_unique<State>()) {
  // A dropped connection makes httplib write to a closed socket; that must not end the test run.
  std::signal(SIGPIPE, SIG_IGN);
  State& s = *state_;
  auto serve = [&s](const httplib::Request& req, httplib::Response& res) { s.Serve(req, res); };
  s.server.Get(".*", serve);
  s.server.Post(".*", serve);
  s.server.Put(".*", serve);
  s.server.Delete(".*", serve);
  s.server.set_keep_alive_timeout(1);
  // Bound before the thread starts, so the port is known without waiting for it.
  s.port = s.server.bind_to_any_port("127.0.0.1");
  if (s.port <= 0) throw std::runtime_error("LoopbackServer: cannot bind 127.0.0.1");
  s.thread = std::thread([&s] {
    s.server.listen_after_bind();
    s.listen_returned = true;
  });
  // httplib's stop() does nothing before the accept loop runs, so a server destroyed at once would
  // never be joined: wait for the loop.
  while (!s.server.is_running()) {
    if (s.listen_returned) {
      // Joined before the throw: the destructor does not run for a failed constructor, and
      // destroying a joinable std::thread ends the program.
      s.thread.join();
      throw std::runtime_error("LoopbackServer: the server did not start");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

LoopbackServer::~LoopbackServer() {
  {
    // Set under the mutex, so that a reply about to wait cannot check stopping, miss the
    // notification and sleep through its delay. The wake-up comes before stop() and join(), which
    // need running handlers to finish.
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stopping = true;
  }
  state_->wake.notify_all();
  state_->server.stop();
  if (state_->thread.joinable()) state_->thread.join();
}

std::string LoopbackServer::url() const { return "http://127.0.0.1:" + std::to_string(state_->port); }
int LoopbackServer::port() const { return state_->port; }

void LoopbackServer::ReplyTo(std::string requestId, ScriptedReply reply) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->Queue(state_->by_id, std::move(requestId), std::move(reply));
}

void LoopbackServer::ReplyToPath(std::string path, ScriptedReply reply) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->Queue(state_->by_path, std::move(path), std::move(reply));
}

void LoopbackServer::Handle(std::string requestId, std::function<ScriptedReply(const ReceivedRequest&)> handler) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // A second handler for an id replaces the first, and replies queued for that id are not used
  // while a handler exists.
  state_->handlers[std::move(requestId)] = std::move(handler);
}

std::vector<ReceivedRequest> LoopbackServer::received() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->received;
}

std::vector<ReceivedRequest> LoopbackServer::receivedFor(std::string_view requestId) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  std::vector<ReceivedRequest> matching;
  for (const auto& request : state_->received) {
    if (request.request_id == requestId) matching.push_back(request);
  }
  return matching;
}

bool LoopbackServer::WaitForRequests(std::size_t count, double seconds) const {
  std::unique_lock<std::mutex> lock(state_->mutex);
  // Counts requests since the server started, whatever their id, so a later wait needs a larger
  // count. It returns true at once when the count is already reached; zero or negative seconds
  // make it a single check.
  return state_->arrived.wait_for(lock, std::chrono::duration<double>(seconds > 0 ? seconds : 0),
                                  [this, count] { return state_->received.size() >= count; });
}

}  // namespace testsupport
