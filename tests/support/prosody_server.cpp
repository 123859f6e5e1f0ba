/*
 * Runs a Prosody process whose configuration is written afresh for each start attempt. The
 * constructor makes a certificate if none was given, then calls Start until it asks for no further
 * attempt, with Kill between attempts. Start forks the server and polls until that very process
 * holds the listening socket, since an answer on the port alone could come from another server.
 * The outcome is kept in pid_ and error_: a server counts as started only with a live pid and no
 * error text.
 */
#include "tests/support/prosody_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace testsupport {
namespace {

// Whether process `pid` holds the socket listening on 127.0.0.1:port (from /proc): another
// test's server may have taken the port between FreePort and this server's start.
bool ListensOn(pid_t pid, int port) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // the heading
  char wanted[16];
  std::snprintf(wanted, sizeof wanted, "0100007F:%04X", static_cast<unsigned>(port));
  std::string inode;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, node;
    // The tenth column is the socket's inode; a row with fewer columns is passed over.
    if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> node)) continue;
    // State 0A is LISTEN. Connections made to the server have the same local address and port, so
    // the address alone would not do.
    if (local == wanted && state == "0A") {
      inode = node;
      break;
    }
  }
  if (inode.empty()) return false;
  const std::string socket = "socket:[" + inode + "]";
  std::error_code ec;
  // The inode ties the socket to a process: each open socket appears under /proc/<pid>/fd as a
  // link to "socket:[inode]". If the folder cannot be read, the iterator is at its end at once and
  // the answer is false.
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    std::error_code link_ec;
    if (std::filesystem::read_symlink(fd.path(), link_ec).string() == socket) return true;
  }
  return false;
}

}  // namespace

bool ProsodyServer::Accepts(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Tells only that somebody listens there, not who; ListensOn answers that.
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

namespace {

// Writes a path as a quoted Lua string with a backslash before each quote and backslash, so that
// a"b becomes "a\"b".
std::string Lua(const std::filesystem::path& p) {
  std::string out = "\"";
  for (char c : p.string()) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

int ProsodyServer::FreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  // Port 0 asks the kernel for an unused port, which getsockname then reads. On a failure the
  // result is 0, which Start reports as an error.
  a.sin_port = 0;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

ProsodyServer::ProsodyServer(std::filesystem::path folder, std::optional<TestCertificate> certificate)
    : folder_(std::move(folder)), certificate_(std::move(certificate)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_ / "data", ec);
  std::filesystem::create_directories(folder_ / "certs", ec);
  if (!certificate_) {
    // A failure leaves its reason in error_ and pid_ at -1, so started() is false.
    certificate_ = TestCertificate::SelfSigned(folder_ / "certs", kDomain, {kDomain, kRoomDomain}, &error_);
    if (!certificate_) return;
  }
  // A port found free can be taken by another test's server before this one binds it: then this
  // one is stopped and started again on another port.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // The "taken" message of the attempt before would otherwise make a good start look failed.
    // After a fifth lost port the message stays.
    error_.clear();
    if (Start()) return;
    Kill();
  }
}

// The result says whether to stop trying, not whether the server runs: true also covers failures
// that another port would not cure, with the reason in error_.
bool ProsodyServer::Start() {
  port_ = FreePort();
  const std::filesystem::path config = folder_ / "prosody.cfg.lua";
  {
    // The inner block closes the file, so that the whole configuration is on disk before the
    // server reads it.
    std::ofstream f(config);
    f << "run_as_root = true\n"
      << "pidfile = " << Lua(folder_ / "prosody.pid") << "\n"
      << "data_path = " << Lua(folder_ / "data") << "\n"
      << "certificates = " << Lua(folder_ / "certs") << "\n"
      << "modules_enabled = { \"roster\"; \"saslauth\"; \"tls\"; \"disco\"; \"register\"; \"presence\"; \"message\";"
         " \"iq\"; \"ping\"; \"posix\" }\n"
      << "modules_disabled = { \"s2s\"; \"offline\"; \"c2s_limits\"; \"admin_socket\" }\n"
      << "c2s_ports = { " << port_ << " }\n"
      << "c2s_interfaces = { \"127.0.0.1\" }\n"
      << "c2s_direct_tls_ports = {}\nlegacy_ssl_ports = {}\ns2s_ports = {}\ncomponent_ports = {}\n"
      << "http_ports = {}\nhttps_ports = {}\n"
      // STARTTLS before anything else: the registration carries the secret.
      << "c2s_require_encryption = true\n"
      << "allow_registration = true\n"
      << "min_seconds_between_registrations = 0\n"
      << "registration_throttle_max = 1000\n"
      << "authentication = \"internal_hashed\"\n"
      << "storage = \"internal\"\n"
      << "log = { { levels = { min = \"info\" }, to = \"file\", filename = " << Lua(folder_ / "prosody.log")
      << " } }\n"
      << "VirtualHost \"" << kDomain << "\"\n"
      << "  ssl = { certificate = " << Lua(certificate_->certificate()) << "; key = " << Lua(certificate_->key())
      << " }\n"
      << "Component \"" << kRoomDomain << "\" \"muc\"\n"
      << "  muc_room_locking = false\n"
      << "  muc_room_default_persistent = true\n"
      << "  muc_room_default_history_length = 50\n";
  }
  if (port_ == 0 || !Exists(config)) {
    error_ = "cannot prepare the Prosody folder " + folder_.string();
    return true;  // no other port would help
  }
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // The server ends with the test process, even one that is killed: the kernel sends SIGTERM
    // when the parent goes. A parent that went before the wish was made is seen by getppid().
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(126);
    std::string out = (folder_ / "prosody.out").string();
    // Opening with "w" empties the file left by an earlier attempt; stderr is then appended to the
    // same file.
    FILE* o = std::freopen(out.c_str(), "w", stdout);
    FILE* e = std::freopen(out.c_str(), "a", stderr);
    (void)o;
    (void)e;
    std::string cfg = config.string();
    // -F keeps Prosody in the foreground, so pid_ remains the server's own process for the signals
    // and for ListensOn.
    execlp("prosody", "prosody", "--config", cfg.c_str(), "-F", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ < 0) {
    error_ = "cannot start Prosody";
    return true;
  }
  // 200 turns of 50 ms make the 10 s named in the message below.
  for (int i = 0; i < 200; ++i) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // This waitpid has reaped the child; with pid_ at -1 neither Kill nor the destructor signals
      // a number that may have been given to another process.
      pid_ = -1;
      error_ = "Prosody ended at start (is it installed? scripts/install-deps): " + LogText();
      return true;
    }
    if (ListensOn(pid_, port_)) return true;
    // Another server answers on the port and this one could not bind it: try another port.
    if (Accepts(port_) && !ListensOn(pid_, port_)) {
      error_ = "port " + std::to_string(port_) + " was taken by another server";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The process is left running here, but the error text makes started() false, and the destructor
  // still stops it.
  error_ = "Prosody did not listen on port " + std::to_string(port_) + " within 10 s: " + LogText();
  return true;
}

bool ProsodyServer::Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

void ProsodyServer::Kill() {
  // Nothing to do when no child is left, so a second call or the destructor after a Kill is
  // harmless. SIGKILL cannot be caught, so the wait without a limit ends.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

ProsodyServer::~ProsodyServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Up to 100 turns of 50 ms give the server about 5 s to shut down before SIGKILL.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Kill();
}

std::string ProsodyServer::LogText() const {
  std::ostringstream all;
  for (const char* name : {"prosody.out", "prosody.log"}) {
    std::ifstream f(folder_ / name);
    all << f.rdbuf();
  }
  return all.str();
}

}  // namespace testsupport
