// The account operations through the game binary: a script logs in against the loopback game
// server (which keeps the account's balance itself), changes the password, sends one transfer that
// the server accepts and one it refuses, tops up through the card service, exchanges points for a
// card and opens both top lists; a second run with the same data folder tops up through the payment
// gateway and finds the card in its history. After each run the summary's balance is the server's,
// and nothing the runs wrote holds a PIN, serial, password or session id in the clear.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

#include "engine/json.h"
#include "engine/settings.h"
#include "net/card_history.h"
#include "state/util.h"
#include "tests/net/net_fixture.h"
#include "tests/support/card_service_stand_in.h"
#include "tests/support/game_binary.h"
#include "tests/support/payment_gateway_stand_in.h"
#include "tests/support/temp_dir.h"

namespace {

// Both password constants are also typed out literally inside the scripts below. A change here
// must be repeated there, or the checks on the password request fail. The login ID is sent only in
// the server's login reply, and the search at the end of the test looks for all three texts.
constexpr const char* kLoginID = "55501234";
constexpr const char* kPassword = "secret-pass-1";
constexpr const char* kNewPassword = "newpass-22";

// Requests arrive as a form whose jsonString field holds a JSON object, and the useful part is its
// data member. A missing field gives Null at once, and text that does not parse is replaced by
// Null before the member is looked up.
engine::Json Data(const testsupport::ReceivedRequest& request) {
  auto it = request.form.find("jsonString");
  if (it == request.form.end()) return engine::Json::Null();
  return engine::Json::Parse(it->second).value_or(engine::Json::Null()).Get("data");
}

// The game server's side of one account: the balance is the server's own.
class AccountServer {
 public:
  // The handlers capture this object by pointer, so it must stay in place while the server can
  // still call them. They read balance and the card texts when a request arrives, not when they
  // are registered, which lets the test fill in the card after construction.
  explicit AccountServer(testsupport::LoopbackServer& server) {
    // The login ignores what was sent, so any name and password get in. The reply carries the
    // balance as it stands, which is how the second run starts from the 103950 that the first one
    // left.
    server.Handle("102", [this](const testsupport::ReceivedRequest&) {
      std::lock_guard<std::mutex> lock(mutex);
      engine::Json r = nettest::LoginReply();
      r.Set("Score", std::to_string(balance));
      r.Set("LoginID", kLoginID);
      r.Set("TransferMinScore", "1000");
      r.Set("TransferTotalScoreNeed", "2000");
      r.Set("TransferKeepRemaing", "3000");
      r.Set("TransferLevelNeed", "0");
      r.Set("merchant_id", "mid-7");
      r.Set("merchant_account", "macc-7");
      r.Set("merchant_password", "mpass-secret-7");
      return nettest::Json(r);
    });
    server.Handle("103", [this](const testsupport::ReceivedRequest& request) {
      const engine::Json data = Data(request);
      std::lock_guard<std::mutex> lock(mutex);
      // The server applies what was played, never the reported balance.
      balance += std::stoll(data.GetText("ScoreGot")) - std::stoll(data.GetText("ScoreSpent"));
      engine::Json ack = nettest::AckReply();
      ack.Set("Score", std::to_string(balance));
      // The counts go back exactly as the game sent them. Only Score is worked out here.
      for (const char* count : {"ScoreSpent", "Bullet", "ScoreGot", "ScoreGotFish", "ForceDied", "ForceAlive"}) {
        ack.Set(count, data.GetText(count));
      }
      return nettest::Json(ack);
    });
    // The new password is accepted but not kept, so the test proves the change from the recorded
    // request instead.
    server.Handle("105", [](const testsupport::ReceivedRequest&) { return nettest::Body(R"({"ResponseCode":"0"})"); });
    server.Handle("106", [this](const testsupport::ReceivedRequest& request) {
      const engine::Json data = Data(request);
      std::lock_guard<std::mutex> lock(mutex);
      const long long amount = std::stoll(data.GetText("coinTransfer"));
      std::string code = "1";  // no such user
      if (data.GetText("toUser") == "friend2") {
        // The sender pays the amount plus a twentieth, by integer division: 1000 costs 1000 + 50 =
        // 1050. Any other recipient leaves the balance untouched and keeps code 1.
        balance -= amount + amount / 20;
        code = "0";
      }
      // The refusal carries the balance as well, so the game learns the server's figure whether or
      // not the transfer went through.
      return nettest::Body("{\"ResponseCode\":\"" + code + "\",\"Score\":\"" + std::to_string(balance) + "\"}");
    });
    // The top-up's report: the server credits what the card service or the gateway credited.
    server.Handle("111", [this](const testsupport::ReceivedRequest& request) {
      const engine::Json data = Data(request);
      std::lock_guard<std::mutex> lock(mutex);
      // The amount is the one the game reports. The expected totals need 5000 for the 50000 card
      // of the first run and 10000 for the 100000 card of the second, a tenth of the face value
      // each time.
      balance += std::stoll(data.GetText("gotScore"));
      return nettest::Body(R"({"ResponseCode":"0"})");
    });
    server.Handle("113", [](const testsupport::ReceivedRequest&) { return nettest::Body(R"({"ResponseCode":"0"})"); });
    server.Handle("114", [this](const testsupport::ReceivedRequest& request) {
      const engine::Json data = Data(request);
      std::lock_guard<std::mutex> lock(mutex);
      const long long price = std::stoll(data.GetText("CardAmount"));
      // An exchange costs the full face value in points, so the 100000 card takes 100000 with no
      // fee. The price comes from the request, which the reply repeats together with the card
      // type.
      balance -= price;
      engine::Json r;
      r.Set("ResponseCode", "0");
      r.Set("CardType", data.GetText("CardType"));
      r.Set("CardAmount", data.GetText("CardAmount"));
      r.Set("CardPin", cardPin);
      r.Set("CardSerial", cardSerial);
      r.Set("Score", std::to_string(balance));
      return nettest::Json(r);
    });
    // Both lists share one fixed record, because the test only counts how often each was asked
    // for.
    for (const char* id : {"115", "116"}) {
      server.Handle(id, [](const testsupport::ReceivedRequest&) {
        return nettest::Body(R"({"ResponseCode":"0","data":{"records":[{"UserName":"an","CardAmount":"500000"}]}})");
      });
    }
    server.Handle("104", [](const testsupport::ReceivedRequest&) { return nettest::Body("ok"); });
  }

  // Held by each handler that reads or changes balance, and by the test when it compares the
  // total.
  std::mutex mutex;
  // The object lives through both runs, so the balance carries over: 200000 at the start, 103950
  // after the first run and 113950 after the second.
  long long balance = 200000;
  // The test must fill these before the first run, since the card exchange sends whatever they
  // hold at that moment.
  std::string cardPin, cardSerial;  // enciphered as the game's cipher settings do
};

std::string Settings(const std::string& serviceUrl, const std::string& gatewayUrl, bool gateway) {
  engine::Json s;
  s.Set("cipherPassphrase", "TestPassphrase16");
  s.Set("cipherSalt", "TestSalt");
  s.Set("cipherIV", "TestInitVector16");
  s.Set("hotLine", "0909123456");
  s.Set("trivexURL", serviceUrl);
  s.Set("trivexKey", "AB12CD34");
  s.Set("guestPassword", "246810");
  s.Set("probeURL", "http://127.0.0.1:9/probe");
  s.Set("paymentGatewayURL", gatewayUrl);
  s.Set("contactEmail", "help@example.test");
  s.Set("contactMobile", "0909000111");
  // The entry is added only for the second run. Without it the top-up goes to the card service, as
  // the charge count after the first run shows.
  if (gateway) s.Set("cardTopUpService", "gateway");
  return s.Dump();
}

// A file that cannot be opened gives an empty string rather than an error, so callers must check
// what they get.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The summary is empty when the output holds none or when its text does not parse, so it must be
// checked before it is dereferenced.
struct ScriptRun {
  testsupport::GameRun game;
  std::optional<engine::Json> summary;
};

// The settings, script and error files carry the run's name, so a second run does not overwrite
// the first one's. The data folder and config.json are shared between runs, and the caller must
// write config.json beforehand. The last step of a script has to fall within the 900 frames, and
// the fixed seed keeps the random draws repeatable.
ScriptRun RunScript(const testsupport::TempDir& dir, const std::string& settings, const std::string& script,
              const std::string& name) {
  // Each stream is a temporary that closes at the end of its statement, so both files are complete
  // on disk before the game starts.
  std::ofstream(dir / (name + ".settings.json")) << settings;
  std::ofstream(dir / (name + ".script")) << script;
  ScriptRun run;
  run.game = testsupport::RunGameBinary("--headless --frames 900 --seed 7 --data-dir " + (dir / "data").string() +
                                            " --config " + (dir / "config.json").string() + " --settings " +
                                            (dir / (name + ".settings.json")).string() + " --script " +
                                            (dir / (name + ".script")).string(),
                                        dir / (name + ".err.txt"));
  // Searching from the end picks the last summary and skips whatever the game printed earlier.
  // Parsing then takes everything from there to the end of the output.
  if (const std::size_t at = run.game.out.rfind("{\"frames\""); at != std::string::npos) {
    run.summary = engine::Json::Parse(run.game.out.substr(at));
  }
  return run;
}

// Both runs open with this. The second still types the old password after the first has changed
// it, which works because the login handler does not check it.
const char* kLogin =
    "at 0.2 type inputUserLogin player1\n"
    "at 0.3 type inputPassLogin secret-pass-1\n"
    "at 0.4 click onClickMainMenuLogin\n";

TEST(AccountBinary, TransfersTopUpsAndACardExchangeKeepTheServersBalanceAndNoSecretInTheClear) {
  testsupport::LoopbackServer game;
  AccountServer account(game);
  testsupport::CardServiceStandIn service("RJ84", "AB12CD34");
  testsupport::PaymentGatewayStandIn gateway("mid-7", "macc-7", "mpass-secret-7");
  service.AddCard("PIN5550001", "SER5550001", "VMS", "50000");
  gateway.AddCard("PIN6660002", "SER6660002", "VIETTEL", "100000");

  const testsupport::TempDir dir("account-binary");
  std::ofstream(dir / "config.json") << nettest::ConfigText(game.url());
  const std::string serviceSettings = Settings(service.url(), gateway.url(), false);
  // The exchanged card's numbers, enciphered as the server does with the game's cipher settings.
  {
    std::optional<engine::Settings> cipher = engine::Settings::Parse(serviceSettings, nullptr);
    ASSERT_TRUE(cipher && Util::LoadCipherSettings(*cipher));
    account.cardPin = Util::EncryptText("CARDPIN-90909");
    account.cardSerial = Util::EncryptText("CARDSER-80808");
  }

  const std::string first = std::string(kLogin) +
                            "at 2.0 click onClickTransfer\n"
                            "at 2.2 type inputToUser friend2\n"
                            "at 2.3 type inputCoin 1000\n"
                            "at 2.4 click onClickTransferCoin\n"
                            "at 3.0 click onClickMessageOK\n"
                            "at 3.2 click onClickTransfer\n"
                            "at 3.4 type inputToUser ghost\n"
                            "at 3.5 type inputCoin 2000\n"
                            "at 3.6 click onClickTransferCoin\n"
                            "at 4.2 click onClickMessageOK\n"
                            "at 4.4 click onClickChangePassOpen\n"
                            "at 4.6 type inputOldPass secret-pass-1\n"
                            "at 4.7 type inputNewPass newpass-22\n"
                            "at 4.8 type inputConfirmPass newpass-22\n"
                            "at 4.9 click onClickChangePass\n"
                            "at 5.5 click onClickMessageOK\n"
                            "at 5.7 click onClickCard\n"
                            "at 5.9 click btnTabBuy\n"
                            "at 6.0 click onClickShopCardItem50k\n"
                            "at 6.1 click onClickShopCardMobi\n"
                            "at 6.2 type InputMaThe PIN5550001\n"
                            "at 6.3 type InputSerie SER5550001\n"
                            "at 6.4 click onClickShopCodeOK\n"
                            "at 7.0 click onClickMessageOK\n"
                            "at 7.2 click onClickCard\n"
                            "at 7.4 click btnTabSell\n"
                            "at 7.5 click onClickShopCardItem100k\n"
                            "at 7.6 click onClickShopCardViettel\n"
                            "at 7.7 click btnSellOK\n"
                            "at 8.3 click onClickMessageOK\n"
                            "at 8.5 click onClickCard\n"
                            "at 8.7 click btnTabTop\n"
                            "at 8.8 click onClickTopWeek\n"
                            "at 9.2 click onClickTopMonth\n"
                            "at 9.6 click btnTabHistory\n"
                            "at 9.8 click onClickRefreshCardInfo\n"
                            "at 10.5 key End\n";
  const ScriptRun one = RunScript(dir, serviceSettings, first, "first");
  ASSERT_EQ(one.game.status, 0) << one.game.err << one.game.out;
  ASSERT_TRUE(one.summary) << one.game.out;
  EXPECT_EQ(game.receivedFor("105").size(), 1u);
  ASSERT_EQ(game.receivedFor("106").size(), 2u);
  EXPECT_EQ(service.charged(), 1);
  EXPECT_EQ(game.receivedFor("114").size(), 1u);
  EXPECT_EQ(game.receivedFor("115").size(), 1u);
  EXPECT_EQ(game.receivedFor("116").size(), 1u);
  {
    std::lock_guard<std::mutex> lock(account.mutex);
    // 200000 - 1050 (accepted) + 5000 (top-up) - 100000 (card), the refused 2000 + 100 given back.
    EXPECT_EQ(account.balance, 103950);
    EXPECT_EQ(one.summary->GetText("balance"), std::to_string(account.balance)) << one.game.out;
  }
  // Each change that the server's operations made is counted under its own kind (the runner checks
  // that the summary adds up).
  const engine::Json kinds = one.summary->Get("other_by_kind");
  EXPECT_EQ(kinds.GetJsonText("transfer"), "-3150") << one.game.out;
  EXPECT_EQ(kinds.GetJsonText("refund"), "2100") << one.game.out;
  EXPECT_EQ(kinds.GetJsonText("top_up"), "5000") << one.game.out;
  EXPECT_EQ(kinds.GetJsonText("exchange"), "-100000") << one.game.out;
  const engine::Json changed = Data(game.receivedFor("105").at(0));
  EXPECT_EQ(changed.GetText("Pass"), kPassword);
  EXPECT_EQ(changed.GetText("NewwPass"), kNewPassword);

  const std::string second = std::string(kLogin) +
                             "at 2.0 click onClickCard\n"
                             "at 2.2 click btnTabBuy\n"
                             "at 2.3 click onClickShopCardItem100k\n"
                             "at 2.4 click onClickShopCardViettel\n"
                             "at 2.5 type InputMaThe PIN6660002\n"
                             "at 2.6 type InputSerie SER6660002\n"
                             "at 2.7 click onClickShopCodeOK\n"
                             "at 3.3 click onClickMessageOK\n"
                             "at 3.5 click onClickCard\n"
                             "at 3.7 click btnTabHistory\n"
                             "at 3.9 click onClickRefreshCardInfo\n"
                             "at 4.5 key End\n";
  const ScriptRun two = RunScript(dir, Settings(service.url(), gateway.url(), true), second, "second");
  ASSERT_EQ(two.game.status, 0) << two.game.err << two.game.out;
  ASSERT_TRUE(two.summary) << two.game.out;
  EXPECT_EQ(gateway.charged(), 1);
  {
    std::lock_guard<std::mutex> lock(account.mutex);
    EXPECT_EQ(account.balance, 113950);
    EXPECT_EQ(two.summary->GetText("balance"), std::to_string(account.balance)) << two.game.out;
  }
  EXPECT_EQ(two.summary->Get("other_by_kind").GetJsonText("top_up"), "10000") << two.game.out;

  // The card is still in this user's history, read back from the preference file as the game
  // keeps it (enciphered).
  const std::string prefs = ReadAll(dir / "data" / "preferences.json");
  std::optional<engine::Json> stored = engine::Json::Parse(prefs);
  ASSERT_TRUE(stored) << prefs;
  const std::string record =
      Util::DecryptString(stored->GetText(Util::EncryptText(std::string("STORE_CARD_HISTORY") + "player1")));
  EXPECT_NE(record.find("CARDPIN-90909"), std::string::npos) << record;

  // Nothing the runs wrote holds a secret in the clear.
  const std::string written = one.game.out + one.game.err + two.game.out + two.game.err + prefs;
  for (const char* secret : {"PIN5550001", "SER5550001", "PIN6660002", "SER6660002", "CARDPIN-90909",
                             "CARDSER-80808", kPassword, kNewPassword, kLoginID, "mpass-secret-7"}) {
    EXPECT_EQ(written.find(secret), std::string::npos) << secret;
  }
  Util::ResetForTests();
}

}  // namespace
