// The password change (request 105) and the point transfer (request 106) against the loopback game
// server: the input checks, the bodies, every reply code and malformed reply, the refund of the
// right transfer with two in flight, and a transfer of unknown outcome settled by the server's
// balance before the next submission.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "net/account_replies.h"
#include "net/pending_transfers.h"
#include "net/server_reply.h"
#include "tests/net/net_fixture.h"

namespace {

using nettest::NetFixture;

// Compared with the panel text byte for byte, so the accents and the closing exclamation mark
// count.
const std::string kInProgress = "Đang thực hiện chuyển điểm, xin đừng thoát game!";

class Transfer : public NetFixture {
 protected:
  // A logged-in "user" account in the play scene with this balance and the server's limits.
  void LoggedIn(int balance) {
    LoadGame();
    Constant::m_UserName = "player1";
    Constant::m_UserType = "user";
    Constant::m_ParentName = "parent9";
    Constant::m_TransferTotalScoreNeed = 2000;
    Constant::m_TransferKeepRemaing = 3000;
    Constant::m_TransferMinScore = 1000;
    Constant::m_TransferLevelNeed = 0;
    SessionStore::SetLoginID(987654, "player1");
    PlayerController::setPlayerScore(balance);
    Constant::SetScoreUser(balance);
  }
  // Opens the transfer page as the user does (a guest gets no page), types and sends.
  // Alice logs in through the menu and reaches the play scene with the server's 500000.
  void LogInAsAlice() {
  LoadMenu();
  inputs["inputUserLogin"] = "alice";
  inputs["inputPassLogin"] = "alice-pass";
  Menu().onClickMainMenuLogin();
  ASSERT_TRUE(StepUntil([&] { return engine.activeScene().name() == "game" && Balance() == 500000; }));
  engine.Step();
  inputs.Apply();
  }
  void Send(const std::string& to, const std::string& coins) {
    if (Constant::m_UserType != "demo") Gui().onClickShopTranserOpen();
    shown.clear();
    inputs = {{"inputToUser", to}, {"inputCoin", coins}};
    Gui().onClickTransferCoin();
  }
  static testsupport::ScriptedReply Reply(const std::string& code, bool withScore = true) {
    engine::Json r;
    r.Set("ResponseCode", code);
    if (withScore) r.Set("Score", "123");
    r.Set("Message", "bảo trì");
    return nettest::Json(r);
  }
  int Balance() const { return PlayerController::getPlayerScore(); }
};

TEST_F(Transfer, TheAmountAndItsFeeLeaveAtOnceAndTheBodyNamesTheLoggedInSender) {
  Script("106", Reply("0"));
  // A remembered login of another account must not become the sender.
  Util::SetStringToStorage(Constant::STORE_LAST_LOGIN_SUCCESS, "someoneelse");
  Util::SetStringToStorage(Constant::STORE_USER_TYPE_SUCCESS, "user");
  LoggedIn(50000);
  // Moves the frame clock on before the transfer, since deltaTime is compared with that clock
  // further down.
  engine.StepFrames(120);
  Send("Friend2", "1000");
  // Checked before any reply is awaited. The fee is a twentieth of the amount: 1000 + 50 leaves
  // 50000 - 1050 = 48950.
  EXPECT_EQ(Balance(), 48950);
  EXPECT_EQ(Constant::m_PlayerScoreSavePoint, 48950);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().type, GuiController::m_MessageTransferCoin);
  EXPECT_EQ(shown.back().text, kInProgress);
  EXPECT_TRUE(shown.back().loading);
  ASSERT_TRUE(Settle());
  // Acceptance changes nothing more: the amount is not taken twice and the Score of 123 in the
  // reply is not adopted.
  EXPECT_EQ(Balance(), 48950);
  EXPECT_EQ(shown.back().text, AccountReplies::kTransferDoneText);
  EXPECT_EQ(GuiController::m_MessageCurrent, 0);

  const auto sent = server.receivedFor("106");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Envelope(sent[0]).GetJsonText("method"), "\"m5\"");
  const engine::Json data = Data(sent[0]);
  // The comparison is of whole vectors, so a missing, extra or reordered key fails it.
  EXPECT_EQ(data.Keys(), (std::vector<std::string>{"UserName", "UserType", "SessionID", "ScoreCurrent", "toUser",
                                                   "coinTransfer", "deltaTime", "ParentName"}));
  EXPECT_EQ(data.GetJsonText("UserName"), "\"player1\"");
  EXPECT_EQ(data.GetJsonText("UserType"), "\"user\"");
  // GetJsonText returns the raw JSON, which shows the type as well as the value: SessionID has no
  // quotes and so is a number, unlike the names.
  EXPECT_EQ(data.GetJsonText("SessionID"), "987654");
  // The body carries the balance from before the deduction, 50000, although the game already shows
  // 48950 when the request is sent.
  EXPECT_EQ(data.GetJsonText("ScoreCurrent"), "50000");
  // "Friend2" was typed, so the target name is put into lower case before it is sent.
  EXPECT_EQ(data.GetJsonText("toUser"), "\"friend2\"");
  EXPECT_EQ(data.GetJsonText("coinTransfer"), "1000");
  // No transfer came before this one, so deltaTime is the frame clock itself. A later transfer
  // sends the gap since the previous one instead.
  EXPECT_EQ(data.GetJsonText("deltaTime"), std::to_string(engine.time().FrameClockMs()));
  EXPECT_EQ(data.GetJsonText("ParentName"), "\"parent9\"");
}

TEST_F(Transfer, EveryReplyCodeAndMalformedReplyChangesOnlyTheMessage) {
  struct Case {
    std::string body;          // the reply (JSON text, or anything)
    int status;                // HTTP status
    bool drop;                 // no reply at all
    int balance;               // after the reply, from 50000 with 1000 sent
    // The message type the panel must end on. It is 0 except for code 2000, which gives 2, and
    // code 3000, which gives 6 and shows the server's own Message.
    int type;
    std::string text;
  };
  const std::string serverError = ServerReply::ServerErrorText();
  // Returns plain text rather than a scripted reply, so well-formed bodies can sit in the same
  // table as broken JSON and empty bodies.
  auto json = [](const std::string& code, bool score = true) {
    engine::Json r;
    r.Set("ResponseCode", code);
    if (score) r.Set("Score", "77");
    r.Set("Message", "bảo trì");
    return r.Dump();
  };
  // A readable reply with a code other than 0, even the unknown 77, is a refusal and returns the
  // full 1050. When the outcome can't be read, the points stay deducted, because the server may
  // have moved them.
  const std::vector<Case> cases = {
      {json("0"), 200, false, 48950, 0, AccountReplies::kTransferDoneText},
      {json("1"), 200, false, 50000, 0, AccountReplies::kTransferNoUserText},
      {json("2"), 200, false, 50000, 0, AccountReplies::kTransferNoScoreText},
      {json("3"), 200, false, 50000, 0, AccountReplies::kTransferElsewhereText},
      {json("4"), 200, false, 50000, 0, AccountReplies::kTransferMaintenanceText},
      {json("5"), 200, false, 50000, 0, AccountReplies::kTransferRetryText},
      {json("1000"), 200, false, 50000, 0, ServerReply::kNewVersionText},
      {json("2000"), 200, false, 50000, 2, ServerReply::kOtherElsewhereText},
      {json("3000"), 200, false, 50000, 6, "bảo trì"},
      {json("77"), 200, false, 50000, 0, serverError},
      // Unreadable: the transfer stays owed (deducted) and the panel is never left "in progress".
      {json("2", false), 200, false, 48950, 0, serverError},
      {"{\"ResponseCode\":", 200, false, 48950, 0, serverError},
      {"[]", 200, false, 48950, 0, serverError},
      {"", 500, false, 48950, 0, ServerReply::kNetworkErrorText},
      {"", 200, true, 48950, 0, ServerReply::kNetworkErrorText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body + " status " + std::to_string(c.status) + (c.drop ? " dropped" : ""));
    testsupport::ScriptedReply reply;
    reply.body = c.body;
    reply.status = c.status;
    reply.drop = c.drop;
    Script("106", reply);
    LoggedIn(50000);
    // Rows with an unreadable reply leave 1050 owed. Without this reset the debt would carry over
    // into the next row and spoil its Unsettled check.
    PendingTransfers::ResetForTests();
    shown.clear();
    Send("friend2", "1000");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Balance(), c.balance);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().type, c.type);
    EXPECT_EQ(shown.back().text, c.text);
    EXPECT_NE(GuiController::m_MessageCurrent, GuiController::m_MessageTransferCoin);
    // A balance of 48950 fits both an accepted transfer and an unknown outcome, so the text tells
    // them apart. Only the unknown one still owes 1000 + 50 = 1050.
    EXPECT_EQ(PendingTransfers::Unsettled(), c.balance == 48950 && c.text != AccountReplies::kTransferDoneText ? 1050 : 0);
  }
}

TEST_F(Transfer, ARefusalGivesBackItsOwnTransferWithTwoInFlight) {
  // The first transfer (1000) is refused late; the second (2000) is accepted first.
  server.Handle("106", [](const testsupport::ReceivedRequest& request) {
    // Both transfers use request 106, so the handler tells them apart by the amount and not by
    // order of arrival.
    const engine::Json data = nettest::NetFixture::Data(request);
    engine::Json r;
    const bool first = data.GetText("coinTransfer") == "1000";
    r.Set("ResponseCode", first ? "2" : "0");
    r.Set("Score", "1");
    testsupport::ScriptedReply reply = nettest::Json(r);
    reply.delay_seconds = first ? 0.6 : 0.0;
    return reply;
  });
  LoggedIn(50000);
  const std::int64_t firstSent = engine.time().FrameClockMs();
  Send("friend2", "1000");
  EXPECT_EQ(Balance(), 48950);
  // Puts time between the two sends while the first reply is still held back, so both are in
  // flight and the second deltaTime is above zero.
  engine.StepFrames(120);
  const std::int64_t secondSent = engine.time().FrameClockMs();
  Send("friend3", "2000");
  // 48950 - (2000 + 100) = 46850, with both charges out. Refunding the refused 1050 must then give
  // 47900; refunding the latest charge by mistake would give 48950.
  EXPECT_EQ(Balance(), 46850);
  ASSERT_TRUE(Settle());
  // Only the refused 1000 + 50 came back, not the 2000 + 100 sent last.
  EXPECT_EQ(Balance(), 47900);
  EXPECT_FALSE(PendingTransfers::Any());
  const auto sent = server.receivedFor("106");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_GT(secondSent, firstSent);
  // The server may record the two in either order (the first one's reply is held back), so the
  // second transfer is found by its amount.
  const bool secondFirst = Data(sent[0]).GetText("coinTransfer") == "2000";
  // The second transfer reports the milliseconds since the first was sent, not the full clock
  // value.
  EXPECT_EQ(Data(sent[secondFirst ? 0 : 1]).GetJsonText("deltaTime"), std::to_string(secondSent - firstSent));
}

// The "data" of a request's envelope.
engine::Json RequestData(const testsupport::ReceivedRequest& request) {
  auto it = request.form.find("jsonString");
  if (it == request.form.end()) return engine::Json::Null();
  return engine::Json::Parse(it->second).value_or(engine::Json::Null()).Get("data");
}

// A game server that keeps the balance each score submission reports, answers logins with the
// balance it holds, and takes transfers from that balance; the transfer's reply can be lost, after
// or before the server has taken it.
class KeepingServer {
 public:
  explicit KeepingServer(testsupport::LoopbackServer& server) {
    server.Handle("102", [this](const testsupport::ReceivedRequest& request) {
      std::lock_guard<std::mutex> lock(mutex);
      engine::Json r = nettest::LoginReply();
      r.Set("UserName", RequestData(request).GetText("UserName"));
      r.Set("Score", std::to_string(alice));
      r.Set("LoginID", std::to_string(++loginID));
      r.Set("TransferLevelNeed", "0");
      testsupport::ScriptedReply reply = nettest::Json(r);
      reply.delay_seconds = loginID == 7002 ? refreshDelay : 0.0;
      return reply;
    });
    server.Handle("103", [this](const testsupport::ReceivedRequest& request) {
      const engine::Json data = RequestData(request);
      std::lock_guard<std::mutex> lock(mutex);
      if (data.GetText("SessionID") != std::to_string(loginID)) return nettest::Json(nettest::AckReply(2000));
      alice = std::stoi(data.GetText("currentScore"));
      engine::Json ack = nettest::AckReply();
      ack.Set("Score", std::to_string(alice));
      for (const char* count : {"ScoreSpent", "Bullet", "ScoreGot", "ScoreGotFish", "ForceDied", "ForceAlive"}) {
        ack.Set(count, data.GetText(count));
      }
      return nettest::Json(ack);
    });
    server.Handle("106", [this](const testsupport::ReceivedRequest& request) {
      const engine::Json data = RequestData(request);
      std::lock_guard<std::mutex> lock(mutex);
      const int amount = std::stoi(data.GetText("coinTransfer"));
      if (takesTransfers) {
        alice -= amount + amount / 20;
        bob += amount;
      }
      testsupport::ScriptedReply lost;
      lost.drop = true;
      return lost;
    });
  }
  std::mutex mutex;
  int alice = 500000;
  int bob = 0;
  int loginID = 7000;
  bool takesTransfers = false;  // the reply is lost after (true) or before (false) the server takes it
  double refreshDelay = 0;      // how long the second login (the refresh) waits for its reply
};

// A transfer whose reply never came may or may not have been taken: the next submission waits
// until a login of the same account has told the balance the server holds, which decides it.
TEST_F(Transfer, ATransferOfUnknownOutcomeIsSettledByTheServersBalanceBeforeTheNextSubmission) {
  struct Case {
    bool taken;
    int alice;  // the server's and the client's balance at the end, with 300 won after the transfer
    int bob;
    std::int64_t refund;
  };
  const Case cases[] = {{false, 500300, 0, 21000}, {true, 479300, 20000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taken ? "taken, its reply lost" : "never reached the server");
    testsupport::LoopbackServer keeping;
    KeepingServer account(keeping);
    account.takesTransfers = c.taken;
    ServerConfig::SetOverride(nettest::ConfigText(keeping.url()));
    ASSERT_NO_FATAL_FAILURE(LogInAsAlice());
    Constant::tally = {};

    Send("bob", "20000");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Balance(), 479000);
    EXPECT_EQ(PendingTransfers::Unsettled(), 21000);
    Constant::ChangeScoreByShooter(PlayerController::m_posShooter, 300, Constant::FishDied);

    // The End key's submission: first the login that learns the balance, then the report.
    Gui().submitCurrentScore(true, 0);
    ASSERT_TRUE(StepUntil([&] { return keeping.receivedFor("103").size() == 1; }));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(keeping.receivedFor("102").size(), 2u);
    const auto reports = keeping.receivedFor("103");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Data(reports[0]).GetText("currentScore"), std::to_string(c.alice));
    EXPECT_EQ(Data(reports[0]).GetText("SessionID"), "7002") << "the refresh's session";
    EXPECT_EQ(Balance(), c.alice);
    EXPECT_EQ(PendingTransfers::Unsettled(), 0);
    EXPECT_EQ(engine.activeScene().name(), "game") << "the refresh loads no scene";
    {
      std::lock_guard<std::mutex> lock(account.mutex);
      EXPECT_EQ(account.alice, c.alice);
      EXPECT_EQ(account.bob, c.bob);
    }
    // The summary adds up: the transfer and what came back are counted.
    EXPECT_EQ(Constant::tally.otherByKind["transfer"], -21000);
    EXPECT_EQ(Constant::tally.otherByKind["refund"], c.refund);
    EXPECT_EQ(500000 - Constant::tally.spent + Constant::tally.won + Constant::tally.other, Balance());
  }
}

// A login of the user's own while the refresh is on its way loads the server's balance; the refresh's
// late answer is neither read as a login nor applied.
TEST_F(Transfer, ARefreshAnsweredAfterALoginChangesNothing) {
  testsupport::LoopbackServer keeping;
  KeepingServer account(keeping);
  account.refreshDelay = 0.6;
  ServerConfig::SetOverride(nettest::ConfigText(keeping.url()));
  ASSERT_NO_FATAL_FAILURE(LogInAsAlice());
  Send("bob", "20000");
  ASSERT_TRUE(Settle());
  ASSERT_EQ(PendingTransfers::Unsettled(), 21000);
  Gui().submitCurrentScore(true, 0);  // sends the refresh, which the server holds back
  ASSERT_TRUE(StepUntil([&] { return keeping.receivedFor("102").size() == 2; }));
  // The user's own login (from the play scene's page) answers first.
  Gui().onClickMainMenuLogin();
  ASSERT_TRUE(StepUntil([&] { return keeping.receivedFor("102").size() == 3 && Balance() == 500000 &&
                                     !PendingTransfers::Any(); }));
  const std::size_t loads = GuiController::messagesShown().size();
  ASSERT_TRUE(Settle());
  engine.StepFrames(5);
  EXPECT_EQ(Balance(), 500000);
  EXPECT_EQ(SessionStore::LoginID(), 7003) << "the late refresh's session is not taken";
  EXPECT_EQ(GuiController::messagesShown().size(), loads);
  EXPECT_TRUE(keeping.receivedFor("103").empty());
}

// A submission that falls due while a transfer is on its way waits for the transfer's reply.
TEST_F(Transfer, ASubmissionDueWhileATransferIsOnItsWayGoesAfterItsReply) {
  testsupport::ScriptedReply late = Reply("0");
  late.delay_seconds = 0.6;
  Script("106", late);
  Script("103", nettest::Json(nettest::AckReply()));
  LoggedIn(50000);
  Send("friend2", "1000");
  shown.clear();
  GuiController::m_MessageCurrent = 0;  // another message has replaced the one in progress
  Gui().submitCurrentScore(true, 0);
  EXPECT_FALSE(StepUntil([&] { return !server.receivedFor("103").empty(); }, 0.2));
  EXPECT_TRUE(PendingTransfers::Any());
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() == 1; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Data(server.receivedFor("103")[0]).GetText("currentScore"), "48950");
}

TEST_F(Transfer, ALoginSettlesAnOwedTransferAndALateRefusalGivesNothingBack) {
  // The refusal is held for half a second so that the login can overtake it.
  testsupport::ScriptedReply late = Reply("2");
  late.delay_seconds = 0.5;
  Script("106", late);
  Script("102", nettest::Json(nettest::LoginReply()));
  LoggedIn(50000);
  Send("friend2", "1000");
  // A login (the balance is the server's again) before the refusal comes.
  Gui().onClickMainMenuLogin();
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("102").size() == 1; }));
  // Waiting for 150000, the balance the login brings, makes sure the login has been applied and
  // not just received by the server.
  ASSERT_TRUE(StepUntil([&] { return engine.activeScene().name() == "game" && Balance() == 150000; }));
  ASSERT_TRUE(Settle());
  // The login balance already reflects whatever the server did with the transfer. Adding the late
  // refund on top would wrongly give 151050.
  EXPECT_EQ(Balance(), 150000);
  EXPECT_FALSE(PendingTransfers::Any());
}

TEST_F(Transfer, TheChecksRefuseInOrderAndSendNothing) {
  struct Check {
    int balance;
    std::string to;
    std::string coins;
    std::string userType;
    int minScore;
    int levelNeed;
    std::string text;  // "" when nothing is shown (a reserved target)
  };
  const std::string e = "Đã có lỗi xảy ra.\n";
  // Each row is built to fail for the reason in its text. "Player1" matches the login "player1"
  // despite the capital, and 99999999999, too large for a 32-bit int, gets the same answer as the
  // word "mười".
  const std::vector<Check> checks = {
      {2000, "friend2", "1000", "user", 1000, 0, e + "Bạn phải có hơn 2000 điểm để có thể chuyển điểm."},
      {6000, "friend2", "3000", "user", 1000, 0, e + "Bạn phải giữ lại trong tài khoản ít nhất 3000 điểm."},
      {50000, "friend2", "1000", "demo", 1000, 0, e + "Tài khoản dùng thử không thể giao dịch được."},
      {50000, "Player1", "1000", "user", 1000, 0, e + "Bạn không thể chuyển điểm cho chính bạn."},
      {50000, "friend2", "999", "user", 1000, 0, e + "Số điểm tối thiểu chuyển đi là 1000 điểm."},
      {50000, "friend2", "mười", "user", 1000, 0, e + "Số điểm tối thiểu chuyển đi là 1000 điểm."},
      // With a server minimum of 0 or below, nothing but a positive amount moves.
      {50000, "friend2", "-5000", "user", -10000, 0, e + "Số điểm tối thiểu chuyển đi là -10000 điểm."},
      {50000, "friend2", "0", "user", 0, 0, e + "Số điểm tối thiểu chuyển đi là 0 điểm."},
      {50000, "friend2", "1000", "user", 1000, 5, e + "Bạn phải đạt tới Vip 5 mới có thể chuyển điểm được."},
      // The fee on top of the amount would take more than there is.
      {50000, "friend2", "48000", "user", 1000, 0, AccountReplies::kTransferNoScoreText},
      {50000, "friend2", "99999999999", "user", 1000, 0, e + "Số điểm tối thiểu chuyển đi là 1000 điểm."},
      {50000, Constant::dsuser[0], "1000", "user", 1000, 0, ""},
  };
  Constant::m_TransferKeepRemaing = -100;
  for (const Check& c : checks) {
    SCOPED_TRACE(c.to + " " + c.coins);
    // Runs before the row's own values are set, because it would overwrite the user type, minimum
    // and level.
    LoggedIn(c.balance);
    Constant::m_UserType = c.userType;
    Constant::m_TransferMinScore = c.minScore;
    Constant::m_TransferLevelNeed = c.levelNeed;
    // Sending 48000 leaves 2000, under the usual floor of 3000. With the floor at 0, the reason
    // left is the charge: 48000 + 2400 = 50400, more than the 50000 there is.
    if (c.text == AccountReplies::kTransferNoScoreText) Constant::m_TransferKeepRemaing = 0;
    shown.clear();
    Send(c.to, c.coins);
    EXPECT_EQ(Balance(), c.balance);
    if (c.text.empty()) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].text, c.text);
      EXPECT_EQ(shown[0].type, 0);
      EXPECT_FALSE(shown[0].loading);
    }
  }
  // Gives a request that was queued by mistake time to go out before the server is checked for
  // none.
  engine.StepFrames(10);
  EXPECT_TRUE(server.receivedFor("106").empty());
  EXPECT_FALSE(PendingTransfers::Any());
}

TEST_F(Transfer, AFeeOfANineteenPointTransferIsZero) {
  Script("106", Reply("0"));
  LoggedIn(50000);
  // The usual minimum of 1000 would refuse 19 points before the fee came into play.
  Constant::m_TransferMinScore = 1;
  Send("friend2", "19");
  // The fee is rounded down: 19 / 20 is 0, so just the 19 points leave.
  EXPECT_EQ(Balance(), 49981);
  EXPECT_EQ(PendingTransfers::Charge(1000000000), 1050000000);
  // The largest 32-bit amount plus its fee is 2254857829, which no longer fits in 32 bits, so
  // Charge has to work in a wider type.
  EXPECT_EQ(PendingTransfers::Charge(2147483647), 2147483647LL + 107374182LL);
}

TEST_F(Transfer, AGuestGetsTheNotSupportedTextInsteadOfThePage) {
  LoggedIn(50000);
  Constant::m_UserType = "demo";
  Gui().onClickShopTranserOpen();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text,
            "Phiên bản này chưa hỗ trợ tính năng mua điểm trong game. \nChúng tôi sẽ hoàn thiện tính năng này trong "
            "thời gian tới!");
  // A closed panel is inactive, so the lookup has to include inactive objects to find it.
  EXPECT_FALSE(engine.activeScene().FindIncludingInactive("PanelTransfer")->activeSelf());
  Constant::m_UserType = "user";
  Gui().onClickShopTranserOpen();
  EXPECT_TRUE(engine.activeScene().FindIncludingInactive("PanelTransfer")->activeSelf());
}

// Adds nothing to Transfer; it reuses the login and reply helpers and groups the password tests
// under their own name.
class ChangePass : public Transfer {};

TEST_F(ChangePass, ANewPasswordOfFourCharactersIsSentWithTheCurrentOne) {
  Script("105", Reply("0"));
  LoggedIn(50000);
  const std::string check =
      "Xin vui lòng kiểm tra lại các thông tin:\n- Mật khẩu phải nhiều hơn 3 ký tự.\n- Xác nhận mật khẩu giống "
      "với mật khẩu mới.";
  struct Input {
    std::string current, fresh, confirm, refusal;
  };
  // One row per rule: "abc" is one character short, "abce" differs from "abcd", and the last
  // leaves the current password empty.
  const std::vector<Input> refused = {
      {"old1", "abc", "abc", check}, {"old1", "abcd", "abce", check}, {"", "abcd", "abcd", "Chưa nhập mật khẩu."}};
  for (const Input& in : refused) {
    // Cleared before the page opens, unlike in Send, so the count of one below also requires that
    // opening the page shows nothing.
    shown.clear();
    Gui().onClickChangePassOpen();
    inputs = {{"inputOldPass", in.current}, {"inputNewPass", in.fresh}, {"inputConfirmPass", in.confirm}};
    Gui().onClickChangePass();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, in.refusal);
  }
  Gui().onClickChangePassOpen();
  // Four characters is the shortest length accepted. The accented letter also checks that text
  // outside ASCII reaches the server unchanged.
  inputs = {{"inputOldPass", "old1"}, {"inputNewPass", "mới1"}, {"inputConfirmPass", "mới1"}};
  Gui().onClickChangePass();
  EXPECT_EQ(shown.back().text, "Waiting...");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(shown.back().text, AccountReplies::kChangePassDoneText);
  const auto sent = server.receivedFor("105");
  // Exactly one request also proves that the three refused attempts sent nothing.
  ASSERT_EQ(sent.size(), 1u);
  const engine::Json data = Data(sent[0]);
  EXPECT_EQ(Envelope(sent[0]).GetJsonText("method"), "\"m4\"");
  // The key is spelled "NewwPass" in the request, and the test holds the client to that spelling.
  EXPECT_EQ(data.Keys(), (std::vector<std::string>{"UserName", "Pass", "NewwPass"}));
  EXPECT_EQ(data.GetText("UserName"), "player1");
  EXPECT_EQ(data.GetText("Pass"), "old1");
  EXPECT_EQ(data.GetText("NewwPass"), "mới1");
  // The fields do not keep the passwords once they are sent.
  for (const char* field : {"inputOldPass", "inputNewPass", "inputConfirmPass"}) {
    engine::GameObject* object = engine.activeScene().FindIncludingInactive(field);
    ASSERT_NE(object, nullptr) << field;
    EXPECT_EQ(object->GetComponent<engine::InputField>()->text(), "") << field;
  }
}

TEST_F(ChangePass, EveryReplyCodeShowsItsTextAndNothingStaysInProgress) {
  struct Case {
    testsupport::ScriptedReply reply;
    int type;
    std::string text;
  };
  testsupport::ScriptedReply dropped;
  dropped.drop = true;
  // Replies carry no Score, which a password change does not need. Code 2000 falls under the
  // general server error with type 0 here, whereas a transfer gives it a text and type of its own.
  const std::vector<Case> cases = {
      {Reply("0", false), 0, AccountReplies::kChangePassDoneText},
      {Reply("1", false), 0, AccountReplies::kChangePassFailedText},
      {Reply("1000", false), 0, ServerReply::kNewVersionText},
      {Reply("2000", false), 0, ServerReply::ServerErrorText()},
      {Reply("3000", false), 6, "bảo trì"},
      {Reply("9", false), 0, ServerReply::ServerErrorText()},
      {nettest::Body("not json"), 0, ServerReply::ServerErrorText()},
      {dropped, 0, ServerReply::kNetworkErrorText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.body);
    Script("105", c.reply);
    LoggedIn(50000);
    Gui().onClickChangePassOpen();
    shown.clear();
    inputs = {{"inputOldPass", "old1"}, {"inputNewPass", "new1"}, {"inputConfirmPass", "new1"}};
    Gui().onClickChangePass();
    ASSERT_TRUE(Settle());
    // At least two messages are expected, the waiting one and then the result, so the checks below
    // can't pass on the waiting message alone.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back().type, c.type);
    EXPECT_EQ(shown.back().text, c.text);
    EXPECT_FALSE(shown.back().loading);
    EXPECT_EQ(Balance(), 50000);
  }
}

TEST_F(ChangePass, NoPasswordOrSessionIdReachesTheLog) {
  Script("105", Reply("0"));
  Script("106", Reply("2"));
  // Both log switches are turned on before the capture starts, because with logging off the
  // secrets would be absent for a trivial reason.
  Constant::isEnableLog = true;
  engine::Log::SetDiagnosticsEnabled(true);
  engine::LogCapture log;
  LoggedIn(50000);
  Gui().onClickChangePassOpen();
  inputs = {{"inputOldPass", "oldSecret1"}, {"inputNewPass", "newSecret1"}, {"inputConfirmPass", "newSecret1"}};
  Gui().onClickChangePass();
  Send("friend2", "1000");
  ASSERT_TRUE(Settle());
  // Proves that both actions did write to the captured log, without which the search for secrets
  // would pass on an empty one.
  EXPECT_TRUE(log.contains("onClickChangePass")) << log.text();
  EXPECT_TRUE(log.contains("onClickTransferCoin")) << log.text();
  // 987654 is the session id set by LoggedIn and sent in the transfer body, so logging that body
  // in full would be caught here.
  for (const char* secret : {"oldSecret1", "newSecret1", "987654"}) {
    EXPECT_FALSE(log.contains(secret)) << secret << " in\n" << log.text();
  }
}

}  // namespace
