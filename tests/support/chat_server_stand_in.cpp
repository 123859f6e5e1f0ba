#include "tests/support/chat_server_stand_in.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point After(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

constexpr const char* kClientEnd = "</stream:stream>";

}  // namespace

ChatServerStandIn::Step ChatServerStandIn::Await(std::string text, double seconds) {
  return {Step::Kind::Await, std::move(text), seconds};
}
ChatServerStandIn::Step ChatServerStandIn::Send(std::string text) { return {Step::Kind::Send, std::move(text), 0}; }
ChatServerStandIn::Step ChatServerStandIn::Flood(std::string chunk, double seconds) {
  return {Step::Kind::Flood, std::move(chunk), seconds};
}
ChatServerStandIn::Step ChatServerStandIn::Close() { return {Step::Kind::Close, {}, 0}; }

std::string ChatServerStandIn::StreamHeader() {
  return std::string("<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                     "xmlns:stream='http://etherx.jabber.org/streams' id='s1' from='") +
         kDomain + "' version='1.0'>";
}

std::vector<ChatServerStandIn::Step> ChatServerStandIn::PlainLogin() {
  return {
      Await("<stream:stream"),
      Send(StreamHeader() +
           "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN</mechanism>"
           "</mechanisms></stream:features>"),
      Await("<auth"),
      Send("<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>"),
      Await("<stream:stream"),
      Send(StreamHeader()),
  };
}

std::vector<ChatServerStandIn::Step> ChatServerStandIn::FullLogin() {
  return Then(PlainLogin(),
              {
                  Send("<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/></stream:features>"),
                  Await("fishtable-bind"),
                  Send(std::string("<iq type='result' id='fishtable-bind'><bind "
                                   "xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>demo@") +
                       kDomain + "/game</jid></bind></iq>"),
                  Await("fishtable-online"),
                  Send("<iq type='result' id='fishtable-roster'/><iq type='result' id='fishtable-online'/>"),
              });
}

std::vector<ChatServerStandIn::Step> ChatServerStandIn::Then(std::vector<Step> first, const std::vector<Step>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

std::vector<ChatServerStandIn::Lie> ChatServerStandIn::Lies() {
  const std::string sasl = "xmlns='urn:ietf:params:xml:ns:xmpp-sasl'";
  const std::string streams = "xmlns='urn:ietf:params:xml:ns:xmpp-streams'";
  return {
      // libstrophe's own login path dereferences null on this one (status 139).
      {"empty features after the login", Then(PlainLogin(), {Send("<stream:features/>")}),
       "no resource binding"},
      {"features with a session but no binding",
       Then(PlainLogin(), {Send(
           "<stream:features><session xmlns='urn:ietf:params:xml:ns:xmpp-session'/></stream:features>")}),
       "no resource binding"},
      {"a binding answered by a result without a child",
       Then(PlainLogin(), {Send(
                      "<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/></stream:features>"),
                  Await("fishtable-bind"),
                  Send("<iq type='result' id='fishtable-bind'/>")}),
       "names no address"},
      {"a binding refused",
       Then(PlainLogin(), {Send(
                      "<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/></stream:features>"),
                  Await("fishtable-bind"),
                  Send("<iq type='error' id='fishtable-bind'/>")}),
       "refused the resource binding"},
      {"a session answered by a result without an id",
       Then(PlainLogin(), {Send("<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>"
                                          "<session xmlns='urn:ietf:params:xml:ns:xmpp-session'/></stream:features>"),
                  Await("fishtable-bind"),
                  Send("<iq type='result' id='fishtable-bind'><bind "
                                          "xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>demo@x/y</jid></bind></iq>"),
                  Await("fishtable-session"), Send("<iq type='result'/>")}),
       "while the session was awaited"},
      {"a success before any auth",
       {Await("<stream:stream"),
        Send(StreamHeader() + "<success " + sasl + "/>")},
       "<success> while its stream features were awaited"},
      {"a challenge to a plain login",
       {Await("<stream:stream"),
        Send(StreamHeader() + "<stream:features><mechanisms " + sasl +
                                "><mechanism>PLAIN</mechanism></mechanisms></stream:features>"),
        Await("<auth"), Send("<challenge " + sasl + ">cj1h</challenge>")},
       "needed no challenge"},
      {"a SCRAM challenge with another nonce",
       {Await("<stream:stream"),
        Send(StreamHeader() + "<stream:features><mechanisms " + sasl +
                                "><mechanism>SCRAM-SHA-1</mechanism></mechanisms></stream:features>"),
        Await("<auth"),
        // r=other,s=c2FsdA==,i=4096
        Send("<challenge " + sasl + ">cj1vdGhlcixzPWMyRnNkQT09LGk9NDA5Ng==</challenge>")},
       "nonce does not extend"},
      {"a login refused",
       {Await("<stream:stream"),
        Send(StreamHeader() + "<stream:features><mechanisms " + sasl +
                                "><mechanism>PLAIN</mechanism></mechanisms></stream:features>"),
        Await("<auth"),
        Send("<failure " + sasl + "><not-authorized/></failure>")},
       "refused the login"},
      {"no mechanism the client speaks",
       {Await("<stream:stream"),
        Send(StreamHeader() + "<stream:features><mechanisms " + sasl +
                                "><mechanism>X-OTHER</mechanism></mechanisms></stream:features>")},
       "offers no login"},
      {"a stream error at the start",
       {Await("<stream:stream"),
        Send(StreamHeader() + "<stream:error><host-unknown " + streams +
                                "/><text " + streams + ">go away</text></stream:error>")},
       "host-unknown: go away"},
      // libstrophe's own handler of stream errors dereferences null on this one.
      {"a stream error without children after the login", Then(PlainLogin(), {Send("<stream:error/>")}),
       "no reason given"},
      {"a stream error while connected",
       Then(FullLogin(), {Send("<stream:error><conflict " + streams + "/></stream:error>")}),
       "conflict"},
      {"a close in the middle of the features",
       {Await("<stream:stream"),
        Send(StreamHeader() + "<stream:features><mecha"),
        Close()},
       "connection closed"},
      {"a close in the middle of a message while connected",
       Then(FullLogin(), {Send("<message from='an@hostile.localhost' type='chat'><body>xin ch"),
                      Close()}),
       "connection closed"},
      {"text that is not XML", {Await("<stream:stream"), Send("\x01<<&&>>\n")},
       "not XML"},
  };
}

ChatServerStandIn::ChatServerStandIn(std::vector<Step> script) : script_(std::move(script)) {
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = 0;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 16) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
    close(s);
    return;
  }
  listener_ = s;
  port_ = ntohs(a.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

ChatServerStandIn::~ChatServerStandIn() {
  stop_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    threads.swap(threads_);
  }
  for (std::thread& t : threads) t.join();
  if (listener_ >= 0) close(listener_);
}

std::string ChatServerStandIn::received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

void ChatServerStandIn::Accept() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    std::lock_guard<std::mutex> lock(mutex_);
    threads_.emplace_back([this, fd] {
      Play(fd);
      close(fd);
    });
  }
}

bool ChatServerStandIn::Read(int fd, std::string& buffer, double seconds) {
  const Clock::time_point end = After(seconds);
  do {
    if (stop_) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    char chunk[4096];
    const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) {
      ++closedByClient_;
      return false;
    }
    buffer.append(chunk, static_cast<std::size_t>(n));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.append(chunk, static_cast<std::size_t>(n));
    }
    // A client that ends its stream is answered as a server does: the connection closes.
    if (buffer.find(kClientEnd) != std::string::npos) {
      ++closedByClient_;
      return false;
    }
    return true;
  } while (Clock::now() < end);
  return true;
}

bool ChatServerStandIn::WriteAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    if (stop_) return false;
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

void ChatServerStandIn::Play(int fd) {
  std::string seen;
  std::size_t from = 0;
  for (const Step& step : script_) {
    switch (step.kind) {
      case Step::Kind::Await: {
        const Clock::time_point end = After(step.seconds);
        std::size_t at;
        while ((at = seen.find(step.text, from)) == std::string::npos) {
          if (Clock::now() >= end || !Read(fd, seen, 0.05)) return;
        }
        from = at + step.text.size();
        break;
      }
      case Step::Kind::Send:
        if (!WriteAll(fd, step.text)) return;
        break;
      case Step::Kind::Flood: {
        const Clock::time_point end = After(step.seconds);
        std::size_t offset = 0;  // the chunk goes out whole, one after another
        while (Clock::now() < end && !stop_) {
          pollfd p{fd, POLLOUT | POLLIN, 0};
          if (poll(&p, 1, 10) <= 0) continue;
          if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
            if (!Read(fd, seen, 0)) return;
          }
          if (!(p.revents & POLLOUT)) continue;
          const ssize_t n =
              send(fd, step.text.data() + offset, step.text.size() - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
          if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
          if (n <= 0) {
            ++closedByClient_;
            return;
          }
          flooded_ += static_cast<std::size_t>(n);
          offset = (offset + static_cast<std::size_t>(n)) % step.text.size();
        }
        break;
      }
      case Step::Kind::Close:
        shutdown(fd, SHUT_RDWR);
        return;
    }
  }
  // Silent until the client goes or the server stops.
  while (Read(fd, seen, 0.05)) {
  }
}

}  // namespace testsupport
