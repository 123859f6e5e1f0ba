// The development game server: the normal mode of the game binary plays against it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <httplib.h>

#include "engine/json.h"
#include "tests/support/dev_game_server.h"
#include "tests/support/game_binary.h"
#include "tests/support/temp_dir.h"

namespace {

// Reads the file unchanged in binary mode. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The game binary's headless run of 600 frames against the server, driven by `script`; its
// summary, or nothing (with the failure reported) when the run did not end well.
std::optional<engine::Json> PlayAgainst(testsupport::DevGameServer& server, const std::string& script) {
  // Each run gets its own folder for settings, configuration, script and player data, so an
  // account or balance can carry over only through the server object.
  const testsupport::TempDir dir("dev-server");
  const std::string settings = server.SettingsText(ReadFile(std::filesystem::path(FISHTABLE_SOURCE_DIR) / "assets" /
                                                            "settings.json"));
  EXPECT_FALSE(settings.empty());
  std::ofstream(dir / "settings.json") << settings;
  std::ofstream(dir / "config.json") << server.ConfigText();
  std::ofstream(dir / "run.script") << script;
  const testsupport::GameRun run = testsupport::RunGameBinary(
      "--headless --frames 600 --data-dir " + (dir / "data").string() + " --config " + (dir / "config.json").string() +
          " --settings " + (dir / "settings.json").string() + " --script " + (dir / "run.script").string(),
      dir / "err.txt");
  const std::string err = ReadFile(dir / "err.txt");
  EXPECT_EQ(run.status, 0) << err << run.out;
  // Other output may come before the summary, so the last place where it starts is taken and
  // everything from there to the end is parsed. If there is none, the result stays empty.
  const std::size_t start = run.out.rfind("{\"frames\"");
  std::optional<engine::Json> summary =
      start == std::string::npos ? std::nullopt : engine::Json::Parse(run.out.substr(start));
  // The checks here are EXPECT because ASSERT cannot be used in a function that returns a value.
  // Callers must therefore assert the optional before reading it.
  EXPECT_TRUE(summary) << run.out;
  if (summary) {
    EXPECT_EQ(summary->GetText("scene"), "game") << err;
  }
  return summary;
}

TEST(DevServer, ANewAccountPlaysTheNormalModeAndItsBalanceIsKept) {
  testsupport::DevGameServer server;
  // The fields are filled before the OK click that submits them, and the first click comes earlier
  // to open the form. The End key at 8 has to fall within the 600 frames.
  const std::optional<engine::Json> summary = PlayAgainst(server,
                                                          "at 0.3 click onBubble_TaoMoi\n"
                                                          "at 1.5 type inputUser tester1\n"
                                                          "at 1.6 type inputPass secret1\n"
                                                          "at 1.7 type inputTel 0912345678\n"
                                                          "at 1.8 click onClickMainMenuNewAccountOK\n"
                                                          "at 8 key End\n");
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->GetText("user_name"), "tester1");
  EXPECT_EQ(summary->GetText("user_type"), "user");
  EXPECT_EQ(summary->GetText("network"), "true") << "the probe reaches the development server";
  EXPECT_GE(server.loopback().receivedFor("103").size(), 1u);
  // The summary holds its values as text, so the server's number is converted. Equality means that
  // the server recorded the same final balance as the game showed.
  EXPECT_EQ(std::to_string(server.Balance("tester1")), summary->GetText("balance_end"));
  // An account that was never made has no balance.
  EXPECT_EQ(server.Balance("nobody"), -1);
}

TEST(DevServer, AGuestPlaysAtOnceWithTheStartingBalance) {
  testsupport::DevGameServer server;
  // One click is enough: nothing is typed, and no account form is submitted.
  const std::optional<engine::Json> summary = PlayAgainst(server, "at 0.3 click onBubble_ChoiNgay\nat 8 key End\n");
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->GetText("user_type"), "demo");
  EXPECT_EQ(summary->GetText("balance_start"), "100000");
  EXPECT_EQ(summary->GetText("network"), "true");
  // The script never sets the guest's name, so it is taken from the summary. It must not be empty,
  // as it is the key for looking up the balance on the server.
  const std::string guest = summary->GetText("user_name");
  ASSERT_FALSE(guest.empty());
  EXPECT_EQ(std::to_string(server.Balance(guest)), summary->GetText("balance_end"));
}

// A script that makes the account bob1 on the development server.
constexpr const char* kMakeBob =
    "at 0.3 click onBubble_TaoMoi\n"
    "at 1.5 type inputUser bob1\n"
    "at 1.6 type inputPass secret1\n"
    "at 1.7 type inputTel 0912345678\n"
    "at 1.8 click onClickMainMenuNewAccountOK\n";

// A transfer against the development server: one to a name it does not know is refused and comes
// back whole, one to another account made there moves the amount, and the fee stays with the server.
TEST(DevServer, ATransferIsTakenFromTheBalanceOrRefusedAndGivenBack) {
  testsupport::DevGameServer server;
  ASSERT_TRUE(PlayAgainst(server, kMakeBob));
  const std::optional<engine::Json> summary = PlayAgainst(server,
                                                          "at 0.3 click onBubble_TaoMoi\n"
                                                          "at 1.5 type inputUser alice1\n"
                                                          "at 1.6 type inputPass secret2\n"
                                                          "at 1.7 type inputTel 0912345679\n"
                                                          "at 1.8 click onClickMainMenuNewAccountOK\n"
                                                          "at 4.0 click onClickTransfer\n"
                                                          "at 4.2 type inputToUser ghost\n"
                                                          "at 4.3 type inputCoin 1000\n"
                                                          "at 4.4 click onClickTransferCoin\n"
                                                          "at 5.0 click onClickMessageOK\n"
                                                          "at 5.2 click onClickTransfer\n"
                                                          "at 5.4 type inputToUser bob1\n"
                                                          "at 5.5 type inputCoin 2000\n"
                                                          "at 5.6 click onClickTransferCoin\n"
                                                          "at 7 key End\n");
  ASSERT_TRUE(summary);
  const auto transfers = server.loopback().receivedFor("106");
  ASSERT_EQ(transfers.size(), 2u);
  // The refused 1000 + 50 came back; the accepted 2000 + 100 left, and bob1 got the 2000.
  EXPECT_EQ(summary->GetText("balance_end"), "97900") << summary->Dump();
  EXPECT_EQ(server.Balance("alice1"), 97900);
  EXPECT_EQ(server.Balance("bob1"), 102000);
  EXPECT_EQ(summary->GetText("message_text"), "Chuyển điểm thành công.");
  const engine::Json kinds = summary->Get("other_by_kind");
  EXPECT_EQ(kinds.GetJsonText("transfer"), "-3150");
  EXPECT_EQ(kinds.GetJsonText("refund"), "1050");
}

// A transfer whose reply is lost just before the program ends: its last submission waits for the
// login that learns the balance the server holds, so the server never loses the points of a
// transfer it did not see and never gets them back for one it took, and the summary shows the
// server's balance.
TEST(DevServer, TheLastSubmissionSettlesATransferWhoseReplyWasLost) {
  using Lost = testsupport::DevGameServer::LostTransferReply;
  struct Case {
    Lost lost;
    const char* alice;
    int bob;
  };
  const Case cases[] = {{Lost::BeforeTaking, "100000", 100000}, {Lost::AfterTaking, "79000", 120000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alice);
    testsupport::DevGameServer server;
    ASSERT_TRUE(PlayAgainst(server, kMakeBob));
    server.LoseTransferReplies(c.lost);
    // The run ends (its last frame) with no submission since the transfer.
    const std::optional<engine::Json> summary = PlayAgainst(server,
                                                            "at 0.3 click onBubble_TaoMoi\n"
                                                            "at 1.5 type inputUser alice1\n"
                                                            "at 1.6 type inputPass secret2\n"
                                                            "at 1.7 type inputTel 0912345679\n"
                                                            "at 1.8 click onClickMainMenuNewAccountOK\n"
                                                            "at 4.0 click onClickTransfer\n"
                                                            "at 4.2 type inputToUser bob1\n"
                                                            "at 4.3 type inputCoin 20000\n"
                                                            "at 4.4 click onClickTransferCoin\n");
    ASSERT_TRUE(summary);
    EXPECT_EQ(server.loopback().receivedFor("106").size(), 1u);
    EXPECT_EQ(summary->GetText("balance_end"), c.alice) << summary->Dump();
    EXPECT_EQ(std::to_string(server.Balance("alice1")), c.alice);
    EXPECT_EQ(server.Balance("bob1"), c.bob);
  }
}

}  // namespace

// A card exchange against the development server: the card's value leaves the balance on both
// sides, and the account heads the top list by the value of its cards.
TEST(DevServer, ACardExchangeTakesItsValueAndListsTheTakerOnTop) {
  testsupport::DevGameServer server;
  const std::optional<engine::Json> summary = PlayAgainst(server,
                                                          "at 0.3 click onBubble_ChoiNgay\n"
                                                          "at 3.0 click onClickCard\n"
                                                          "at 3.2 click btnTabSell\n"
                                                          "at 3.3 click onClickShopCardViettel\n"
                                                          "at 3.4 click onClickShopCardItem100k\n"
                                                          "at 3.5 click btnSellOK\n"
                                                          "at 4.5 click onClickMessageOK\n"
                                                          "at 4.7 click onClickCard\n"
                                                          "at 4.9 click btnTabTop\n"
                                                          "at 5.0 click onClickTopWeek\n"
                                                          "at 7 key End\n");
  ASSERT_TRUE(summary);
  const std::string guest = summary->GetText("user_name");
  EXPECT_EQ(summary->Get("other_by_kind").GetJsonText("exchange"), "-100000") << summary->Dump();
  EXPECT_EQ(std::to_string(server.Balance(guest)), summary->GetText("balance_end"));
  ASSERT_EQ(server.loopback().receivedFor("115").size(), 1u);
  // The list as the server gives it to anyone who asks.
  httplib::Client client(server.url());
  const httplib::Result top = client.Post("/user_request.asp?RequestID=115", httplib::Params{{"jsonString", "{}"}});
  ASSERT_TRUE(top);
  std::optional<engine::Json> list = engine::Json::Parse(top->body);
  ASSERT_TRUE(list) << top->body;
  EXPECT_EQ(list->GetText("ResponseCode"), "0");
  const engine::Json records = list->Get("data").Get("records");
  ASSERT_EQ(records.size(), 1u) << top->body;
  EXPECT_EQ(records.At(0).GetText("UserName"), guest);
  EXPECT_EQ(records.At(0).GetText("CardAmount"), "100000");
}
