#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/chat_client.h"

namespace engine {

// Where the XMPP server is: the address to connect to, the users' domain and the multi-user chat
// service whose rooms are the public channels.
struct XmppServer {
  std::string host = "127.0.0.1";
  int port = 5222;
  std::string domain;      // users are user@domain
  std::string roomDomain;  // channels are channel@roomDomain
  // Create the account on the server (in-band registration) before logging in; an account that
  // exists already is kept, and the login then checks the secret.
  bool registerAccount = true;
  // A local development server without TLS may be used: the registration's secret and a plain
  // login then cross the stream unencrypted. Honoured only when `host` is a loopback address
  // (127.0.0.0/8 or ::1, written as such); everywhere else TLS is required whatever this says.
  bool allowUnencrypted = false;
  // The PEM file of the certificate(s) trusted for the server's TLS: its own (self-signed)
  // certificate or the authority that signed it. Empty: the system's trusted authorities.
  std::string caFile;
  // How long the registration, and then the login, may take (connecting included) before the
  // connection is closed and the state becomes ConnectionLost.
  double timeoutSeconds = 15.0;
};

// The chat client over XMPP (libstrophe; the only code that includes it):
//   public channel  = a multi-user chat room, joined with the user id as the nickname and a history
//                     of the asked length; publishing = a groupchat message;
//   private message = a chat message to user@domain (ids escaped per XEP-0106);
//   online status   = presence; friends = roster entries whose presence we follow;
//   diagnostics     = DebugReturn (libstrophe's debug level, which shows raw stanzas, is dropped).
// The state becomes Connected once the session is bound and the server has answered a ping sent
// after the initial presence (so it routes messages to this session).
// Service() runs libstrophe's loop once with a zero timeout. TLS is required: the registration's
// secret and the login go only over a stream whose certificate is valid for the domain (with
// XmppServer::caFile, that file's certificate or one it signed); a server without TLS, or whose
// certificate fails, is disconnected before they are sent (ConnectionLost), except a development
// server on a loopback address that XmppServer::allowUnencrypted lets through. The login is
// SCRAM-SHA-256 or SCRAM-SHA-1, PLAIN only when the server offers neither; the client drives it
// step by step and closes the connection (ConnectionLost) on any answer out of place, on a stream
// error, on a stanza larger than kMaxStanzaBytes or slower to read than kMaxStanzaCpuSeconds, and
// when the registration or the login takes longer than XmppServer::timeoutSeconds. A host given as
// a name is looked up off the frame (HostLookup) within the same time. Texts received
// are bounded (kMaxMessageChars, kMaxNameChars) and their control characters become spaces before
// they are stored.
class XmppChatClient : public ChatClient {
 public:
  static constexpr std::size_t kMaxMessageChars = 500;
  static constexpr std::size_t kMaxNameChars = 64;
  // The most one stanza may take on the wire (a chat server passes on stanzas of up to 256 KiB).
  static constexpr std::size_t kMaxStanzaBytes = 512 * 1024;
  // The most processor time that reading one stanza may take: libstrophe appends each child
  // element and each piece of text by walking what came before it, so a stanza of many small
  // parts costs time that grows with the square of their number.
  static constexpr double kMaxStanzaCpuSeconds = 0.25;
  // The longest a TLS handshake may hold a frame (libstrophe's handshake blocks until it ends).
  static constexpr double kMaxTlsHandshakeSeconds = 5.0;

  XmppChatClient(ChatClientListener& listener, XmppServer server);
  // Closes the connection at once (without calling the listener).
  ~XmppChatClient() override;

  bool Connect(const ChatLogin& login) override;
  void Service() override;
  void Disconnect() override;
  bool Subscribe(const std::vector<std::string>& channels, int messagesFromHistory = -1) override;
  bool Unsubscribe(const std::vector<std::string>& channels) override;
  bool PublishMessage(const std::string& channelName, const std::string& message) override;
  bool SendPrivateMessage(const std::string& target, const std::string& message) override;
  bool SetOnlineStatus(int status, const std::optional<std::string>& message = std::nullopt) override;
  bool AddFriends(const std::vector<std::string>& userIds) override;

  // Whether `host` is written as a loopback address: 127.0.0.0/8 or ::1 (a name is not).
  static bool IsLoopbackAddress(const std::string& host);
  // XEP-0106 escaping of a user id or channel name into an address's local part, and back.
  static std::string EscapeNode(const std::string& text);
  static std::string UnescapeNode(const std::string& node);
  // At most `maxChars` characters (UTF-8), control characters as spaces.
  static std::string Bound(const std::string& text, std::size_t maxChars);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
