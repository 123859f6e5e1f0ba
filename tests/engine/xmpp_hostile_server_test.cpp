// The XMPP chat client against a chat server that lies, floods or stays silent (a stand-in on
// 127.0.0.1 that plays one script to every connection): the client ends each such stream with
// ConnectionLost, in time, and nothing else breaks.
#include "engine/xmpp/xmpp_chat_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/chat_server_stand_in.h"

namespace {

using engine::ChatState;
using engine::XmppChatClient;
using testsupport::ChatServerStandIn;
using Step = ChatServerStandIn::Step;
using Clock = std::chrono::steady_clock;

struct Recorder : engine::ChatClientListener {
  std::vector<std::string> debug;
  int connected = 0, disconnected = 0;
  void DebugReturn(engine::ChatDebugLevel, const std::string& m) override { debug.push_back(m); }
  void OnConnected() override { ++connected; }
  void OnDisconnected() override { ++disconnected; }
  std::string Debug() const {
    std::string all;
    for (const std::string& line : debug) all += line + "\n";
    return all;
  }
};

constexpr double kTimeout = 2.0;
const std::string kSasl = "xmlns='urn:ietf:params:xml:ns:xmpp-sasl'";
const std::string kStreams = "xmlns='urn:ietf:params:xml:ns:xmpp-streams'";

// One client against `server`, served as a game does, once every few milliseconds.
class HostileRun {
 public:
  explicit HostileRun(const ChatServerStandIn& server, const std::string& host = "127.0.0.1") {
    engine::XmppServer s;
    s.host = host;
    s.port = server.port();
    s.domain = ChatServerStandIn::kDomain;
    s.roomDomain = ChatServerStandIn::kRoomDomain;
    s.timeoutSeconds = kTimeout;
    // The stand-in speaks plain XMPP on the loopback, as a development server may.
    s.allowUnencrypted = true;
    chat = std::make_unique<XmppChatClient>(rec, s);
    EXPECT_TRUE(chat->Connect({"test-app", "1.0", "demo", "s3cret"}));
  }
  // Serves until the state is `state` or `seconds` have passed; the time it took.
  double Until(ChatState state, double seconds = 10.0) {
    const Clock::time_point start = Clock::now();
    while (chat->state() != state && Clock::now() - start < std::chrono::duration<double>(seconds)) {
      chat->Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  Recorder rec;
  std::unique_ptr<XmppChatClient> chat;
};

struct Case {
  const char* what;
  std::vector<Step> script;
  const char* said = "";  // a piece of the client's debug output
};

std::vector<Step> LoginThen(const std::vector<Step>& more) { return ChatServerStandIn::Then(ChatServerStandIn::PlainLogin(), more); }
std::vector<Step> ConnectedThen(const std::vector<Step>& more) {
  return ChatServerStandIn::Then(ChatServerStandIn::FullLogin(), more);
}

TEST(XmppHostileServer, TheStandInLeadsTheClientToAConnection) {
  ChatServerStandIn server(ChatServerStandIn::FullLogin());
  ASSERT_TRUE(server.started());
  HostileRun run(server);
  run.Until(ChatState::Connected);
  EXPECT_EQ(run.chat->state(), ChatState::Connected) << run.rec.Debug() << server.received();
  EXPECT_EQ(run.rec.connected, 1);
  // The registration's stream, then the login's; the plain login carries the user and the secret.
  EXPECT_EQ(server.connections(), 2);
  EXPECT_NE(server.received().find("mechanism=\"PLAIN\""), std::string::npos) << server.received();
}

TEST(XmppHostileServer, AHostGivenAsANameIsLookedUpOffTheFrame) {
  ChatServerStandIn server(ChatServerStandIn::FullLogin());
  ASSERT_TRUE(server.started());
  // The stand-in is reached under its name (and then refused: only a host written as a loopback
  // address may go without TLS).
  HostileRun named(server, "localhost");
  named.Until(ChatState::ConnectionLost);
  EXPECT_EQ(server.connections(), 1) << named.rec.Debug();
  EXPECT_NE(named.rec.Debug().find("offers no TLS"), std::string::npos) << named.rec.Debug();
  // A name that never resolves is not asked for, and the chat is given up at once.
  HostileRun invalid(server, "chat.fishtable.invalid");
  EXPECT_LT(invalid.Until(ChatState::ConnectionLost), 1.0);
  EXPECT_EQ(invalid.chat->state(), ChatState::ConnectionLost);
  EXPECT_NE(invalid.rec.Debug().find("was not found"), std::string::npos) << invalid.rec.Debug();
}

TEST(XmppHostileServer, AnswersOutOfPlaceEndTheConnectionWithoutACrash) {
  for (const ChatServerStandIn::Lie& c : ChatServerStandIn::Lies()) {
    ChatServerStandIn server(c.script);
    ASSERT_TRUE(server.started());
    HostileRun run(server);
    run.Until(ChatState::ConnectionLost, 8.0);
    EXPECT_EQ(run.chat->state(), ChatState::ConnectionLost) << c.what << "\n" << run.rec.Debug();
    EXPECT_NE(run.rec.Debug().find(c.said), std::string::npos) << c.what << "\n" << run.rec.Debug();
    EXPECT_EQ(run.rec.disconnected, 1) << c.what;
    // Nothing further happens, and nothing is sent on a connection given up.
    for (int i = 0; i < 5; ++i) run.chat->Service();
    EXPECT_FALSE(run.chat->PublishMessage("chung", "x")) << c.what;
    EXPECT_EQ(run.chat->state(), ChatState::ConnectionLost) << c.what;
  }
}

TEST(XmppHostileServer, ASilentServerIsGivenUpAfterTheTimeout) {
  const Case cases[] = {
      {"silent from the start", {}, "the registration got no answer within 2 s"},
      {"silent after the stream header", {ChatServerStandIn::Send(ChatServerStandIn::StreamHeader())},
       "the registration got no answer"},
      {"silent in the TLS handshake",
       {ChatServerStandIn::Await("<stream:stream"),
        ChatServerStandIn::Send(ChatServerStandIn::StreamHeader() +
                                "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/></stream:features>"),
        ChatServerStandIn::Await("<starttls"),
        ChatServerStandIn::Send("<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>")},
       "the TLS handshake got no answer"},
      {"silent after the login's features",
       LoginThen({ChatServerStandIn::Send(
           "<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/></stream:features>")}),
       "the login got no answer within 2 s"},
  };
  for (const Case& c : cases) {
    ChatServerStandIn server(c.script);
    ASSERT_TRUE(server.started());
    HostileRun run(server);
    const double took = run.Until(ChatState::ConnectionLost);
    EXPECT_EQ(run.chat->state(), ChatState::ConnectionLost) << c.what << "\n" << run.rec.Debug();
    EXPECT_GE(took, kTimeout - 0.1) << c.what;
    EXPECT_LT(took, 2 * kTimeout + 1.0) << c.what;
    EXPECT_NE(run.rec.Debug().find(c.said), std::string::npos) << c.what << "\n" << run.rec.Debug();
  }
}

TEST(XmppHostileServer, ANeverEndingStanzaIsCutAtTheBound) {
  const std::string text(4096, 'x');
  const Case cases[] = {
      {"a never-ending message while connected",
       ConnectedThen({ChatServerStandIn::Send("<message from='an@hostile.localhost' type='chat'><body>"),
                      ChatServerStandIn::Flood(text, 30.0)}),
       "KiB in one stanza"},
      {"never-ending features while registering",
       {ChatServerStandIn::Await("<stream:stream"),
        ChatServerStandIn::Send(ChatServerStandIn::StreamHeader() + "<stream:features><x>"),
        ChatServerStandIn::Flood(text, 30.0)},
       "KiB in one stanza"},
      {"a never-ending attribute", {ChatServerStandIn::Await("<stream:stream"),
        ChatServerStandIn::Send(ChatServerStandIn::StreamHeader() + "<stream:features a='"),
        ChatServerStandIn::Flood(text, 30.0)},
       "KiB in one stanza"},
      {"a never-ending stream header",
       {ChatServerStandIn::Await("<stream:stream"), ChatServerStandIn::Send("<stream:stream a='"),
        ChatServerStandIn::Flood(text, 30.0)},
       "KiB in one stanza"},
  };
  for (const Case& c : cases) {
    ChatServerStandIn server(c.script);
    ASSERT_TRUE(server.started());
    HostileRun run(server);
    // At 4 KiB a turn (libstrophe's read), the bound is reached in about 130 turns.
    const double took = run.Until(ChatState::ConnectionLost, 15.0);
    EXPECT_EQ(run.chat->state(), ChatState::ConnectionLost) << c.what << "\n" << run.rec.Debug();
    EXPECT_LT(took, 10.0) << c.what;
    EXPECT_NE(run.rec.Debug().find(c.said), std::string::npos) << c.what << "\n" << run.rec.Debug();
    // What the server got out: the bound, and what the sockets' buffers held.
    EXPECT_GE(server.flooded(), XmppChatClient::kMaxStanzaBytes) << c.what;
    // The client closed its side: the server's flood ends.
    const Clock::time_point end = Clock::now() + std::chrono::seconds(5);
    while (server.closedByClient() < 1 && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(server.closedByClient(), 1) << c.what;
  }
}

TEST(XmppHostileServer, AStanzaOfEndlessSmallPartsIsCutBeforeItStallsTheFrames) {
  std::string lines(4096, '\n');
  const Case cases[] = {
      {"endless children", ConnectedThen({ChatServerStandIn::Send("<message from='an@hostile.localhost' type='chat'>"),
                                          ChatServerStandIn::Flood("<a/>", 30.0)})},
      {"endless line breaks",
       ConnectedThen({ChatServerStandIn::Send("<message from='an@hostile.localhost' type='chat'><body>"),
                      ChatServerStandIn::Flood(lines, 30.0)})},
  };
  for (const Case& c : cases) {
    ChatServerStandIn server(c.script);
    ASSERT_TRUE(server.started());
    HostileRun run(server);
    run.Until(ChatState::Connected);
    double slowest = 0;
    const Clock::time_point end = Clock::now() + std::chrono::seconds(15);
    while (run.chat->state() == ChatState::Connected && Clock::now() < end) {
      const Clock::time_point before = Clock::now();
      run.chat->Service();
      slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - before).count());
    }
    EXPECT_EQ(run.chat->state(), ChatState::ConnectionLost) << c.what << "\n" << run.rec.Debug();
    // Whichever bound comes first, the time or the size.
    EXPECT_TRUE(run.rec.Debug().find("to read") != std::string::npos ||
                run.rec.Debug().find("KiB in one stanza") != std::string::npos)
        << c.what << "\n" << run.rec.Debug();
    // No frame waits long on the chat (a loaded machine gets some slack).
    EXPECT_LT(slowest, 1.0) << c.what;
  }
}

TEST(XmppHostileServer, ManySmallStanzasAreNotOneLargeOne) {
  // Well over the bound in all, each stanza small: the connection stays.
  std::string presences;
  for (int i = 0; i < 40; ++i) presences += "<presence from='x@rooms.hostile.localhost/y' type='unavailable'/>";
  ChatServerStandIn server(ConnectedThen({ChatServerStandIn::Flood(presences, 4.0)}));
  ASSERT_TRUE(server.started());
  HostileRun run(server);
  run.Until(ChatState::Connected);
  ASSERT_EQ(run.chat->state(), ChatState::Connected) << run.rec.Debug();
  const Clock::time_point end = Clock::now() + std::chrono::seconds(8);
  while (server.flooded() < 2 * XmppChatClient::kMaxStanzaBytes && Clock::now() < end) {
    run.chat->Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(server.flooded(), 2 * XmppChatClient::kMaxStanzaBytes);
  EXPECT_EQ(run.chat->state(), ChatState::Connected) << run.rec.Debug();
}

}  // namespace
