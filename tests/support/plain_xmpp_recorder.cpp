/*
 * Listens on loopback and serves all its clients from one thread with poll(). Bytes that arrive go
 * both into received_, which keeps them for the test, and into a buffer per connection, from which
 * Answer takes complete pieces and replies to them. The mutex guards received_ alone, the one
 * thing that both threads touch while serving, apart from the atomic stop_.
 */
#include "tests/support/plain_xmpp_recorder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace testsupport {

PlainXmppRecorder::PlainXmppRecorder() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // Port 0 in the address lets the kernel choose, and getsockname reads the choice back. On a
  // failure port_ stays 0 and no thread starts, which the destructor allows for with joinable().
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener_, 8) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    return;
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

PlainXmppRecorder::~PlainXmppRecorder() {
  stop_ = true;
  // The thread sees stop_ after at most one poll timeout of 20 ms when idle. It is joined before
  // the listener is closed, because it still polls that descriptor.
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
}

std::string PlainXmppRecorder::received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

void PlainXmppRecorder::Serve() {
  std::vector<int> clients;
  std::vector<std::string> pending;  // per client: what is not answered yet
  while (!stop_) {
    // Slot 0 is the listener, so fds[i] belongs to clients[i - 1] and pending[i - 1]; these must
    // keep the same order.
    std::vector<pollfd> fds{{listener_, POLLIN, 0}};
    for (int c : clients) fds.push_back({c, POLLIN, 0});
    if (poll(fds.data(), fds.size(), 20) <= 0) continue;
    for (std::size_t i = 1; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      ssize_t n = recv(fds[i].fd, buf, sizeof buf, 0);
      if (n <= 0) {
        close(fds[i].fd);
        // Only marked here: removing the client inside the loop would shift the indexes. The lists
        // are rebuilt without it below.
        fds[i].fd = -1;
        continue;
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(buf, static_cast<std::size_t>(n));
      }
      std::string& in = pending[i - 1];
      in.append(buf, static_cast<std::size_t>(n));
      Answer(fds[i].fd, in);
    }
    std::vector<int> open;
    std::vector<std::string> still;
    for (std::size_t i = 1; i < fds.size(); ++i) {
      if (fds[i].fd < 0) continue;
      open.push_back(fds[i].fd);
      still.push_back(pending[i - 1]);
    }
    clients.swap(open);
    pending.swap(still);
    // New clients join after the rebuild, one entry in each list, so they are first polled in the
    // next round.
    if (fds[0].revents & POLLIN) {
      int c = accept(listener_, nullptr, nullptr);
      if (c >= 0) {
        clients.push_back(c);
        pending.emplace_back();
      }
    }
  }
  for (int c : clients) close(c);
}

void PlainXmppRecorder::Answer(int fd, std::string& in) {
  // MSG_NOSIGNAL keeps a client that has already gone from ending the test process with SIGPIPE.
  auto send_text = [fd](const std::string& s) { (void)send(fd, s.data(), s.size(), MSG_NOSIGNAL); };
  while (true) {
    const std::size_t stream = in.find("<stream:stream");
    const std::size_t iq = in.find("</iq>");
    const std::size_t auth = in.find("</auth>");
    // npos is the largest size_t, so the minimum is the earliest piece found, and is npos only
    // when there is none.
    const std::size_t first = std::min({stream, iq, auth});
    if (first == std::string::npos) return;
    if (first == stream) {
      const std::size_t end = in.find('>', stream);
      // The opening tag may be split between two reads; it stays in the buffer until its '>'
      // arrives.
      if (end == std::string::npos) return;
      in.erase(0, end + 1);
      send_text(
          "<?xml version='1.0'?><stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
          "id='s1' from='fishtable.localhost' version='1.0'><stream:features>"
          "<mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN</mechanism></mechanisms>"
          "<register xmlns='http://jabber.org/features/iq-register'/></stream:features>");
    } else if (first == iq) {
      // Erases up to and including the 5 characters of the closing tag, so the next turn starts
      // behind this request.
      in.erase(0, iq + 5);
      send_text("<iq type='result' id='fishtable-register'/>");
    } else {
      in.erase(0, auth + 7);
      send_text("<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><not-authorized/></failure>");
    }
  }
}

}  // namespace testsupport
