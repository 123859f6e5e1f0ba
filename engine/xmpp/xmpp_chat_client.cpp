#include "engine/xmpp/xmpp_chat_client.h"

#include <arpa/inet.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <signal.h>
#include <strophe.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <thread>

#include "engine/bounded_file.h"
#include "engine/crypto.h"
#include "engine/xmpp/host_lookup.h"
#include "engine/xmpp/scram_client.h"

namespace engine {
namespace {

constexpr const char* kMucNs = "http://jabber.org/protocol/muc";
constexpr const char* kMucUserNs = "http://jabber.org/protocol/muc#user";
constexpr const char* kPingNs = "urn:xmpp:ping";
constexpr const char* kOnlineId = "fishtable-online";
constexpr const char* kRegisterId = "fishtable-register";
constexpr const char* kBindId = "fishtable-bind";
constexpr const char* kSessionId = "fishtable-session";

// A text from libstrophe, freed with its context.
std::string TakeText(xmpp_ctx_t* ctx, char* text) {
  // A missing text becomes an empty string, so callers need no null check.
  if (!text) return {};
  std::string s(text);
  xmpp_free(ctx, text);
  return s;
}

// libstrophe returns null for an absent attribute or name, and a std::string must not be built
// from null.
std::string Or(const char* s) { return s ? s : ""; }

// Changes only A to Z, so the bytes of multi-byte UTF-8 letters pass through untouched and no
// locale plays a part.
std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The local part, domain and resource of an address, without libstrophe's allocations.
struct Jid {
  std::string node, domain, resource;
  static Jid Parse(const std::string& jid) {
    Jid j;
    std::string rest = jid;
    // The slash is looked for first because a resource may itself hold an '@': "room@host/a@b"
    // gives node "room", domain "host" and resource "a@b".
    auto slash = rest.find('/');
    if (slash != std::string::npos) {
      j.resource = rest.substr(slash + 1);
      rest.resize(slash);
    }
    auto at = rest.find('@');
    if (at != std::string::npos) {
      j.node = rest.substr(0, at);
      j.domain = rest.substr(at + 1);
    } else {
      j.domain = rest;
    }
    return j;
  }
  // Leaves the resource out; an address without a node comes back as the domain alone, with no
  // stray '@'.
  std::string bare() const { return node.empty() ? domain : node + "@" + domain; }
};

// The numeric online status and XMPP's <show/>.
const char* ShowOf(int status) {
  switch (status) {
    case 2: return nullptr;  // plain available
    case 3: return "away";
    case 4: return "dnd";
    case 5: return "chat";
    // Every number outside 2 to 5 goes out as "xa", which StatusOf reads back as 6.
    default: return "xa";
  }
}

// The reverse of ShowOf: no <show/> means 2, and "xa" or an unknown word means 6.
int StatusOf(const std::string& show) {
  if (show.empty()) return 2;
  if (show == "away") return 3;
  if (show == "dnd") return 4;
  if (show == "chat") return 5;
  return 6;
}

// A write on a TLS stream whose peer has gone raises SIGPIPE, whose default ends the process:
// while libstrophe runs, the signal is held for this thread and one that it raised is taken back.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeHeld() {
    if (!wasPending_) {
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        timespec none{};
        sigtimedwait(&pipe_, nullptr, &none);
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_{}, old_{};
  bool wasPending_ = false;
};

// The calling thread's processor time: what reading a stanza costs, whatever the machine's load.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void InitializeOnce() {
  static std::once_flag once;
  // The library's set-up is global to the process, so several clients share one call, even when
  // created on different threads.
  std::call_once(once, [] { xmpp_initialize(); });
}

}  // namespace

struct XmppChatClient::Impl {
  using Clock = std::chrono::steady_clock;
  enum class Stage { Idle, StartPending, Registering, LoggingIn, Online, Closed };
  // What a registration or login stream waits for next.
  enum class Step { Stream, Features, Tls, Register, Sasl, Bind, Session, Presence, Done };
  struct Room {
    // The name as the game gave it. The map's key is escaped and lower-cased, so the listener's
    // name has to come from here.
    std::string channel;
    // True from the room's first self-presence until the connection is lost; PublishMessage
    // refuses to send before that.
    bool joined = false;
  };

  XmppChatClient& owner;
  XmppServer server;
  ChatLogin login;
  xmpp_log_t log{};
  xmpp_ctx_t* ctx = nullptr;
  xmpp_conn_t* conn = nullptr;
  std::vector<xmpp_conn_t*> retired;  // connections released outside their own handlers
  Stage stage = Stage::Idle;
  bool disconnectAsked = false;
  bool destroying = false;
  std::map<std::string, Room> rooms;  // by the room's bare address, lower case
  std::set<std::string> friends;      // bare addresses
  int status = 2;
  std::optional<std::string> statusMessage;
  // An unencrypted stream may carry the secret (a local development server, by the settings).
  bool unencryptedAllowed = false;
  std::optional<HostLookup> lookup;  // the host's address, while it is looked up
  std::string address;               // the host's address, once found

  // The stream of the connection `conn`.
  Step step = Step::Stream;
  bool authenticated = false;  // the server accepted the login on this connection
  bool sessionRequired = false;
  std::optional<ScramClient> scram;
  bool scramAnswered = false;  // the client's final SCRAM message went out
  bool scramVerified = false;
  Clock::time_point deadline{};
  // Set inside libstrophe's handlers when the connection must go; Service() closes it.
  std::optional<std::string> abandon;
  int sock = -1;                 // the connection's socket, for its byte count
  std::uint64_t stanzaStart = 0; // bytes taken from the socket when the last stanza ended
  double stanzaCpu = 0;          // the thread's processor time spent in libstrophe since then
  double turnMark = 0;           // the processor time when that count was last brought up to date

  Impl(XmppChatClient& o, XmppServer s) : owner(o), server(std::move(s)) {
    unencryptedAllowed = server.allowUnencrypted && IsLoopbackAddress(server.host);
    InitializeOnce();
    log.handler = &Impl::OnLog;
    log.userdata = this;
    ctx = xmpp_ctx_new(nullptr, &log);
  }

  ~Impl() {
    SigpipeHeld held;
    destroying = true;
    if (conn) {
      if (xmpp_conn_is_connected(conn)) {
        xmpp_disconnect(conn);
        for (int i = 0; i < 3; ++i) xmpp_run_once(ctx, 0);  // sends the stream's end
      }
      xmpp_conn_release(conn);
    }
    ReleaseRetired();
    if (ctx) xmpp_ctx_free(ctx);
  }

  // Must not run inside a connection's own callback, which still uses that connection. Service
  // calls it after xmpp_run_once has returned.
  void ReleaseRetired() {
    for (xmpp_conn_t* c : retired) xmpp_conn_release(c);
    retired.clear();
  }

  void Debug(ChatDebugLevel level, std::string text) {
    if (destroying) return;
    owner.Notify([level, text = std::move(text)](ChatClientListener& l) { l.DebugReturn(level, text); });
  }

  static void OnLog(void* userdata, xmpp_log_level_t level, const char* area, const char* msg) {
    auto* self = static_cast<Impl*>(userdata);
    // The debug level carries whole stanzas, authentication included: never passed on. Only
    // there does libstrophe tell that the server's text is not XML (it goes on reading nothing).
    if (level == XMPP_LEVEL_DEBUG) {
      if (Or(area) == "xmpp" && std::strncmp(Or(msg).c_str(), "parse error", 11) == 0) {
        self->Abandon("the server sent text that is not XML");
      }
      return;
    }
    ChatDebugLevel l = level == XMPP_LEVEL_ERROR ? ChatDebugLevel::Error
                       : level == XMPP_LEVEL_WARN ? ChatDebugLevel::Warning
                                                  : ChatDebugLevel::Info;
    self->Debug(l, "chat: " + Bound(Or(area), 40) + ": " + Bound(Or(msg), 200));
  }

  std::string UserJid(const std::string& userId) const {
    return EscapeNode(userId) + "@" + server.domain;
  }
  // Lower-cased so that names differing only in ASCII case share a room: "Table 5" becomes the
  // node "table\205", where "\20" is the escaped space.
  std::string RoomJid(const std::string& channel) const {
    return AsciiLower(EscapeNode(channel)) + "@" + server.roomDomain;
  }

  // --- connecting -------------------------------------------------------------------------------
  // Both streams, the registration's and the login's, are raw libstrophe connections on which this
  // client does STARTTLS, the registration, SASL, the resource binding and the session itself:
  // libstrophe's own login path cannot be watched (no handler of ours runs on it before the login
  // ends) and dereferences null on some server answers (features without <bind/> after the login,
  // a <stream:error/> without children). Every answer is checked against the step the stream is at.

  void Start() {
    if (server.allowUnencrypted && !unencryptedAllowed) {
      Debug(ChatDebugLevel::Warning, "chat: " + Bound(server.host, 80) +
                                         " is not a loopback address: the chat server must offer TLS, whatever "
                                         "the settings allow for a loopback server");
    }
    // The host's address first, off the frame; the registration or the login follows in Watch().
    lookup.emplace(server.host);
    stage = server.registerAccount ? Stage::Registering : Stage::LoggingIn;
    owner.SetState(server.registerAccount ? ChatState::Registering : ChatState::Connecting);
    deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(std::max(server.timeoutSeconds, 0.1)));
    if (lookup->done()) LookupDone();
  }

  // Called once the host's lookup has its answer.
  void LookupDone() {
    address = lookup->address();
    lookup.reset();
    if (address.empty()) {
      Debug(ChatDebugLevel::Error, "chat: the chat host " + Bound(server.host, 80) + " was not found");
      Lost();
    } else if (server.registerAccount) {
      StartRegistration();
    } else {
      StartLogin();
    }
  }

  // The connection being made, for OnSocket (called from inside xmpp_connect_raw).
  static thread_local Impl* connecting;

  static int OnSocket(xmpp_conn_t*, void* socket) {
    if (connecting) connecting->sock = *static_cast<int*>(socket);
    return 0;
  }

  xmpp_conn_t* NewConnection(const std::string& jid) {
    xmpp_conn_t* c = xmpp_conn_new(ctx);
    xmpp_conn_set_jid(c, jid.c_str());
    xmpp_conn_set_sockopt_callback(c, &Impl::OnSocket);
    ApplyTransportSecurity(c);
    return c;
  }

  // --- transport security -----------------------------------------------------------------------
  // The secret (the registration's password, a plain login) goes only over TLS whose certificate
  // is valid for the domain and, with a certificate file set, is that file's or signed by it;
  // an unencrypted stream is accepted only for a development server on a loopback address that
  // the settings allow.

  void ApplyTransportSecurity(xmpp_conn_t* c) {
    // libstrophe checks the certificate in the TLS handshake (for the domain, against the file or
    // the system's authorities); StreamFitForSecret then decides before anything secret is sent.
    if (!unencryptedAllowed) xmpp_conn_set_flags(c, xmpp_conn_get_flags(c) | XMPP_CONN_FLAG_MANDATORY_TLS);
    if (!server.caFile.empty()) xmpp_conn_set_cafile(c, server.caFile.c_str());
  }

  // The certificate file's text (a few certificates; at most 1 MiB); nullopt, said in the debug
  // output, when it cannot be read.
  std::optional<std::string> TrustedCertificates() {
    BoundedFile::Result file = BoundedFile::Read(server.caFile, 1024 * 1024);
    if (!file) {
      Debug(ChatDebugLevel::Error, "chat: the certificate file " + Bound(server.caFile, 200) + " " + file.problem);
      return std::nullopt;
    }
    return std::move(file.text);
  }

  // Why the certificate file named in the settings cannot serve, as words to add to a failed
  // handshake's reason ("" when there is no file to name or it reads).
  std::string CertificateFileProblem() const {
    if (server.caFile.empty()) return "";
    BoundedFile::Result file = BoundedFile::Read(server.caFile, 1024 * 1024);
    return file ? "" : " (the certificate file " + Bound(server.caFile, 200) + " " + file.problem + ")";
  }

  // Whether the stream `c` may carry the secret now; says why not in the debug output.
  bool StreamFitForSecret(xmpp_conn_t* c) {
    if (!xmpp_conn_is_secured(c)) {
      if (unencryptedAllowed) return true;
      Debug(ChatDebugLevel::Warning, "chat: the chat server offers no TLS: nothing is sent to it without TLS");
      return false;
    }
    if (server.caFile.empty()) return true;  // checked against the system's authorities
    // libstrophe also trusts the system's authorities: the certificate file alone decides here.
    std::optional<std::string> trusted = TrustedCertificates();
    if (!trusted) return false;
    xmpp_tlscert_t* cert = xmpp_conn_get_peer_cert(c);
    const char* pem = cert ? xmpp_tlscert_get_pem(cert) : nullptr;
    bool ok = pem && Crypto::CertificateIsTrusted(pem, *trusted);
    if (cert) xmpp_tlscert_free(cert);
    if (!ok) {
      Debug(ChatDebugLevel::Warning, "chat: the chat server's certificate is not the one of " +
                                         Bound(server.caFile, 200) + " nor signed by it: disconnecting");
    }
    return ok;
  }

  // Connects `conn` (raw); false when the attempt cannot even start.
  bool ConnectRaw() {
    step = Step::Stream;
    authenticated = false;
    sessionRequired = false;
    scram.reset();
    scramAnswered = false;
    scramVerified = false;
    abandon.reset();
    sock = -1;
    stanzaStart = 0;
    stanzaCpu = 0;
    deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(std::max(server.timeoutSeconds, 0.1)));
    connecting = this;
    const int rc = xmpp_connect_raw(conn, address.c_str(), static_cast<unsigned short>(server.port),
                                    &Impl::OnConnEvent, this);
    connecting = nullptr;
    return rc == XMPP_EOK;
  }

  // Sets the connection aside instead of releasing it, because StartLogin can run inside that
  // connection's own disconnect callback. Once `conn` has changed, late events of the old
  // connection are dropped by OnConnEvent.
  void Retire() {
    if (conn) retired.push_back(conn);
    conn = nullptr;
  }

  void StartRegistration() {
    Retire();
    stage = Stage::Registering;
    owner.SetState(ChatState::Registering);
    conn = NewConnection(UserJid(login.userId));
    if (!ConnectRaw()) {
      Debug(ChatDebugLevel::Warning, "chat: cannot start the registration connection to " + Bound(server.host, 80));
      StartLogin();
    }
  }

  void StartLogin() {
    Retire();
    stage = Stage::LoggingIn;
    owner.SetState(ChatState::Connecting);
    conn = NewConnection(UserJid(login.userId) + "/" + Resource());
    if (!ConnectRaw()) {
      Debug(ChatDebugLevel::Error,
            "chat: cannot connect to " + Bound(server.host, 80) + ":" + std::to_string(server.port));
      Lost();
    }
  }

  std::string Resource() const { return (login.appId.empty() ? "game" : login.appId) + "-" + login.appVersion; }

  void Lost() {
    stage = Stage::Closed;
    step = Step::Done;
    for (auto& [jid, room] : rooms) room.joined = false;
    owner.SetState(disconnectAsked ? ChatState::Disconnected : ChatState::ConnectionLost);
    if (!destroying) owner.Notify([](ChatClientListener& l) { l.OnDisconnected(); });
  }

  // Gives the connection up: Service() closes it at once, without waiting for the server.
  void Abandon(std::string why) {
    if (!abandon) abandon = std::move(why);
  }

  // The bytes libstrophe has taken from the socket so far (what the kernel received less what
  // still waits to be read); nullopt when the socket cannot tell.
  std::optional<std::uint64_t> Consumed() const {
    if (sock < 0 || !conn || !xmpp_conn_is_connected(conn)) return std::nullopt;
    // What waits first: bytes that arrive between the two questions then count as taken, never
    // the other way round.
    int waiting = 0;
    if (ioctl(sock, FIONREAD, &waiting) != 0 || waiting < 0) return std::nullopt;
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(sock, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
        length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received ||
        info.tcpi_bytes_received < static_cast<std::uint64_t>(waiting))
      return std::nullopt;
    return info.tcpi_bytes_received - static_cast<std::uint64_t>(waiting);
  }

  // After each turn of libstrophe's loop: a registration or login past its time, or a stanza
  // larger than kMaxStanzaBytes still growing, closes the connection, as does an abandon.
  void Watch() {
    if (destroying) return;
    if (lookup) {
      if (lookup->done()) {
        LookupDone();
      } else if (Clock::now() > deadline) {
        lookup.reset();
        Debug(ChatDebugLevel::Warning, "chat: the chat host " + Bound(server.host, 80) + " was not found within " +
                                           std::to_string(static_cast<int>(server.timeoutSeconds + 0.5)) + " s");
        Lost();
      }
      return;
    }
    if (!conn) return;
    if ((stage == Stage::Registering || stage == Stage::LoggingIn) && !disconnectAsked && Clock::now() > deadline) {
      Abandon(std::string(stage == Stage::Registering ? "the registration" : "the login") +
              " got no answer within " + std::to_string(static_cast<int>(server.timeoutSeconds + 0.5)) + " s");
    }
    if (const std::optional<std::uint64_t> taken = Consumed(); taken && *taken > stanzaStart + kMaxStanzaBytes) {
      Abandon("the server sent more than " + std::to_string(kMaxStanzaBytes / 1024) + " KiB in one stanza");
    }
    if (stanzaCpu > kMaxStanzaCpuSeconds) {
      Abandon("one stanza of the server took more than " + std::to_string(static_cast<int>(kMaxStanzaCpuSeconds * 1000)) +
              " ms to read");
    }
    if (!abandon) return;
    Debug(ChatDebugLevel::Warning, "chat: " + *abandon + "; closing the connection");
    xmpp_conn_t* c = conn;
    conn = nullptr;  // its disconnection event is not ours any more
    abandon.reset();
    xmpp_conn_release(c);
    Lost();
  }

  static void OnConnEvent(xmpp_conn_t* c, xmpp_conn_event_t event, int error, xmpp_stream_error_t* streamError,
                          void* userdata) {
    auto* self = static_cast<Impl*>(userdata);
    if (self->destroying || c != self->conn || self->abandon) return;
    self->ConnEvent(event, error, streamError);
  }

  void ConnEvent(xmpp_conn_event_t event, int error, xmpp_stream_error_t* streamError) {
    if (event == XMPP_CONN_RAW_CONNECT) {
      // Every stanza passes OnStanza first, on this stream and the ones that follow it.
      xmpp_handler_add(conn, &Impl::OnStanza, nullptr, nullptr, nullptr, this);
      xmpp_conn_open_stream_default(conn);
      return;
    }
    if (event == XMPP_CONN_CONNECT) {
      // The server opened a stream (the first, or one after STARTTLS or the login).
      stanzaStart = Consumed().value_or(stanzaStart);
      if (step == Step::Stream) step = Step::Features;
      return;
    }
    if (event != XMPP_CONN_DISCONNECT && event != XMPP_CONN_FAIL) return;
    if (stage == Stage::Registering && !disconnectAsked) {
      StartLogin();  // registered, refused or unreachable: the login tells
      return;
    }
    if (!disconnectAsked) {
      std::string why = streamError && streamError->text ? std::string(": ") + streamError->text : "";
      Debug(ChatDebugLevel::Warning, "chat: connection closed (error " + std::to_string(error) + ")" + Bound(why, 120));
    }
    Lost();
  }

  static std::string NameOf(xmpp_stanza_t* s) { return Or(xmpp_stanza_get_name(s)); }
  static std::string NsOf(xmpp_stanza_t* s) { return Or(xmpp_stanza_get_ns(s)); }
  static bool Is(xmpp_stanza_t* s, const char* name, const char* ns) { return NameOf(s) == name && NsOf(s) == ns; }

  // The first stanza of every one the server sends on a registration or login stream.
  static int OnStanza(xmpp_conn_t* c, xmpp_stanza_t* stanza, void* userdata) {
    auto* self = static_cast<Impl*>(userdata);
    if (self->destroying || c != self->conn || self->abandon || !stanza) return 1;
    self->Stanza(stanza);
    // The next stanza starts here, whatever this one cost.
    self->stanzaStart = self->Consumed().value_or(self->stanzaStart);
    self->stanzaCpu = 0;
    self->turnMark = ThreadCpuSeconds();
    return 1;
  }

  void Stanza(xmpp_stanza_t* stanza) {
    if (Is(stanza, "error", XMPP_NS_STREAMS)) {
      Abandon("the server ended the stream (" + StreamErrorOf(stanza) + ")");
      return;
    }
    switch (step) {
      case Step::Features: Features(stanza); return;
      case Step::Tls: TlsAnswer(stanza); return;
      case Step::Register: RegisterAnswer(stanza); return;
      case Step::Sasl: SaslAnswer(stanza); return;
      case Step::Bind: BindAnswer(stanza); return;
      case Step::Session: SessionAnswer(stanza); return;
      case Step::Presence:
        if (NameOf(stanza) == "iq" && Or(xmpp_stanza_get_id(stanza)) == kOnlineId) PresenceTaken();
        return;
      case Step::Stream:
      case Step::Done: return;
    }
  }

  // "conflict: text" from a <stream:error/>, bounded.
  std::string StreamErrorOf(xmpp_stanza_t* error) {
    std::string condition = "no reason given", text;
    for (xmpp_stanza_t* c = xmpp_stanza_get_children(error); c; c = xmpp_stanza_get_next(c)) {
      if (!xmpp_stanza_is_tag(c) || NsOf(c) != XMPP_NS_STREAMS_IETF) continue;
      if (NameOf(c) == "text") {
        text = TakeText(ctx, xmpp_stanza_get_text(c));
      } else {
        condition = NameOf(c);
      }
    }
    return Bound(condition, 40) + (text.empty() ? "" : ": " + Bound(text, 120));
  }

  void Unexpected(xmpp_stanza_t* stanza, const char* while_) {
    Abandon("the server sent <" + Bound(NameOf(stanza), 40) + "> while " + while_);
  }

  void Send(xmpp_stanza_t* s) {
    xmpp_send(conn, s);
    xmpp_stanza_release(s);
  }

  xmpp_stanza_t* Element(const char* name, const char* ns, const std::string& text = {}) {
    xmpp_stanza_t* e = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(e, name);
    if (ns) xmpp_stanza_set_ns(e, ns);
    if (!text.empty()) {
      xmpp_stanza_t* t = xmpp_stanza_new(ctx);
      xmpp_stanza_set_text(t, text.c_str());
      xmpp_stanza_add_child(e, t);
      xmpp_stanza_release(t);
    }
    return e;
  }

  static void Adopt(xmpp_stanza_t* parent, xmpp_stanza_t* child) {
    xmpp_stanza_add_child(parent, child);
    xmpp_stanza_release(child);
  }

  void Features(xmpp_stanza_t* features) {
    if (!Is(features, "features", XMPP_NS_STREAMS)) {
      Unexpected(features, "its stream features were awaited");
      return;
    }
    if (!authenticated && !xmpp_conn_is_secured(conn) &&
        xmpp_stanza_get_child_by_name_and_ns(features, "starttls", XMPP_NS_TLS)) {
      step = Step::Tls;
      Send(Element("starttls", XMPP_NS_TLS));
      return;
    }
    if (stage == Stage::Registering) {
      RegistrationFeatures(features);
    } else if (!authenticated) {
      LoginFeatures(features);
    } else {
      SessionFeatures(features);
    }
  }

  void TlsAnswer(xmpp_stanza_t* answer) {
    if (!Is(answer, "proceed", XMPP_NS_TLS)) {
      Abandon(NameOf(answer) == "failure" ? "the server could not start TLS" : "the server did not start TLS");
      return;
    }
    if (!StartTls()) return;
    step = Step::Stream;
    xmpp_conn_open_stream_default(conn);
  }

  // libstrophe's handshake waits for the server without end: past the time left to the login
  // (kMaxTlsHandshakeSeconds at most) a watchdog shuts the socket down, which ends the handshake.
  bool StartTls() {
    const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    const double limit = std::clamp(left, 0.05, kMaxTlsHandshakeSeconds);
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false, fired = false;
    std::thread watchdog;
    if (sock >= 0) {
      watchdog = std::thread([&, fd = sock] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!ended.wait_for(lock, std::chrono::duration<double>(limit), [&] { return done; })) {
          fired = true;
          shutdown(fd, SHUT_RDWR);
        }
      });
    }
    const int rc = xmpp_conn_tls_start(conn);
    {
      std::lock_guard<std::mutex> lock(mutex);
      done = true;
    }
    ended.notify_one();
    if (watchdog.joinable()) watchdog.join();
    if (fired) {
      Abandon("the TLS handshake got no answer within " + std::to_string(static_cast<int>(limit * 1000)) + " ms");
      return false;
    }
    if (rc != XMPP_EOK) {
      Abandon("the TLS handshake failed" + CertificateFileProblem());
      return false;
    }
    return true;
  }

  // In-band registration: the username and the secret, on a stream of its own, after STARTTLS (an
  // unencrypted stream only where the settings allow it; else neither registration nor login).
  void RegistrationFeatures(xmpp_stanza_t* features) {
    step = Step::Done;
    if (!StreamFitForSecret(conn)) {
      Abandon("no registration on this stream");  // and no login either
      return;
    }
    if (!xmpp_stanza_get_child_by_name_and_ns(features, "register", "http://jabber.org/features/iq-register")) {
      Debug(ChatDebugLevel::Info, "chat: the server offers no registration; logging in");
      xmpp_disconnect(conn);
      return;
    }
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "set", kRegisterId);
    xmpp_stanza_set_to(iq, server.domain.c_str());
    xmpp_stanza_t* query = Element("query", XMPP_NS_REGISTER);
    Adopt(query, Element("username", nullptr, EscapeNode(login.userId)));
    Adopt(query, Element("password", nullptr, login.secret));
    Adopt(iq, query);
    step = Step::Register;
    Send(iq);
  }

  void RegisterAnswer(xmpp_stanza_t* answer) {
    if (NameOf(answer) != "iq" || Or(xmpp_stanza_get_id(answer)) != kRegisterId) {
      Unexpected(answer, "the registration was awaited");
      return;
    }
    if (Or(xmpp_stanza_get_type(answer)) == "result") {
      Debug(ChatDebugLevel::Info, "chat: account created");
    } else {
      // "conflict": the account exists (ours from an earlier run, or someone else's: the login tells).
      Debug(ChatDebugLevel::Info, "chat: account not created (it may exist already)");
    }
    step = Step::Done;
    xmpp_disconnect(conn);
  }

  // The login's mechanism among those the server offers: SCRAM first, PLAIN last.
  std::optional<std::string> ChooseMechanism(xmpp_stanza_t* features) const {
    xmpp_stanza_t* list = xmpp_stanza_get_child_by_name_and_ns(features, "mechanisms", XMPP_NS_SASL);
    std::set<std::string> offered;
    for (xmpp_stanza_t* m = list ? xmpp_stanza_get_children(list) : nullptr; m; m = xmpp_stanza_get_next(m)) {
      if (xmpp_stanza_is_tag(m) && NameOf(m) == "mechanism") offered.insert(Bound(TakeText(ctx, xmpp_stanza_get_text(m)), 40));
    }
    for (const char* name : {"SCRAM-SHA-256", "SCRAM-SHA-1", "PLAIN"}) {
      if (offered.count(name)) return std::string(name);
    }
    return std::nullopt;
  }

  void LoginFeatures(xmpp_stanza_t* features) {
    if (!StreamFitForSecret(conn)) {
      Abandon("no login on this stream");
      return;
    }
    const std::optional<std::string> mechanism = ChooseMechanism(features);
    if (!mechanism) {
      Abandon("the server offers no login this client speaks");
      return;
    }
    const std::string user = EscapeNode(login.userId);
    std::string first;
    if (*mechanism == "PLAIN") {
      first = std::string(1, '\0') + user + std::string(1, '\0') + login.secret;
    } else {
      scram.emplace(*mechanism == "SCRAM-SHA-1" ? ScramClient::Hash::Sha1 : ScramClient::Hash::Sha256, user,
                    login.secret);
      first = scram->ClientFirst();
    }
    xmpp_stanza_t* auth = Element("auth", XMPP_NS_SASL, Base64(first));
    xmpp_stanza_set_attribute(auth, "mechanism", mechanism->c_str());
    step = Step::Sasl;
    Send(auth);
  }

  static std::string Base64(const std::string& text) {
    return Crypto::Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }

  // The decoded text of a SASL element; nullopt when it is not Base64.
  std::optional<std::string> SaslText(xmpp_stanza_t* s) {
    std::string text = TakeText(ctx, xmpp_stanza_get_text(s));
    if (text.empty() || text == "=") return std::string();
    std::optional<std::vector<std::uint8_t>> bytes = Crypto::Base64Decode(text);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  }

  void SaslAnswer(xmpp_stanza_t* answer) {
    const std::string name = NameOf(answer);
    if (NsOf(answer) != XMPP_NS_SASL || (name != "challenge" && name != "success" && name != "failure")) {
      Unexpected(answer, "the login was awaited");
      return;
    }
    if (name == "failure") {
      Abandon("the server refused the login");
      return;
    }
    const std::optional<std::string> text = SaslText(answer);
    if (!text) {
      Abandon("the server's login answer is not Base64");
      return;
    }
    std::string why;
    if (name == "challenge") {
      if (!scram || scramVerified) {
        Unexpected(answer, "the login needed no challenge");
        return;
      }
      std::string response;
      if (!scramAnswered) {
        std::optional<std::string> final = scram->ClientFinal(*text, &why);
        if (!final) {
          Abandon(why);
          return;
        }
        scramAnswered = true;
        response = Base64(*final);
      } else if (scram->CheckServerFinal(*text, &why)) {
        scramVerified = true;  // the server's proof came as a challenge: an empty response ends it
      } else {
        Abandon(why);
        return;
      }
      Send(Element("response", XMPP_NS_SASL, response));
      return;
    }
    if (scram && !scramAnswered) {
      Unexpected(answer, "the login's challenge was awaited");
      return;
    }
    if (scram && !scramVerified && !scram->CheckServerFinal(*text, &why)) {
      Abandon(why);
      return;
    }
    // The login holds: a new stream on the same connection.
    authenticated = true;
    scram.reset();
    step = Step::Stream;
    xmpp_conn_open_stream_default(conn);
  }

  // The features after the login: the resource is bound, then the session started when the server
  // asks for one.
  void SessionFeatures(xmpp_stanza_t* features) {
    if (!xmpp_stanza_get_child_by_name_and_ns(features, "bind", XMPP_NS_BIND)) {
      Abandon("the server's features after the login offer no resource binding");
      return;
    }
    xmpp_stanza_t* session = xmpp_stanza_get_child_by_name_and_ns(features, "session", XMPP_NS_SESSION);
    sessionRequired = session && !xmpp_stanza_get_child_by_name(session, "optional");
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "set", kBindId);
    xmpp_stanza_t* bind = Element("bind", XMPP_NS_BIND);
    Adopt(bind, Element("resource", nullptr, Resource()));
    Adopt(iq, bind);
    step = Step::Bind;
    Send(iq);
  }

  void BindAnswer(xmpp_stanza_t* answer) {
    if (NameOf(answer) != "iq" || Or(xmpp_stanza_get_id(answer)) != kBindId) {
      Unexpected(answer, "the resource binding was awaited");
      return;
    }
    xmpp_stanza_t* bind = xmpp_stanza_get_child_by_name_and_ns(answer, "bind", XMPP_NS_BIND);
    xmpp_stanza_t* jid = bind ? xmpp_stanza_get_child_by_name(bind, "jid") : nullptr;
    if (Or(xmpp_stanza_get_type(answer)) != "result") {
      Abandon("the server refused the resource binding");
      return;
    }
    if (!jid || TakeText(ctx, xmpp_stanza_get_text(jid)).empty()) {
      Abandon("the server's resource binding names no address");
      return;
    }
    if (!sessionRequired) {
      BeginSession();
      return;
    }
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "set", kSessionId);
    Adopt(iq, Element("session", XMPP_NS_SESSION));
    step = Step::Session;
    Send(iq);
  }

  void SessionAnswer(xmpp_stanza_t* answer) {
    if (NameOf(answer) != "iq" || Or(xmpp_stanza_get_id(answer)) != kSessionId) {
      Unexpected(answer, "the session was awaited");
      return;
    }
    if (Or(xmpp_stanza_get_type(answer)) != "result") {
      Abandon("the server refused the session");
      return;
    }
    BeginSession();
  }

  // Bound: the roster, the initial presence and a ping; Connected once the ping is answered.
  void BeginSession() {
    step = Step::Presence;
    xmpp_handler_add(conn, &Impl::OnMessage, nullptr, "message", nullptr, this);
    xmpp_handler_add(conn, &Impl::OnPresence, nullptr, "presence", nullptr, this);
    // Asking for the roster first makes the server pass friends' requests on to this session.
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", "fishtable-roster");
    Adopt(iq, Element("query", XMPP_NS_ROSTER));
    Send(iq);
    SendPresence(nullptr);
    // Connected only once the server has taken the presence: until then it routes no message
    // to this session (and keeps none offline). It answers stanzas in the order they came, so
    // the answer to a ping sent after the presence tells.
    xmpp_stanza_t* ping = xmpp_iq_new(ctx, "get", kOnlineId);
    xmpp_stanza_set_to(ping, server.domain.c_str());
    Adopt(ping, Element("ping", kPingNs));
    Send(ping);
  }

  // The answer to the ping after the initial presence, a result or an error alike.
  void PresenceTaken() {
    step = Step::Done;
    stage = Stage::Online;
    owner.SetState(ChatState::Connected);
    owner.Notify([](ChatClientListener& l) { l.OnConnected(); });
  }

  // Appends <name>text</name> to `parent`. The text is a stanza of its own inside the element, and
  // libstrophe escapes markup characters when it writes it out.
  static void AddTextChild(xmpp_ctx_t* ctx, xmpp_stanza_t* parent, const char* name, const std::string& text) {
    xmpp_stanza_t* e = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(e, name);
    xmpp_stanza_t* t = xmpp_stanza_new(ctx);
    xmpp_stanza_set_text(t, text.c_str());
    xmpp_stanza_add_child(e, t);
    xmpp_stanza_release(t);
    xmpp_stanza_add_child(parent, e);
    xmpp_stanza_release(e);
  }

  bool Online() const { return stage == Stage::Online && conn; }

  // --- sending ----------------------------------------------------------------------------------

  void SendPresence(const char* to, const char* type = nullptr, xmpp_stanza_t* extra = nullptr) {
    xmpp_stanza_t* p = xmpp_presence_new(ctx);
    if (to) xmpp_stanza_set_to(p, to);
    if (type) xmpp_stanza_set_type(p, type);
    if (!type) {
      if (const char* show = ShowOf(status)) AddTextChild(ctx, p, "show", show);
      if (statusMessage) AddTextChild(ctx, p, "status", *statusMessage);
    }
    if (extra) {
      xmpp_stanza_add_child(p, extra);
      xmpp_stanza_release(extra);
    }
    xmpp_send(conn, p);
    xmpp_stanza_release(p);
  }

  void SendMessage(const std::string& to, const char* type, const std::string& body) {
    xmpp_stanza_t* m = xmpp_message_new(ctx, type, to.c_str(), nullptr);
    xmpp_message_set_body(m, body.c_str());
    xmpp_send(conn, m);
    xmpp_stanza_release(m);
  }

  void Join(const std::string& channel, int history) {
    std::string jid = RoomJid(channel);
    // Stored before the request goes out, because Presence recognises the room's answer by this
    // entry. Joining again resets `joined`, so the next self-presence is reported as a new
    // subscription.
    rooms[jid] = Room{channel, false};
    xmpp_stanza_t* x = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(x, "x");
    xmpp_stanza_set_ns(x, kMucNs);
    // A negative count leaves the amount to the room, 0 asks for no history, and 20 asks for at
    // most 20 old messages.
    if (history >= 0) {
      xmpp_stanza_t* h = xmpp_stanza_new(ctx);
      xmpp_stanza_set_name(h, "history");
      xmpp_stanza_set_attribute(h, "maxstanzas", std::to_string(history).c_str());
      xmpp_stanza_add_child(x, h);
      xmpp_stanza_release(h);
    }
    // The user id serves as the nickname, which is what other members get back as the sender in
    // Message.
    std::string to = jid + "/" + login.userId;
    SendPresence(to.c_str(), nullptr, x);
  }

  // --- receiving --------------------------------------------------------------------------------

  static std::string ChildText(xmpp_ctx_t* ctx, xmpp_stanza_t* s, const char* name) {
    xmpp_stanza_t* c = xmpp_stanza_get_child_by_name(s, name);
    return c ? TakeText(ctx, xmpp_stanza_get_text(c)) : std::string();
  }

  static int OnMessage(xmpp_conn_t* c, xmpp_stanza_t* stanza, void* userdata) {
    auto* self = static_cast<Impl*>(userdata);
    if (!self->destroying && c == self->conn && !self->abandon && stanza) self->Message(stanza);
    return 1;
  }

  void Message(xmpp_stanza_t* stanza) {
    std::string type = Or(xmpp_stanza_get_type(stanza));
    Jid from = Jid::Parse(Or(xmpp_stanza_get_from(stanza)));
    if (type == "error") {
      Debug(ChatDebugLevel::Warning, "chat: a message to " + Bound(from.bare(), 80) + " was refused");
      return;
    }
    xmpp_stanza_t* bodyTag = xmpp_stanza_get_child_by_name(stanza, "body");
    if (!bodyTag) return;  // subjects, chat states, receipts
    std::string body = Bound(TakeText(ctx, xmpp_stanza_get_text(bodyTag)), kMaxMessageChars);
    if (type == "groupchat") {
      // Only messages of rooms in the map count; a room's own notices carry no nickname.
      auto it = rooms.find(AsciiLower(from.bare()));
      if (it == rooms.end() || from.resource.empty()) return;  // the room's own notices
      const std::string channelName = it->second.channel;
      std::string sender = Bound(from.resource, kMaxNameChars);
      owner.PublicChannel(channelName).Add(sender, body);
      owner.Notify([channelName, sender, body](ChatClientListener& l) {
        l.OnGetMessages(channelName, {sender}, {body});
      });
      return;
    }
    // A message from a room occupant is named by its nickname, any other by its account.
    std::string sender = from.domain == server.roomDomain ? from.resource : UnescapeNode(from.node);
    sender = Bound(sender, kMaxNameChars);
    if (sender.empty()) return;
    ReceivePrivate(sender, sender, body);
  }

  // Files a private message under the conversation with `other`. For an incoming one, sender and
  // other are the same person; for an outgoing one, the sender is this user and `other` the
  // target, so both directions land in the same channel.
  void ReceivePrivate(const std::string& sender, const std::string& other, const std::string& body) {
    std::string channelName = PrivateChannelName(owner.userId(), other);
    owner.PrivateChannel(channelName).Add(sender, body);
    owner.Notify([sender, body, channelName](ChatClientListener& l) {
      l.OnPrivateMessage(sender, body, channelName);
    });
  }

  static int OnPresence(xmpp_conn_t* c, xmpp_stanza_t* stanza, void* userdata) {
    auto* self = static_cast<Impl*>(userdata);
    if (!self->destroying && c == self->conn && !self->abandon && stanza) self->Presence(stanza);
    return 1;
  }

  void Presence(xmpp_stanza_t* stanza) {
    std::string type = Or(xmpp_stanza_get_type(stanza));
    Jid from = Jid::Parse(Or(xmpp_stanza_get_from(stanza)));
    // Rooms are checked first, since their presences report joining and leaving, not a friend's
    // status.
    auto room = rooms.find(AsciiLower(from.bare()));
    if (room != rooms.end()) {
      RoomPresence(room, stanza, type, from);
      return;
    }
    // A room no longer in the map, for example one just left, must not be taken for a friend.
    if (from.domain == server.roomDomain) return;
    std::string bare = AsciiLower(from.bare());
    if (type == "subscribe") {
      // Only the users this client follows see its status.
      if (friends.count(bare)) SendPresence(bare.c_str(), "subscribed");
      return;
    }
    if (type == "subscribed" || type == "unsubscribe" || type == "unsubscribed" || type == "error" ||
        type == "probe")
      return;
    // Only users added through AddFriends are reported, whatever else the account's roster holds.
    if (!friends.count(bare)) return;
    std::string user = Bound(UnescapeNode(from.node), kMaxNameChars);
    // "unavailable" gives 0 whatever <show/> says; otherwise "away" gives 3 and no <show/> gives
    // 2.
    int st = type == "unavailable" ? 0 : StatusOf(ChildText(ctx, stanza, "show"));
    xmpp_stanza_t* statusTag = xmpp_stanza_get_child_by_name(stanza, "status");
    std::string message = statusTag ? Bound(TakeText(ctx, xmpp_stanza_get_text(statusTag)), kMaxMessageChars) : "";
    // Tells the listener an absent status text from an empty one, as `message` is "" in both
    // cases.
    bool got = statusTag != nullptr;
    owner.Notify([user, st, got, message](ChatClientListener& l) { l.OnStatusUpdate(user, st, got, message); });
  }

  void RoomPresence(std::map<std::string, Room>::iterator room, xmpp_stanza_t* stanza, const std::string& type,
                    const Jid& from) {
    // A copy, because erasing the room below destroys the entry that holds the name.
    const std::string channel = room->second.channel;
    if (type == "error") {
      bool wasJoined = room->second.joined;
      rooms.erase(room);
      Debug(ChatDebugLevel::Warning, "chat: the channel \"" + Bound(channel, kMaxNameChars) + "\" refused to join");
      // A join still waiting is answered with false; a room already joined had its answer before,
      // so only the warning is given.
      if (!wasJoined) {
        owner.Notify([channel](ChatClientListener& l) { l.OnSubscribed({channel}, {false}); });
      }
      return;
    }
    xmpp_stanza_t* x = xmpp_stanza_get_child_by_name_and_ns(stanza, "x", kMucUserNs);
    bool self = false;
    if (x) {
      for (xmpp_stanza_t* c = xmpp_stanza_get_children(x); c; c = xmpp_stanza_get_next(c)) {
        // Status code 110 marks a presence as being about this client itself.
        if (Or(xmpp_stanza_get_name(c)) == "status" && Or(xmpp_stanza_get_attribute(c, "code")) == "110") self = true;
      }
    }
    // Other members' arrivals and departures end here.
    if (!self) return;
    if (type == "unavailable") {
      rooms.erase(room);
      owner.ErasePublicChannel(channel);
      owner.Notify([channel](ChatClientListener& l) { l.OnUnsubscribed({channel}); });
      return;
    }
    // A repeated self-presence must not report the join twice.
    if (!room->second.joined) {
      room->second.joined = true;
      // The channel is fetched before the listener is told.
      owner.PublicChannel(channel);
      owner.Notify([channel](ChatClientListener& l) { l.OnSubscribed({channel}, {true}); });
    }
  }
};

thread_local XmppChatClient::Impl* XmppChatClient::Impl::connecting = nullptr;

XmppChatClient::XmppChatClient(ChatClientListener& listener, XmppServer server)
    : ChatClient(listener), impl_(std::make_unique<Impl>(*this, std::move(server))) {}

XmppChatClient::~XmppChatClient() = default;

// True means the login was accepted for starting, not that it succeeded; that comes later through
// OnConnected or OnDisconnected.
bool XmppChatClient::Connect(const ChatLogin& login) {
  if (!impl_->ctx) return false;
  if (login.userId.empty() || impl_->server.domain.empty()) {
    impl_->Debug(ChatDebugLevel::Error, "chat: no user id or no chat domain; not connecting");
    return false;
  }
  if (impl_->stage != Impl::Stage::Idle) return false;  // one connection per client
  impl_->login = login;
  set_userId(login.userId);
  impl_->stage = Impl::Stage::StartPending;  // the network work starts in Service()
  return true;
}

void XmppChatClient::Service() {
  SigpipeHeld held;
  BeginService();
  if (impl_->stage == Impl::Stage::StartPending) impl_->Start();
  if (impl_->ctx) {
    impl_->turnMark = ThreadCpuSeconds();
    xmpp_run_once(impl_->ctx, 0);
    impl_->stanzaCpu += ThreadCpuSeconds() - impl_->turnMark;
  }
  impl_->Watch();
  impl_->ReleaseRetired();
  EndService();
}

void XmppChatClient::Disconnect() {
  impl_->disconnectAsked = true;
  switch (impl_->stage) {
    case Impl::Stage::Idle:
    case Impl::Stage::StartPending:
      impl_->stage = Impl::Stage::Closed;
      SetState(ChatState::Disconnected);
      return;
    case Impl::Stage::Closed:
      return;
    default:
      break;
  }
  if (impl_->lookup) {
    // Nothing was sent yet: the lookup's answer is dropped.
    impl_->lookup.reset();
    impl_->Lost();
    return;
  }
  SetState(ChatState::Disconnecting);
  if (impl_->conn) {
    SigpipeHeld held;
    xmpp_disconnect(impl_->conn);
    // Sends the stream's end now: the caller may stop serving this client.
    for (int i = 0; i < 3 && impl_->stage != Impl::Stage::Closed; ++i) xmpp_run_once(impl_->ctx, 0);
  }
}

// True means the requests were sent. Each room's own answer arrives later as OnSubscribed, through
// RoomPresence.
bool XmppChatClient::Subscribe(const std::vector<std::string>& channels, int messagesFromHistory) {
  if (!impl_->Online()) return false;
  for (const std::string& channel : channels) {
    if (channel.empty()) {
      // No room has an empty name.
      Notify([channel](ChatClientListener& l) { l.OnSubscribed({channel}, {false}); });
      continue;
    }
    impl_->Join(channel, messagesFromHistory);
  }
  return true;
}

// Only asks to leave: the room's entry and its stored channel go when the room confirms with an
// "unavailable" self-presence.
bool XmppChatClient::Unsubscribe(const std::vector<std::string>& channels) {
  if (!impl_->Online()) return false;
  for (const std::string& channel : channels) {
    if (channel.empty()) continue;
    std::string to = impl_->RoomJid(channel) + "/" + userId();
    impl_->SendPresence(to.c_str(), "unavailable");
  }
  return true;
}

bool XmppChatClient::PublishMessage(const std::string& channelName, const std::string& message) {
  if (!impl_->Online() || channelName.empty()) return false;
  auto it = impl_->rooms.find(impl_->RoomJid(channelName));
  if (it == impl_->rooms.end() || !it->second.joined) return false;
  // No local copy is added: the room sends the message back to its sender as well, and Message
  // stores it then.
  impl_->SendMessage(it->first, "groupchat", Bound(message, kMaxMessageChars));
  return true;
}

// Needs no shared room or friendship. True means the message was handed to the connection, not
// that it was delivered.
bool XmppChatClient::SendPrivateMessage(const std::string& target, const std::string& message) {
  if (!impl_->Online() || target.empty()) return false;
  std::string body = Bound(message, kMaxMessageChars);
  impl_->SendMessage(impl_->UserJid(target), "chat", body);
  // The service does not echo a private message: the sender's copy is added here.
  impl_->ReceivePrivate(userId(), target, body);
  return true;
}

bool XmppChatClient::SetOnlineStatus(int status, const std::optional<std::string>& message) {
  // Stored before the online check, so a status set early goes out with the first presence, even
  // though the call returns false.
  impl_->status = status;
  impl_->statusMessage = message ? std::optional<std::string>(Bound(*message, kMaxMessageChars)) : std::nullopt;
  if (!impl_->Online()) return false;
  impl_->SendPresence(nullptr);
  return true;
}

bool XmppChatClient::AddFriends(const std::vector<std::string>& userIds) {
  if (!impl_->Online()) return false;
  xmpp_ctx_t* ctx = impl_->ctx;
  for (const std::string& id : userIds) {
    if (id.empty()) continue;
    // Lower-cased as Presence does with incoming addresses; otherwise the lookup in `friends`
    // would miss.
    std::string jid = AsciiLower(impl_->UserJid(id));
    // Entered before the requests go out, so the friend's own "subscribe" is accepted as soon as
    // it arrives.
    impl_->friends.insert(jid);
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "set", nullptr);
    xmpp_stanza_t* query = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(query, "query");
    xmpp_stanza_set_ns(query, XMPP_NS_ROSTER);
    xmpp_stanza_t* item = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(item, "item");
    xmpp_stanza_set_attribute(item, "jid", jid.c_str());
    xmpp_stanza_add_child(query, item);
    xmpp_stanza_release(item);
    xmpp_stanza_add_child(iq, query);
    xmpp_stanza_release(query);
    xmpp_send(impl_->conn, iq);
    xmpp_stanza_release(iq);
    // The roster entry alone brings no status; this asks the friend to allow it, and updates
    // follow once the other side agrees.
    impl_->SendPresence(jid.c_str(), "subscribe");
  }
  return true;
}

bool XmppChatClient::IsLoopbackAddress(const std::string& host) {
  std::string h = host;
  if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  in_addr v4{};
  if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, h.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

// Replaces the characters an address's local part may not hold by a backslash and two hex digits:
// "a@b" becomes "a\40b". Without it, an '@' or '/' in a user id would split the address in the
// wrong place.
std::string XmppChatClient::EscapeNode(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case ' ': out += "\\20"; break;
      case '"': out += "\\22"; break;
      case '&': out += "\\26"; break;
      case '\'': out += "\\27"; break;
      case '/': out += "\\2f"; break;
      case ':': out += "\\3a"; break;
      case '<': out += "\\3c"; break;
      case '>': out += "\\3e"; break;
      case '@': out += "\\40"; break;
      // The backslash is escaped too, so an id that really contains "\40" comes back unchanged
      // from UnescapeNode.
      case '\\': out += "\\5c"; break;
      default: out += c;
    }
  }
  return out;
}

std::string XmppChatClient::UnescapeNode(const std::string& node) {
  static const std::map<std::string, char> codes = {{"20", ' '}, {"22", '"'}, {"26", '&'}, {"27", '\''},
                                                    {"2f", '/'}, {"3a", ':'}, {"3c", '<'}, {"3e", '>'},
                                                    {"40", '@'}, {"5c", '\\'}};
  std::string out;
  for (std::size_t i = 0; i < node.size(); ++i) {
    // Two characters must follow the backslash. A shorter tail or an unknown code is copied as it
    // stands.
    if (node[i] == '\\' && i + 2 < node.size()) {
      auto it = codes.find(AsciiLower(node.substr(i + 1, 2)));
      if (it != codes.end()) {
        out += it->second;
        // Skips the two digits, and the loop's own step skips the backslash: "a\40b" gives "a@b".
        i += 2;
        continue;
      }
    }
    out += node[i];
  }
  return out;
}

// Cuts text to maxChars characters, not bytes, without splitting a UTF-8 sequence, and turns
// control characters such as line breaks into spaces. Bound("Việt", 3) gives "Việ", which is 5
// bytes.
std::string XmppChatClient::Bound(const std::string& text, std::size_t maxChars) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length: 0xE1, which starts "ệ", gives 3. A byte that can't start a
    // sequence counts as one character, so the loop always moves on.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off at the end of the text is taken as far as it goes, so `i` stops exactly
    // at the size.
    if (i + len > text.size()) len = text.size() - i;
    if (chars == maxChars) break;
    if (c < 0x20 || c == 0x7F) {
      out += ' ';
    } else {
      out.append(text, i, len);
    }
    i += len;
    ++chars;
  }
  return out;
}

}  // namespace engine
