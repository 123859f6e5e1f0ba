#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/test_certificate.h"

namespace testsupport {

// A Prosody XMPP server for one test, on 127.0.0.1 and a free port, with its configuration, data
// and log in `folder` (the test's temporary folder). Users register themselves in-band; rooms of
// the multi-user chat service are created by their first occupant, keep a history and stay when
// empty. Nothing outside `folder` is written; the server listens on no other port.
// Every stream is encrypted: the server requires STARTTLS before registration and login, with a
// self-signed certificate for kDomain (and kRoomDomain) made at start in `folder`/certs, which the
// clients of the tests trust (XmppServer::caFile = certificate()), or with the one given.
class ProsodyServer {
 public:
  static constexpr const char* kDomain = "fishtable.localhost";
  static constexpr const char* kRoomDomain = "rooms.fishtable.localhost";

  // Starts the server and waits until it accepts connections. started() is false (and error()
  // says why) when Prosody is missing or did not come up. The server is tied to the thread that
  // starts it: when that thread's process ends, killed or not, the server gets SIGTERM.
  explicit ProsodyServer(std::filesystem::path folder,
                         std::optional<TestCertificate> certificate = std::nullopt);
  // Stops the server (SIGTERM, then SIGKILL) and waits for it.
  ~ProsodyServer();
  ProsodyServer(const ProsodyServer&) = delete;
  ProsodyServer& operator=(const ProsodyServer&) = delete;

  bool started() const { return pid_ > 0 && error_.empty(); }
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  // The server's certificate (PEM), the file its clients trust.
  std::filesystem::path certificate() const { return certificate_ ? certificate_->certificate() : std::filesystem::path(); }
  // The server's process id (-1 once it has been stopped).
  pid_t pid() const { return pid_; }
  // Whether something accepts connections on 127.0.0.1:port.
  static bool Accepts(int port);
  // Ends the server at once, as a crash would (SIGKILL).
  void Kill();
  // The server's own log, for a failing test's message.
  std::string LogText() const;

  // A free TCP port on 127.0.0.1 (bound, read and released).
  static int FreePort();

 private:
  static bool Exists(const std::filesystem::path& p);
  // Writes the configuration for a free port and starts the server on it: false (the server to
  // be stopped and started again) when another server took that port first.
  bool Start();

 private:
  std::filesystem::path folder_;
  std::optional<TestCertificate> certificate_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::string error_;
};

}  // namespace testsupport
