// The XMPP chat client against a real Prosody server started by the test on 127.0.0.1.
#include "engine/xmpp/xmpp_chat_client.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/prosody_server.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::ChatState;
using engine::XmppChatClient;

// What a listener saw, in order.
struct Recorder : engine::ChatClientListener {
  std::vector<ChatState> states;
  int connected = 0, disconnected = 0;
  // The flag is the result for that channel; a refused name is recorded too, with false.
  std::vector<std::pair<std::string, bool>> subscribed;
  std::vector<std::string> unsubscribed;
  std::vector<std::string> got;  // "channel|sender|message"
  std::vector<std::string> privates;  // "channel|sender|message"
  std::vector<std::string> statuses;  // "user|status|message"
  std::vector<std::string> debug;

  void DebugReturn(engine::ChatDebugLevel, const std::string& m) override { debug.push_back(m); }
  void OnConnected() override { ++connected; }
  void OnDisconnected() override { ++disconnected; }
  void OnChatStateChange(ChatState s) override { states.push_back(s); }
  // Senders and messages are parallel lists, so one call may add several entries: senders {"an",
  // "an"} with messages {"dong 2", "dong 3"} add two. The size of `got` therefore counts lines,
  // not calls.
  void OnGetMessages(const std::string& c, const std::vector<std::string>& s,
                     const std::vector<std::string>& m) override {
    for (std::size_t i = 0; i < m.size(); ++i) got.push_back(c + "|" + s[i] + "|" + m[i]);
  }
  // The channel arrives last but is recorded first, to give the same layout as `got`.
  void OnPrivateMessage(const std::string& s, const std::string& m, const std::string& c) override {
    privates.push_back(c + "|" + s + "|" + m);
  }
  void OnSubscribed(const std::vector<std::string>& c, const std::vector<bool>& r) override {
    for (std::size_t i = 0; i < c.size(); ++i) subscribed.emplace_back(c[i], r[i]);
  }
  void OnUnsubscribed(const std::vector<std::string>& c) override {
    unsubscribed.insert(unsubscribed.end(), c.begin(), c.end());
  }
  void OnStatusUpdate(const std::string& u, int st, bool, const std::string& m) override {
    statuses.push_back(u + "|" + std::to_string(st) + "|" + m);
  }
};

// Each test gets its own server in its own directory. Nothing runs by itself on the client side:
// callbacks and state changes are awaited by serving the clients in Until.
class XmppChat : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<testsupport::ProsodyServer>(dir_ / "prosody");
    ASSERT_TRUE(server_->started()) << server_->error();
  }
  void TearDown() override {
    // Clients are destroyed while the server still runs, so none of them sees it go away.
    clients_.clear();
    server_.reset();
  }

  engine::XmppServer Server() const {
    engine::XmppServer s;
    s.host = "127.0.0.1";
    s.port = server_->port();
    s.domain = testsupport::ProsodyServer::kDomain;
    s.roomDomain = testsupport::ProsodyServer::kRoomDomain;
    // The clients are given the test server's own certificate to trust.
    s.caFile = server_->certificate().string();
    return s;
  }

  // The recorder is declared before the chat that reports to it, so it is destroyed after it and
  // the listener outlives the client.
  struct Client {
    Recorder rec;
    std::unique_ptr<XmppChatClient> chat;
  };

  // A true result from Connect only means that the attempt began; Online waits for its outcome.
  // The clients are held by pointer, so the returned reference stays valid when later calls make
  // the vector grow.
  Client& Add(const std::string& user, const std::string& secret = "s3cret-for-tests") {
    auto c = std::make_unique<Client>();
    c->chat = std::make_unique<XmppChatClient>(c->rec, Server());
    EXPECT_TRUE(c->chat->Connect({"test-app", "1.0", user, secret}));
    clients_.push_back(std::move(c));
    return *clients_.back();
  }

  // Serves every client, one frame at a time, until `done` holds (or 15 s pass).
  bool Until(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
      // Every client is served in each turn, since a condition may depend on two of them, such as
      // a line sent by one and received by the other.
      for (auto& c : clients_) c->chat->Service();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Waiting also stops at ConnectionLost, so a refused login returns false at once and doesn't use
  // up the 15 seconds.
  bool Online(Client& c) {
    return Until([&] { return c.chat->state() == ChatState::Connected || c.chat->state() == ChatState::ConnectionLost; }) &&
           c.chat->state() == ChatState::Connected;
  }

  static bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }

  // Declared before the server that runs inside it, so the directory is destroyed after the
  // server.
  testsupport::TempDir dir_{"xmpp"};
  std::unique_ptr<testsupport::ProsodyServer> server_;
  std::vector<std::unique_ptr<Client>> clients_;
};

TEST_F(XmppChat, ConnectsThroughTheStatesAndRegistersTheAccount) {
  Client& a = Add("an");
  ASSERT_TRUE(Online(a)) << server_->LogText();
  EXPECT_EQ(a.rec.connected, 1);
  // Only a minimum is checked, because other states may come between the first two and the last.
  ASSERT_GE(a.rec.states.size(), 3u);
  EXPECT_EQ(a.rec.states[0], ChatState::Registering);
  EXPECT_EQ(a.rec.states[1], ChatState::Connecting);
  EXPECT_EQ(a.rec.states.back(), ChatState::Connected);

  a.chat->Disconnect();
  // The disconnection is confirmed by a callback while the client is being served, so the state is
  // read after that.
  ASSERT_TRUE(Until([&] { return a.rec.disconnected == 1; }));
  EXPECT_EQ(a.chat->state(), ChatState::Disconnected);

  // The account exists now: the same secret logs in again, another one is refused.
  Client& again = Add("an");
  EXPECT_TRUE(Online(again));
  Client& thief = Add("an", "not-the-secret");
  EXPECT_FALSE(Online(thief));
  // Online also returns false on a timeout; this shows that the login was really refused.
  EXPECT_EQ(thief.chat->state(), ChatState::ConnectionLost);
}

TEST_F(XmppChat, ChannelsCarryHistoryAndEchoPublishedLines) {
  Client& a = Add("an");
  ASSERT_TRUE(Online(a));
  a.chat->Subscribe({"kenh1", "kenh2"}, 10);
  ASSERT_TRUE(Until([&] { return a.rec.subscribed.size() == 2; }));
  EXPECT_EQ(a.chat->PublicChannelNames(), (std::vector<std::string>{"kenh1", "kenh2"}));
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(a.chat->PublishMessage("kenh1", "dong " + std::to_string(i)));
  ASSERT_TRUE(Until([&] { return a.rec.got.size() == 3; })) << "the room echoes each line";
  EXPECT_EQ(a.rec.got[0], "kenh1|an|dong 1");

  // A later joiner fetches the asked number of past lines, oldest first.
  Client& b = Add("binh (uy tín)");
  ASSERT_TRUE(Online(b));
  b.chat->Subscribe({"kenh1"}, 2);
  // Three lines were published and two were asked for, so "dong 1" must be left out.
  ASSERT_TRUE(Until([&] { return b.rec.got.size() == 2; }));
  engine::ChatChannel* ch = b.chat->FindPublicChannel("kenh1");
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->senders(), (std::vector<std::string>{"an", "an"}));
  EXPECT_EQ(ch->messages(), (std::vector<std::string>{"dong 2", "dong 3"}));

  // A line from the second user reaches both, under its user id.
  ASSERT_TRUE(b.chat->PublishMessage("kenh1", "chào <b>cả nhà</b>\nAdmin: giả"));
  ASSERT_TRUE(Until([&] { return a.rec.got.size() == 4 && b.rec.got.size() == 3; }));
  // The line break turns into a space, so the text can't pass for a second line written by
  // "Admin". The markup characters arrive unchanged.
  EXPECT_EQ(a.rec.got[3], "kenh1|binh (uy tín)|chào <b>cả nhà</b> Admin: giả") << "control characters become spaces";

  // Publishing to a channel not joined sends nothing.
  EXPECT_FALSE(b.chat->PublishMessage("kenh2", "x"));
  EXPECT_FALSE(b.chat->PublishMessage("", "x"));
}

TEST_F(XmppChat, UnsubscribeLeavesTheRoomAndAnEmptyNameIsRefused) {
  Client& a = Add("an");
  ASSERT_TRUE(Online(a));
  a.chat->Subscribe({"a", "", "b"});
  // The empty name is answered as well, with false, so three results are expected for two joined
  // rooms.
  ASSERT_TRUE(Until([&] { return a.rec.subscribed.size() == 3; }));
  EXPECT_TRUE(std::count(a.rec.subscribed.begin(), a.rec.subscribed.end(), std::pair<std::string, bool>{"", false}));
  a.chat->Unsubscribe({"a"});
  ASSERT_TRUE(Until([&] { return a.rec.unsubscribed.size() == 1; }));
  EXPECT_EQ(a.rec.unsubscribed[0], "a");
  EXPECT_EQ(a.chat->FindPublicChannel("a"), nullptr);
  EXPECT_NE(a.chat->FindPublicChannel("b"), nullptr);
}

TEST_F(XmppChat, PrivateMessagesReachBothSidesOnOnePairChannel) {
  Client& a = Add("an");
  Client& b = Add("binh");
  ASSERT_TRUE(Online(a));
  ASSERT_TRUE(Online(b));
  // Connected means the server has taken the presence, so a message sent at once is delivered
  // (the server keeps none offline: one sent to a user not yet available would be lost).
  ASSERT_TRUE(a.chat->SendPrivateMessage("binh", "hai từ"));
  ASSERT_TRUE(Until([&] { return b.rec.privates.size() == 1 && a.rec.privates.size() == 1; }));
  // Both sides file the message under the same channel name, and the sender is "an" in both,
  // because the sending client gets its own message back.
  EXPECT_EQ(b.rec.privates[0], "an:binh|an|hai từ");
  EXPECT_EQ(a.rec.privates[0], "an:binh|an|hai từ");
  ASSERT_NE(b.chat->FindPrivateChannel("an:binh"), nullptr);
  EXPECT_TRUE(b.chat->RemovePrivateChannel("an:binh"));
  EXPECT_EQ(b.chat->FindPrivateChannel("an:binh"), nullptr);
}

TEST_F(XmppChat, FriendsSeeEachOthersStatus) {
  Client& a = Add("an");
  Client& b = Add("binh");
  ASSERT_TRUE(Online(a));
  ASSERT_TRUE(Online(b));
  a.chat->AddFriends({"binh"});
  b.chat->AddFriends({"an"});
  // The first status shows that the friendship is in place. Only then is a new one set, so the
  // next wait can't miss it for lack of a subscription.
  ASSERT_TRUE(Until([&] { return !a.rec.statuses.empty(); })) << server_->LogText();
  b.chat->SetOnlineStatus(3, std::string("i am state 3"));
  // The exact entry is searched for anywhere in the list, since other status updates may arrive
  // before or after it.
  ASSERT_TRUE(Until([&] { return Has(a.rec.statuses, "binh|3|i am state 3"); }));
}

TEST_F(XmppChat, AKilledServerShowsTheLossAndNothingElseBreaks) {
  Client& a = Add("an");
  ASSERT_TRUE(Online(a));
  a.chat->Subscribe({"kenh1"}, 5);
  ASSERT_TRUE(Until([&] { return a.rec.subscribed.size() == 1; }));
  // The client never asked to disconnect, so it has to notice the loss while being served and end
  // in ConnectionLost, not Disconnected.
  server_->Kill();
  ASSERT_TRUE(Until([&] { return a.rec.disconnected == 1; }));
  EXPECT_EQ(a.chat->state(), ChatState::ConnectionLost);
  EXPECT_FALSE(a.chat->PublishMessage("kenh1", "x"));
  // A game keeps serving its client after a loss, so further calls must do no harm.
  for (int i = 0; i < 10; ++i) a.chat->Service();
}

TEST_F(XmppChat, NoServerMeansConnectionLostWithoutWaiting) {
  engine::XmppServer s = Server();
  s.port = testsupport::ProsodyServer::FreePort();
  Recorder rec;
  XmppChatClient chat(rec, s);
  // Connect succeeds even though nothing answers on that port; the failure shows only in the
  // state, after some calls to Service.
  ASSERT_TRUE(chat.Connect({"test-app", "1.0", "an", "x"}));
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (chat.state() != ChatState::ConnectionLost && std::chrono::steady_clock::now() < end) chat.Service();
  EXPECT_EQ(chat.state(), ChatState::ConnectionLost);
}

TEST(XmppNames, EscapeAndBound) {
  // An escaped character becomes a backslash and its two hex digits: a space is 0x20, '@' 0x40,
  // '/' 0x2f and ':' 0x3a. Parentheses and the accented letter stay as they are.
  EXPECT_EQ(XmppChatClient::EscapeNode("tuan (uy tín)"), "tuan\\20(uy\\20tín)");
  EXPECT_EQ(XmppChatClient::EscapeNode("a@b/c:d"), "a\\40b\\2fc\\3ad");
  EXPECT_EQ(XmppChatClient::UnescapeNode("tuan\\20(uy\\20tín)"), "tuan (uy tín)");
  // One digit after the backslash is not a complete escape, so the text is kept as it stands.
  EXPECT_EQ(XmppChatClient::UnescapeNode("a\\4"), "a\\4");
  // The bound counts characters, not bytes: each of these letters takes several bytes in UTF-8, so
  // a limit of two bytes would cut the first one apart.
  EXPECT_EQ(XmppChatClient::Bound("ắắắ", 2), "ắắ");
  // The tab and the line break each become one space; the four characters are under the limit of
  // 10, so nothing is cut.
  EXPECT_EQ(XmppChatClient::Bound("a\tb\n", 10), "a b ");
}

}  // namespace
