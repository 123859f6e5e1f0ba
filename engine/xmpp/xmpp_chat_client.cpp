#include "engine/xmpp/xmpp_chat_client.h"

#include <arpa/inet.h>
#include <signal.h>
#include <strophe.h>

#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <set>

#include "engine/bounded_file.h"
#include "engine/crypto.h"

namespace engine {
namespace {

constexpr const char* kMucNs = "http://jabber.org/protocol/muc";
constexpr const char* kMucUserNs = "http://jabber.org/protocol/muc#user";
constexpr const char* kPingNs = "urn:xmpp:ping";
constexpr const char* kOnlineId = "fishtable-online";

// A text from libstrophe, freed with its context.
std::string TakeText(xmpp_ctx_t* ctx, char* text) {
  if (!text) return {};
  std::string s(text);
  xmpp_free(ctx, text);
  return s;
}

std::string Or(const char* s) { return s ? s : ""; }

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
  std::string bare() const { return node.empty() ? domain : node + "@" + domain; }
};

// The numeric online status and XMPP's <show/>.
const char* ShowOf(int status) {
  switch (status) {
    case 2: return nullptr;  // plain available
    case 3: return "away";
    case 4: return "dnd";
    case 5: return "chat";
    default: return "xa";
  }
}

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

void InitializeOnce() {
  static std::once_flag once;
  std::call_once(once, [] { xmpp_initialize(); });
}

}  // namespace

struct XmppChatClient::Impl {
  enum class Stage { Idle, StartPending, Registering, LoggingIn, Online, Closed };
  struct Room {
    std::string channel;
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
  // The registration found the stream unfit for the secret: no login follows.
  bool refusedStream = false;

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

  void ReleaseRetired() {
    for (xmpp_conn_t* c : retired) xmpp_conn_release(c);
    retired.clear();
  }

  void Debug(ChatDebugLevel level, std::string text) {
    if (destroying) return;
    owner.Notify([level, text = std::move(text)](ChatClientListener& l) { l.DebugReturn(level, text); });
  }

  static void OnLog(void* userdata, xmpp_log_level_t level, const char* area, const char* msg) {
    // The debug level carries whole stanzas, authentication included: never passed on.
    if (level == XMPP_LEVEL_DEBUG) return;
    auto* self = static_cast<Impl*>(userdata);
    ChatDebugLevel l = level == XMPP_LEVEL_ERROR ? ChatDebugLevel::Error
                       : level == XMPP_LEVEL_WARN ? ChatDebugLevel::Warning
                                                  : ChatDebugLevel::Info;
    self->Debug(l, "chat: " + Or(area) + ": " + Or(msg));
  }

  std::string UserJid(const std::string& userId) const {
    return EscapeNode(userId) + "@" + server.domain;
  }
  std::string RoomJid(const std::string& channel) const {
    return AsciiLower(EscapeNode(channel)) + "@" + server.roomDomain;
  }

  // --- connecting -------------------------------------------------------------------------------

  void Start() {
    if (server.allowUnencrypted && !unencryptedAllowed) {
      Debug(ChatDebugLevel::Warning, "chat: " + Bound(server.host, 80) +
                                         " is not a loopback address: the chat server must offer TLS, whatever "
                                         "the settings allow for a loopback server");
    }
    if (server.registerAccount) {
      StartRegistration();
    } else {
      StartLogin();
    }
  }

  xmpp_conn_t* NewConnection(const std::string& jid, const std::string& pass) {
    xmpp_conn_t* c = xmpp_conn_new(ctx);
    xmpp_conn_set_jid(c, jid.c_str());
    if (!pass.empty()) xmpp_conn_set_pass(c, pass.c_str());
    ApplyTransportSecurity(c);
    return c;
  }

  // --- transport security -----------------------------------------------------------------------
  // The secret (the registration's password, a plain login) goes only over TLS whose certificate
  // is valid for the domain and, with a certificate file set, is that file's or signed by it;
  // an unencrypted stream is accepted only for a development server on a loopback address that
  // the settings allow.

  void ApplyTransportSecurity(xmpp_conn_t* c) {
    // The login's own stream: libstrophe ends it before any authentication when the server
    // offers no STARTTLS, and when the TLS handshake or the certificate check fails.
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

  void Retire() {
    if (conn) retired.push_back(conn);
    conn = nullptr;
  }

  void StartRegistration() {
    Retire();
    stage = Stage::Registering;
    owner.SetState(ChatState::Registering);
    conn = NewConnection(UserJid(login.userId), "");
    if (xmpp_connect_raw(conn, server.host.c_str(), static_cast<unsigned short>(server.port), &Impl::OnConnEvent,
                         this) != XMPP_EOK) {
      Debug(ChatDebugLevel::Warning, "chat: cannot start the registration connection to " + server.host);
      StartLogin();
    }
  }

  void StartLogin() {
    Retire();
    stage = Stage::LoggingIn;
    owner.SetState(ChatState::Connecting);
    std::string jid = UserJid(login.userId) + "/" + (login.appId.empty() ? "game" : login.appId) + "-" +
                      login.appVersion;
    conn = NewConnection(jid, login.secret);
    if (xmpp_connect_client(conn, server.host.c_str(), static_cast<unsigned short>(server.port), &Impl::OnConnEvent,
                            this) != XMPP_EOK) {
      Debug(ChatDebugLevel::Error, "chat: cannot connect to " + server.host + ":" + std::to_string(server.port));
      Lost();
    }
  }

  void Lost() {
    stage = Stage::Closed;
    for (auto& [jid, room] : rooms) room.joined = false;
    owner.SetState(disconnectAsked ? ChatState::Disconnected : ChatState::ConnectionLost);
    if (!destroying) owner.Notify([](ChatClientListener& l) { l.OnDisconnected(); });
  }

  static void OnConnEvent(xmpp_conn_t* c, xmpp_conn_event_t event, int error, xmpp_stream_error_t* streamError,
                          void* userdata) {
    auto* self = static_cast<Impl*>(userdata);
    if (self->destroying || c != self->conn) return;
    self->ConnEvent(event, error, streamError);
  }

  void ConnEvent(xmpp_conn_event_t event, int error, xmpp_stream_error_t* streamError) {
    if (stage == Stage::Registering) {
      if (event == XMPP_CONN_RAW_CONNECT) {
        xmpp_handler_add(conn, &Impl::OnRegisterFeatures, XMPP_NS_STREAMS, "features", nullptr, this);
        xmpp_conn_open_stream_default(conn);
      } else if (event == XMPP_CONN_DISCONNECT || event == XMPP_CONN_FAIL) {
        if (disconnectAsked || refusedStream) {
          Lost();
        } else {
          StartLogin();  // registered, refused or unreachable: the login tells
        }
      }
      return;
    }
    if (event == XMPP_CONN_CONNECT) {
      // Nothing more goes out (presence, lines) unless the stream is fit for the secret.
      if (!StreamFitForSecret(conn)) {
        xmpp_disconnect(conn);
        return;
      }
      xmpp_handler_add(conn, &Impl::OnMessage, nullptr, "message", nullptr, this);
      xmpp_handler_add(conn, &Impl::OnPresence, nullptr, "presence", nullptr, this);
      // Asking for the roster first makes the server pass friends' requests on to this session.
      xmpp_stanza_t* iq = xmpp_iq_new(ctx, "get", "fishtable-roster");
      xmpp_stanza_t* query = xmpp_stanza_new(ctx);
      xmpp_stanza_set_name(query, "query");
      xmpp_stanza_set_ns(query, XMPP_NS_ROSTER);
      xmpp_stanza_add_child(iq, query);
      xmpp_stanza_release(query);
      xmpp_send(conn, iq);
      xmpp_stanza_release(iq);
      SendPresence(nullptr);
      // Connected only once the server has taken the presence: until then it routes no message
      // to this session (and keeps none offline). It answers stanzas in the order they came, so
      // the answer to a ping sent after the presence tells.
      xmpp_stanza_t* ping = xmpp_iq_new(ctx, "get", kOnlineId);
      xmpp_stanza_set_to(ping, server.domain.c_str());
      xmpp_stanza_t* body = xmpp_stanza_new(ctx);
      xmpp_stanza_set_name(body, "ping");
      xmpp_stanza_set_ns(body, kPingNs);
      xmpp_stanza_add_child(ping, body);
      xmpp_stanza_release(body);
      xmpp_id_handler_add(conn, &Impl::OnPresenceTaken, kOnlineId, this);
      xmpp_send(conn, ping);
      xmpp_stanza_release(ping);
      return;
    }
    if (event == XMPP_CONN_DISCONNECT || event == XMPP_CONN_FAIL) {
      if (!disconnectAsked) {
        std::string why = streamError && streamError->text ? std::string(": ") + streamError->text : "";
        Debug(ChatDebugLevel::Warning,
              "chat: connection closed (error " + std::to_string(error) + ")" + Bound(why, 120));
      }
      Lost();
    }
  }

  // The answer to the ping after the initial presence, a result or an error alike.
  static int OnPresenceTaken(xmpp_conn_t* c, xmpp_stanza_t*, void* userdata) {
    auto* self = static_cast<Impl*>(userdata);
    if (self->destroying || c != self->conn || self->stage != Stage::LoggingIn) return 0;
    self->stage = Stage::Online;
    self->owner.SetState(ChatState::Connected);
    self->owner.Notify([](ChatClientListener& l) { l.OnConnected(); });
    return 0;
  }

  // In-band registration: the username and the secret, on a stream of its own, after STARTTLS (an
  // unencrypted stream only where the settings allow it; else neither registration nor login).
  static int OnRegisterFeatures(xmpp_conn_t* c, xmpp_stanza_t* features, void* userdata) {
    auto* self = static_cast<Impl*>(userdata);
    xmpp_ctx_t* ctx = self->ctx;
    xmpp_stanza_t* tls = xmpp_stanza_get_child_by_name_and_ns(features, "starttls", XMPP_NS_TLS);
    if (tls && !xmpp_conn_is_secured(c)) {
      xmpp_stanza_t* start = xmpp_stanza_new(ctx);
      xmpp_stanza_set_name(start, "starttls");
      xmpp_stanza_set_ns(start, XMPP_NS_TLS);
      xmpp_handler_add(c, &Impl::OnRegisterTls, XMPP_NS_TLS, nullptr, nullptr, self);
      xmpp_send(c, start);
      xmpp_stanza_release(start);
      return 0;
    }
    if (!self->StreamFitForSecret(c)) {
      self->refusedStream = true;
      xmpp_disconnect(c);
      return 0;
    }
    if (!xmpp_stanza_get_child_by_name_and_ns(features, "register", "http://jabber.org/features/iq-register")) {
      self->Debug(ChatDebugLevel::Info, "chat: the server offers no registration; logging in");
      xmpp_disconnect(c);
      return 0;
    }
    xmpp_stanza_t* iq = xmpp_iq_new(ctx, "set", "fishtable-register");
    xmpp_stanza_set_to(iq, self->server.domain.c_str());
    xmpp_stanza_t* query = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(query, "query");
    xmpp_stanza_set_ns(query, XMPP_NS_REGISTER);
    AddTextChild(ctx, query, "username", EscapeNode(self->login.userId));
    AddTextChild(ctx, query, "password", self->login.secret);
    xmpp_stanza_add_child(iq, query);
    xmpp_stanza_release(query);
    xmpp_id_handler_add(c, &Impl::OnRegistered, "fishtable-register", self);
    xmpp_send(c, iq);
    xmpp_stanza_release(iq);
    return 0;
  }

  static int OnRegisterTls(xmpp_conn_t* c, xmpp_stanza_t* stanza, void* userdata) {
    auto* self = static_cast<Impl*>(userdata);
    if (Or(xmpp_stanza_get_name(stanza)) == "proceed" && xmpp_conn_tls_start(c) == 0) {
      xmpp_handler_add(c, &Impl::OnRegisterFeatures, XMPP_NS_STREAMS, "features", nullptr, self);
      xmpp_conn_open_stream_default(c);
    } else {
      self->Debug(ChatDebugLevel::Warning, "chat: TLS failed on the registration stream");
      self->refusedStream = true;
      xmpp_disconnect(c);
    }
    return 0;
  }

  static int OnRegistered(xmpp_conn_t* c, xmpp_stanza_t* stanza, void* userdata) {
    auto* self = static_cast<Impl*>(userdata);
    if (Or(xmpp_stanza_get_type(stanza)) == "result") {
      self->Debug(ChatDebugLevel::Info, "chat: account created");
    } else {
      // "conflict": the account exists (ours from an earlier run, or someone else's: the login tells).
      self->Debug(ChatDebugLevel::Info, "chat: account not created (it may exist already)");
    }
    xmpp_disconnect(c);
    return 0;
  }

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
    rooms[jid] = Room{channel, false};
    xmpp_stanza_t* x = xmpp_stanza_new(ctx);
    xmpp_stanza_set_name(x, "x");
    xmpp_stanza_set_ns(x, kMucNs);
    if (history >= 0) {
      xmpp_stanza_t* h = xmpp_stanza_new(ctx);
      xmpp_stanza_set_name(h, "history");
      xmpp_stanza_set_attribute(h, "maxstanzas", std::to_string(history).c_str());
      xmpp_stanza_add_child(x, h);
      xmpp_stanza_release(h);
    }
    std::string to = jid + "/" + login.userId;
    SendPresence(to.c_str(), nullptr, x);
  }

  // --- receiving --------------------------------------------------------------------------------

  static std::string ChildText(xmpp_ctx_t* ctx, xmpp_stanza_t* s, const char* name) {
    xmpp_stanza_t* c = xmpp_stanza_get_child_by_name(s, name);
    return c ? TakeText(ctx, xmpp_stanza_get_text(c)) : std::string();
  }

  static int OnMessage(xmpp_conn_t*, xmpp_stanza_t* stanza, void* userdata) {
    static_cast<Impl*>(userdata)->Message(stanza);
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

  void ReceivePrivate(const std::string& sender, const std::string& other, const std::string& body) {
    std::string channelName = PrivateChannelName(owner.userId(), other);
    owner.PrivateChannel(channelName).Add(sender, body);
    owner.Notify([sender, body, channelName](ChatClientListener& l) {
      l.OnPrivateMessage(sender, body, channelName);
    });
  }

  static int OnPresence(xmpp_conn_t*, xmpp_stanza_t* stanza, void* userdata) {
    static_cast<Impl*>(userdata)->Presence(stanza);
    return 1;
  }

  void Presence(xmpp_stanza_t* stanza) {
    std::string type = Or(xmpp_stanza_get_type(stanza));
    Jid from = Jid::Parse(Or(xmpp_stanza_get_from(stanza)));
    auto room = rooms.find(AsciiLower(from.bare()));
    if (room != rooms.end()) {
      RoomPresence(room, stanza, type, from);
      return;
    }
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
    if (!friends.count(bare)) return;
    std::string user = Bound(UnescapeNode(from.node), kMaxNameChars);
    int st = type == "unavailable" ? 0 : StatusOf(ChildText(ctx, stanza, "show"));
    xmpp_stanza_t* statusTag = xmpp_stanza_get_child_by_name(stanza, "status");
    std::string message = statusTag ? Bound(TakeText(ctx, xmpp_stanza_get_text(statusTag)), kMaxMessageChars) : "";
    bool got = statusTag != nullptr;
    owner.Notify([user, st, got, message](ChatClientListener& l) { l.OnStatusUpdate(user, st, got, message); });
  }

  void RoomPresence(std::map<std::string, Room>::iterator room, xmpp_stanza_t* stanza, const std::string& type,
                    const Jid& from) {
    const std::string channel = room->second.channel;
    if (type == "error") {
      bool wasJoined = room->second.joined;
      rooms.erase(room);
      Debug(ChatDebugLevel::Warning, "chat: the channel \"" + Bound(channel, kMaxNameChars) + "\" refused to join");
      if (!wasJoined) {
        owner.Notify([channel](ChatClientListener& l) { l.OnSubscribed({channel}, {false}); });
      }
      return;
    }
    xmpp_stanza_t* x = xmpp_stanza_get_child_by_name_and_ns(stanza, "x", kMucUserNs);
    bool self = false;
    if (x) {
      for (xmpp_stanza_t* c = xmpp_stanza_get_children(x); c; c = xmpp_stanza_get_next(c)) {
        if (Or(xmpp_stanza_get_name(c)) == "status" && Or(xmpp_stanza_get_attribute(c, "code")) == "110") self = true;
      }
    }
    if (!self) return;
    if (type == "unavailable") {
      rooms.erase(room);
      owner.ErasePublicChannel(channel);
      owner.Notify([channel](ChatClientListener& l) { l.OnUnsubscribed({channel}); });
      return;
    }
    if (!room->second.joined) {
      room->second.joined = true;
      owner.PublicChannel(channel);
      owner.Notify([channel](ChatClientListener& l) { l.OnSubscribed({channel}, {true}); });
    }
  }
};

XmppChatClient::XmppChatClient(ChatClientListener& listener, XmppServer server)
    : ChatClient(listener), impl_(std::make_unique<Impl>(*this, std::move(server))) {}

XmppChatClient::~XmppChatClient() = default;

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
  if (impl_->ctx) xmpp_run_once(impl_->ctx, 0);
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
  SetState(ChatState::Disconnecting);
  if (impl_->conn) {
    SigpipeHeld held;
    xmpp_disconnect(impl_->conn);
    // Sends the stream's end now: the caller may stop serving this client.
    for (int i = 0; i < 3 && impl_->stage != Impl::Stage::Closed; ++i) xmpp_run_once(impl_->ctx, 0);
  }
}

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
  impl_->SendMessage(it->first, "groupchat", Bound(message, kMaxMessageChars));
  return true;
}

bool XmppChatClient::SendPrivateMessage(const std::string& target, const std::string& message) {
  if (!impl_->Online() || target.empty()) return false;
  std::string body = Bound(message, kMaxMessageChars);
  impl_->SendMessage(impl_->UserJid(target), "chat", body);
  // The service does not echo a private message: the sender's copy is added here.
  impl_->ReceivePrivate(userId(), target, body);
  return true;
}

bool XmppChatClient::SetOnlineStatus(int status, const std::optional<std::string>& message) {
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
    std::string jid = AsciiLower(impl_->UserJid(id));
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
    if (node[i] == '\\' && i + 2 < node.size()) {
      auto it = codes.find(AsciiLower(node.substr(i + 1, 2)));
      if (it != codes.end()) {
        out += it->second;
        i += 2;
        continue;
      }
    }
    out += node[i];
  }
  return out;
}

std::string XmppChatClient::Bound(const std::string& text, std::size_t maxChars) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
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
