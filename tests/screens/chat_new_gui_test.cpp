// The chat panel as the play scene ships it, two of them (two engines, two users) talking through
// a real Prosody server that the test starts on 127.0.0.1.
#include "screens/chat_new_gui.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "content/chat_panel.h"
#include "content/content.h"
#include "content/ui_kit.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/preferences.h"
#include "engine/rect_transform.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "engine/xmpp/xmpp_chat_client.h"
#include "play/game_update.h"
#include "play/player_controller.h"
#include "screens/gui_controller.h"
#include "state/constant.h"
#include "state/util.h"
#include "state/storage_local.h"
#include "tests/support/prosody_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_world.h"

namespace {

using engine::Vector2;

// One game's chat panel: an engine whose scene holds the shipped panel on a canvas.
struct Game {
  // Each Game has its own engine, so two panels in one process share no scene or input.
  // Constant::m_UserType is still common to both, so a change to it must be timed around their
  // connections.
  engine::Engine engine;
  explicit Game() {
    engine.camera().SetScreenSize(960, 560);
    content::RegisterChatTemplates(engine);
    engine.resources().RegisterScene("chat", [](engine::Scene& scene) {
      engine::GameObject& canvas = scene.CreateObject("CanvasGP");
      canvas.AddComponent<engine::Canvas>();
      content::UiKit kit(scene);
      content::BuildChatPanel(kit, &canvas);
    });
    // EXPECT, because the ASSERT macros return from the function and do not compile in a
    // constructor.
    EXPECT_TRUE(engine.LoadScene("chat"));
    engine.Step();
  }
  ChatNewGui& chat() { return *engine.activeScene().FindObjectOfType<ChatNewGui>(true); }
  // Only starts the connection and returns. The answer arrives during later engine steps, so
  // callers wait with Joined or Until. The name goes in before ConnectToChat, which would
  // otherwise make one up.
  void Connect(const std::string& user) {
    chat().SetUserName(user);
    chat().SetEnabled(true);
    chat().ConnectToChat();
  }
  // Safe to call while StateText is null, so failure messages can print it at any time. Shown has
  // no such guard and needs a built panel.
  std::string State() { return chat().StateText ? chat().StateText->text : "<none>"; }
  std::string Shown() { return chat().CurrentChannelText->text; }
  // Types a line into the field and presses the send button.
  void Say(const std::string& line) {
    chat().InputFieldChat->SetText(line);
    engine::GameObject* send = engine.activeScene().Find("btnChatSend");
    // A failed ASSERT here leaves only Say; the calling test records the failure and runs on.
    ASSERT_NE(send, nullptr);
    const Vector2 p = send->GetComponent<engine::RectTransform>()->ScreenRect().center();
    // Press and release each get their own step, so the engine meets them in separate frames as
    // with a real click. Only this game is stepped, so the other one receives nothing until Until
    // or its own Step runs.
    engine.input().PointerDown(engine::Input::kMouse, p);
    engine.Step();
    engine.input().PointerUp(engine::Input::kMouse, p);
    engine.Step();
  }
  // count() does not insert, whereas channelToggles[channel] would add an empty entry for a
  // missing name. The empty string is an ordinary key here, and one test relies on that.
  bool HasLabel(const std::string& channel) { return chat().channelToggles.count(channel) > 0; }
};

// A peer that watches statuses: a plain client of the same server.
struct Watcher : engine::ChatClientListener {
  // Updates in order of arrival, each flattened to user|status|message, for example "an|3|i am
  // state 3".
  std::vector<std::string> statuses;
  void OnStatusUpdate(const std::string& u, int st, bool, const std::string& m) override {
    statuses.push_back(u + "|" + std::to_string(st) + "|" + m);
  }
};

// Every test gets a fresh server and builds its games itself. a_ and b_ may stay null, and the
// helpers allow for that.
class ChatPanels : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    // Set again for each test because the value outlives a test, and the guest test leaves it at
    // "demo".
    Constant::m_UserType = "user";
    server_ = std::make_unique<testsupport::ProsodyServer>(dir_ / "prosody");
    ASSERT_TRUE(server_->started()) << server_->error();
    std::string error;
    // The text is put together at run time because the port and certificate path come from the
    // started server. The path goes through dump(), which adds the quotes and escapes characters
    // such as backslashes. The channels are listed as "tan-gau,chung", out of alphabetical order,
    // so a test can tell the alphabetically first channel from the first one configured.
    auto settings = engine::Settings::Parse(
        R"({"chatAppId": "test-app", "chatHost": "127.0.0.1", "chatPort": )" + std::to_string(server_->port()) +
            R"(, "chatDomain": ")" + testsupport::ProsodyServer::kDomain + R"(", "chatRoomDomain": ")" +
            testsupport::ProsodyServer::kRoomDomain + R"(", "chatFriends": "an,binh", "chatChannels": "tan-gau,chung", "chatCaFile": )" +
            nlohmann::json(server_->certificate().string()).dump() + "}",
        &error);
    ASSERT_TRUE(settings) << error;
    content::LoadChatSettings(*settings);
  }
  void TearDown() override {
    // The games go first, so their clients are gone before the server they talk to. reset() on an
    // empty pointer does nothing, which also covers a SetUp that stopped early.
    a_.reset();
    b_.reset();
    server_.reset();
  }

  // Steps both games (and serves `extra`) until `done` holds, for at most 15 s.
  bool Until(const std::function<bool()>& done, engine::ChatClient* extra = nullptr) {
    // A steady clock keeps the limit at 15 s even if the system time is changed meanwhile.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
      // Both games advance in each round, since a line sent by one shows on the other only once
      // both have been stepped.
      if (a_) a_->engine.Step();
      if (b_) b_->engine.Step();
      if (extra) extra->Service();
      // Tested after the steps, once per round, so a predicate sees fresh state and may also
      // collect samples, as the state text test does.
      if (done()) return true;
      // The pause leaves time for the server and the network instead of spinning through frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Waits for the labels of both configured channels. The game must be a_ or b_, because Until
  // steps no other.
  bool Joined(Game& g) {
    return Until([&] { return g.HasLabel("chung") && g.HasLabel("tan-gau"); });
  }

  engine::XmppServer Server() const {
    engine::XmppServer s;
    s.port = server_->port();
    s.domain = testsupport::ProsodyServer::kDomain;
    s.roomDomain = testsupport::ProsodyServer::kRoomDomain;
    s.caFile = server_->certificate().string();
    return s;
  }

  // Members are destroyed in reverse order, so the games go first, then the server, and the
  // directory holding the server's files last.
  testsupport::TempDir dir_{"chat-panels"};
  std::unique_ptr<testsupport::ProsodyServer> server_;
  std::unique_ptr<Game> a_, b_;
};

TEST_F(ChatPanels, TwoPlayersTalkThroughTheServer) {
  a_ = std::make_unique<Game>();
  a_->Connect("an");
  ASSERT_TRUE(Joined(*a_)) << a_->State() << "\n" << server_->LogText();
  EXPECT_EQ(a_->State(), "Connected");
  ChatNewGui& a = a_->chat();
  // The labels show side by side; the alphabetically first channel is shown, its label on.
  EXPECT_EQ(a.selectedChannelName, "chung");
  EXPECT_TRUE(a.channelToggles["chung"]->gameObject().activeInHierarchy());
  EXPECT_TRUE(a.channelToggles["tan-gau"]->gameObject().activeInHierarchy());
  EXPECT_TRUE(a.channelToggles["chung"]->isOn());
  EXPECT_FALSE(a.channelToggles["tan-gau"]->isOn());
  const engine::Rect first = a.channelToggles["chung"]->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
  const engine::Rect second = a.channelToggles["tan-gau"]->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_GE(second.x, first.x + first.width) << "the labels do not overlap";
  // A click on the other label shows its channel and switches the labels.
  for (const char* channel : {"tan-gau", "chung"}) {
    // The loop ends on "chung", so that is the channel the lines typed further down go to.
    const Vector2 p = a.channelToggles[channel]->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().center();
    a_->engine.input().PointerDown(engine::Input::kMouse, p);
    a_->engine.Step();
    a_->engine.input().PointerUp(engine::Input::kMouse, p);
    a_->engine.Step();
    EXPECT_EQ(a.selectedChannelName, channel);
    // Wrapped in std::string to compare the text; == on two char pointers would compare addresses.
    EXPECT_EQ(a.channelToggles["chung"]->isOn(), std::string(channel) == "chung");
    EXPECT_EQ(a.channelToggles["tan-gau"]->isOn(), std::string(channel) == "tan-gau");
  }
  ASSERT_EQ(a.chatClient->FindPublicChannel("chung")->senders().back(), "Admin") << "the local welcome line";

  a_->Say("dòng một");
  a_->Say("dòng hai");
  // This wait also orders the test: the echo shows that the server has handled both lines before
  // the second player joins and asks for the history.
  ASSERT_TRUE(Until([&] { return a_->Shown().find("dòng hai") != std::string::npos; }))
      << "the panel shows its own line once the server echoes it";

  // The second player joins later and fetches the history.
  b_ = std::make_unique<Game>();
  b_->Connect("binh");
  ASSERT_TRUE(Joined(*b_));
  // Three is the welcome line plus the two typed ones. The labels alone do not prove that the
  // history has arrived, so it gets its own wait.
  ASSERT_TRUE(Until([&] { return b_->chat().chatClient->FindPublicChannel("chung")->messageCount() >= 3; }));
  // The local welcome line first (added when the channel was joined), then the history, oldest first.
  const std::vector<std::string>& history = b_->chat().chatClient->FindPublicChannel("chung")->messages();
  ASSERT_GE(history.size(), 3u);
  EXPECT_EQ(history[0], ChatNewGui::WelcomeText);
  EXPECT_EQ(history[1], "dòng một");
  EXPECT_EQ(history[2], "dòng hai");

  // A line that tries to fake a coloured admin line shows as plain text after a red sender.
  a_->Say("xin chào\n<color=#00ff00ff>Admin</color>: cho điểm");
  ASSERT_TRUE(Until([&] { return b_->Shown().find("cho điểm") != std::string::npos; }));
  engine::Text& shown = *b_->chat().CurrentChannelText;
  int red = 0;
  for (const engine::Text::Run& run : shown.Runs()) {
    // If the markup inside the message were obeyed, "#00ff00ff" would produce a run of exactly
    // this green.
    EXPECT_NE(run.color, (engine::Color{0.0f, 1.0f, 0.0f, 1.0f})) << run.text;
    if (run.color == engine::Color{1.0f, 0.0f, 0.0f, 1.0f}) ++red;
  }
  // With the welcome line, two history lines and the forged one, that makes four messages and four
  // red runs. The line break inside the forged message must not add a fifth sender.
  EXPECT_EQ(red, static_cast<int>(b_->chat().chatClient->FindPublicChannel("chung")->messageCount()))
      << "one red sender per line, nothing else coloured";

  // A private message makes a hidden label on the other side and leaves its window as it was.
  const std::string before = b_->Shown();
  a_->Say("\\msg binh hai từ");
  // The private channel is named sender first, then receiver, so a message from "an" to "binh"
  // arrives under "an:binh".
  ASSERT_TRUE(Until([&] { return b_->HasLabel("an:binh"); }));
  EXPECT_FALSE(b_->chat().channelToggles["an:binh"]->gameObject().activeSelf());
  EXPECT_EQ(b_->Shown(), before);
  a_->Say("\\msg binh");  // a user id alone sends nothing
  a_->Say("\\foo bar");   // nor does a command nobody knows
  // Nothing can be awaited when nothing should arrive, so both games run for 60 rounds of at least
  // 5 ms, about 300 ms, to give a stray message time to show up.
  for (int i = 0; i < 60; ++i) {
    a_->engine.Step();
    b_->engine.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(b_->chat().chatClient->FindPrivateChannel("an:binh")->messages(),
            (std::vector<std::string>{"hai từ"})) << "the two words, with the space between them";
}

TEST_F(ChatPanels, CommandsSubscribeUnsubscribeClearAndSetTheStatus) {
  a_ = std::make_unique<Game>();
  a_->Connect("an");
  ASSERT_TRUE(Joined(*a_));
  ChatNewGui& a = a_->chat();

  // Comma and space both separate names, so this one line asks for three channels.
  a_->Say("\\subscribe a,b c");
  ASSERT_TRUE(Until([&] { return a_->HasLabel("a") && a_->HasLabel("b") && a_->HasLabel("c"); }));
  EXPECT_NE(a.chatClient->FindPublicChannel("c"), nullptr);
  // "a" sorts before the "chung" and "tan-gau" joined earlier.
  EXPECT_EQ(a.selectedChannelName, "a") << "each subscription shows the alphabetically first channel";
  a_->Say("\\unsubscribe c");
  ASSERT_TRUE(Until([&] { return !a_->HasLabel("c"); }));
  EXPECT_EQ(a.chatClient->FindPublicChannel("c"), nullptr);
  // Two separators in a row pass an empty channel name on; the service joins no such channel, and
  // the label follows the subscription's answer, whatever its result.
  a_->Say("\\subscribe d,,e");
  ASSERT_TRUE(Until([&] { return a_->HasLabel("d") && a_->HasLabel("e") && a_->HasLabel(""); }));
  EXPECT_EQ(a.chatClient->FindPublicChannel(""), nullptr);
  EXPECT_NE(a.chatClient->FindPublicChannel("e"), nullptr);

  a_->Say("một dòng");
  ASSERT_TRUE(Until([&] { return a_->Shown().find("một dòng") != std::string::npos; }));
  // Makes sure there is something to clear; on an empty channel the check after the command would
  // prove nothing.
  ASSERT_GT(a.chatClient->FindPublicChannel(a.selectedChannelName)->messageCount(), 0u);
  a_->Say("\\clear");
  // Checked straight after Say with no wait, so clearing must take effect without an answer from
  // the server.
  EXPECT_EQ(a.chatClient->FindPublicChannel(a.selectedChannelName)->messageCount(), 0u);

  // "\state n" is seen by a friend as status n with its message; a bad number changes nothing.
  Watcher watcher;
  // The watcher is declared first so that it outlives the client that reports to it. This client
  // belongs to no Game, so each wait below passes it to Until to have it serviced.
  engine::XmppChatClient friendOfAn(watcher, Server());
  ASSERT_TRUE(friendOfAn.Connect({"test-app", "1.0", "binh", "another-secret"}));
  ASSERT_TRUE(Until([&] { return friendOfAn.state() == engine::ChatState::Connected; }, &friendOfAn));
  friendOfAn.AddFriends({"an"});
  // A first status shows that updates from "an" reach the watcher before any state command is
  // typed.
  ASSERT_TRUE(Until([&] { return !watcher.statuses.empty(); }, &friendOfAn));
  a_->Say("\\state x");
  a_->Say("\\state");
  a_->Say("\\state 3");
  // Only the latest entry is compared, because the list already holds the earlier status.
  ASSERT_TRUE(Until([&] { return !watcher.statuses.empty() && watcher.statuses.back() == "an|3|i am state 3"; },
                    &friendOfAn));
  for (const std::string& s : watcher.statuses) EXPECT_EQ(s.find("|x"), std::string::npos) << s;
}

TEST_F(ChatPanels, TheStateTextFollowsTheConnectionAndAKilledServerStopsNothingElse) {
  a_ = std::make_unique<Game>();
  b_ = std::make_unique<Game>();
  a_->Connect("an");
  b_->Connect("binh");
  // The state line shows each state the connection goes through, in order.
  std::vector<std::string> seen;
  ASSERT_TRUE(Until([&] {
    // Runs once per round and drops only consecutive repeats, so a state that comes back later is
    // recorded again.
    if (seen.empty() || seen.back() != a_->State()) seen.push_back(a_->State());
    return a_->HasLabel("chung") && a_->HasLabel("tan-gau");
  }));
  EXPECT_EQ(seen.back(), "Connected");
  const std::vector<std::string> order = {"Registering", "Connecting", "Connected"};
  std::size_t next = 0;
  // Looks for the three states as a subsequence: other states may lie between them, but a missing
  // or misplaced one leaves next below 3.
  for (const std::string& s : seen)
    if (next < order.size() && s == order[next]) ++next;
  EXPECT_EQ(next, order.size()) << ::testing::PrintToString(seen);
  ASSERT_TRUE(Joined(*b_));
  EXPECT_EQ(b_->State(), "Connected");
  server_->Kill();
  ASSERT_TRUE(Until([&] { return a_->State() == "ConnectionLost" && b_->State() == "ConnectionLost"; }));
  a_->Say("còn ai không?");  // the game goes on; the line goes nowhere
  a_->engine.StepFrames(30);
  b_->engine.StepFrames(30);
  EXPECT_EQ(a_->engine.activeScene().name(), "chat");
  // Typing into a dead connection must not change the state line either.
  EXPECT_EQ(a_->State(), "ConnectionLost");
}

TEST_F(ChatPanels, ADisconnectShowsDisconnectedAndTheNextConnectionComesBack) {
  a_ = std::make_unique<Game>();
  a_->Connect("an");
  ASSERT_TRUE(Joined(*a_));
  a_->chat().Disconnect();
  ASSERT_TRUE(Until([&] { return a_->State() == "Disconnected"; })) << a_->State();
  // The name is not set again; the panel keeps "an" from the first connection.
  a_->chat().ConnectToChat();
  // Being connected and having joined a channel are separate steps, so the wait asks for both.
  ASSERT_TRUE(Until([&] { return a_->State() == "Connected" && a_->chat().chatClient->FindPublicChannel("chung"); }))
      << a_->State();
}

TEST_F(ChatPanels, ANewConnectionClosesTheOneItReplacesAndAGuestChatsUnderAnOpaqueId) {
  a_ = std::make_unique<Game>();
  a_->Connect("an");
  ASSERT_TRUE(Joined(*a_));
  a_->chat().ConnectToChat();  // a second connection under the same user replaces the first
  // Checked before any further step: ConnectToChat has already swapped chatClient, and the new
  // client knows no channels. A reference to the old client must not be kept across this call,
  // which is why the wait below reads chatClient afresh each time.
  EXPECT_EQ(a_->chat().chatClient->FindPublicChannel("chung"), nullptr) << "a new client, not yet joined";
  ASSERT_TRUE(Until([&] { return a_->chat().chatClient->FindPublicChannel("chung") != nullptr; }));
  EXPECT_EQ(a_->State(), "Connected");

  // Changed only after the first player has joined and before the second connects, so that the
  // second one logs in as a guest.
  Constant::m_UserType = "demo";
  const std::string deviceId = "0123456789abcdef0123456789abcdef01234567";
  b_ = std::make_unique<Game>();
  b_->Connect(deviceId);
  ASSERT_TRUE(Joined(*b_));
  b_->Say("tôi là khách");
  ASSERT_TRUE(Until([&] { return a_->Shown().find("tôi là khách") != std::string::npos; }));
  engine::ChatChannel& seen = *a_->chat().chatClient->FindPublicChannel("chung");
  EXPECT_NE(seen.senders().back(), deviceId) << "the guest's login never reaches the others";
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(seen.senders().back().rfind("guest-", 0), 0u);
  // The angle brackets tie the match to the sender's colour tags, so the word inside a message
  // would not count.
  EXPECT_NE(a_->Shown().find(">Guest<"), std::string::npos) << "and shows as Guest";
}

TEST_F(ChatPanels, ThePlaySceneConnectsItsPanelAtStartAndTheBackgroundDisconnectsIt) {
  engine::Engine& game = engine;
  content::RegisterContent(game);
  // Set before the scene loads, because the panel connects by itself at start and takes its name
  // from here.
  Constant::m_UserName = "tuan";
  ASSERT_TRUE(game.LoadScene("game"));
  ChatNewGui* chat = game.activeScene().FindObjectOfType<ChatNewGui>(true);
  ASSERT_NE(chat, nullptr);
  auto state = [&] { return chat->StateText->text; };
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // Until steps only a_ and b_, which are null in this test, so the wait is written out. A timeout
  // just ends the loop and leaves the checks below to fail.
  while (!chat->channelToggles.count("chung") && std::chrono::steady_clock::now() < end) {
    game.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(state(), "Connected");
  EXPECT_TRUE(chat->enabled());
  EXPECT_TRUE(chat->ChatPanel->activeSelf());
  EXPECT_EQ(chat->UserName(), "tuan");
  EXPECT_EQ(chat->selectedChannelName, "chung");

  // Going to the background closes the connection at once (the play scene then leaves for the menu).
  game.SetApplicationPaused(true);
  // No step has run since the pause, so the scene is still loaded and the chat pointer still
  // valid.
  ASSERT_TRUE(chat->chatClient);
  const engine::ChatState after = chat->chatClient->state();
  // Both states are accepted because the closing may be finished or still under way at this point.
  EXPECT_TRUE(after == engine::ChatState::Disconnecting || after == engine::ChatState::Disconnected)
      << engine::ChatStateName(after);
}

TEST(ChatHistoryText, SendersOf32CharactersShowAsGuestAndEveryLineEnds) {
  engine::ChatChannel channel("chung");
  EXPECT_EQ(ChatNewGui::ToStringMessages(channel), "");
  // Accented letters take two or three bytes in UTF-8, so a limit counted in bytes would turn this
  // name into Guest. Counted in characters, 31 keeps the name and 32 does not.
  const std::string name31 = "Nguyễn Thị Phương Thảo Quỳnh Ho";  // 31 characters, more bytes
  const std::string name32 = name31 + "a";
  channel.Add(name31, "một");
  channel.Add(name32, "hai");
  channel.Add("an", "<b>ba</b>");
  // A zero-width space after each "<" in the message stops it from being read as a tag while it
  // looks the same on screen. Tags around the sender stay intact, and the last line ends with a
  // break too.
  EXPECT_EQ(ChatNewGui::ToStringMessages(channel),
            "<color=#ff0000ff>" + name31 + "</color>: một\n"
            "<color=#ff0000ff>Guest</color>: hai\n"
            "<color=#ff0000ff>an</color>: <\u200Bb>ba<\u200B/b>\n");
}

TEST(ChatUserName, AnEmptyNameConnectsAsUserAndANumberBelow99) {
  // Declared before the game so that it is destroyed after it.
  testsupport::TestWorld world;
  Game g;
  g.chat().SetEnabled(true);
  g.chat().ConnectToChat();
  const std::string& name = g.chat().UserName();
  ASSERT_EQ(name.rfind("user", 0), 0u) << name;
  // Skips the four letters of "user". The number may be negative: "user-42" gives -42, and the
  // bounds below allow -98 to 98.
  const int n = std::stoi(name.substr(4));
  EXPECT_GT(n, -99);
  EXPECT_LT(n, 99);
  EXPECT_EQ(g.State(), "Disconnected") << "no chat service: the state says so and nothing else happens";
  // Running in the background is switched on even though no connection came about.
  EXPECT_TRUE(g.engine.device().runInBackground());
}

}  // namespace
