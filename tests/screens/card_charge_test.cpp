// The scratch-card top-up (request 110) through the card shop's buy tab, against the second card
// service and the payment gateway, each a loopback server of its own: the signed query, the form,
// every reply and malformed reply, the credit table, the spins, the tracking report (111), and no
// PIN, serial or merchant value in the log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/crypto.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "net/account_replies.h"
#include "net/card_charge.h"
#include "net/server_reply.h"
#include "tests/screens/menu_fixture.h"
#include "tests/support/card_service_stand_in.h"
#include "tests/support/payment_gateway_stand_in.h"

namespace {

constexpr const char* kKey = "AB12CD34";
constexpr const char* kProduct = "RJ84";

class CardCharge : public menutest::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // The reports sent after a charge need an answer too, so both are scripted with an empty
    // object before the game is loaded.
    Script("111", nettest::Body("{}"));
    Script("113", nettest::Body("{}"));
    LoadGame();
    Constant::m_UserName = "player1";
    Constant::m_UserType = "user";
    Constant::trivexURL = service.url();
    Constant::trivex_key = kKey;
    Constant::trivex_product_id = kProduct;
    Constant::merchant_id = "mid-7";
    Constant::merchant_account = "macc-7";
    Constant::merchant_password = "mpass-secret-7";
    Constant::func = "charge";
    Constant::version = "2.0";
    ::CardCharge::gatewayURL = gateway.url();
    ::CardCharge::contactEmail = "help@example.test";
    ::CardCharge::contactMobile = "0909000111";
    // The starting balance for the sums below: a card of 50000 is worth 5000 points, so a
    // successful charge ends at 15000. The player's score and the user's score are kept in two
    // places and are set together.
    PlayerController::setPlayerScore(10000);
    Constant::SetScoreUser(10000);
  }

  // Opens the shop, brings the buy tab to the front, picks a value and a carrier, types the card.
  void EnterCard(const char* carrierHandler, const std::string& pin, const std::string& serial) {
    // A failed ASSERT in a helper returns from the helper alone and the test body goes on, so a
    // wrong page shows up as several failures. A null carrierHandler skips the carrier click and
    // leaves the choice as it was.
    Gui().onClickShopCardOpen();
    ASSERT_TRUE(Click("btnTabBuy"));
    ASSERT_TRUE(Click("onClickShopCardItem50k"));
    ASSERT_TRUE(Active("PanelShopCode"));
    if (carrierHandler) {
      ASSERT_TRUE(Click(carrierHandler));
    }
    ASSERT_TRUE(Type("InputMaThe", pin));
    ASSERT_TRUE(Type("InputSerie", serial));
  }
  // The card entry page's OK, then every reply handled.
  void Charge() {
    // Emptying the list first makes shown.back() belong to this charge and not to an earlier one.
    shown.clear();
    ASSERT_TRUE(Click("btnShopCodeOK"));
    ASSERT_TRUE(Settle());
  }
  int Balance() const { return PlayerController::getPlayerScore(); }
  // Data of the report at position i, counted over the whole test. A report that was not sent
  // gives Null, so the caller's comparison fails instead of reading past the end.
  engine::Json Tracking(std::size_t i = 0) {
    const auto sent = server.receivedFor("111");
    return sent.size() > i ? Data(sent[i]) : engine::Json::Null();
  }

  testsupport::CardServiceStandIn service{kProduct, kKey};
  testsupport::PaymentGatewayStandIn gateway{"mid-7", "macc-7", "mpass-secret-7"};
};

TEST_F(CardCharge, TheCardServiceGetsASignedQueryAndItsCardIsCreditedByTheTable) {
  // A PIN with the characters that a query must encode; the sign is over the PIN as typed.
  const std::string pin = "12 34&5=6";
  service.AddCard(pin, "SER12345", "VTT", "50000");
  // With this switch on, a successful charge also gives a spin: the count goes from 2 to 3 below
  // and report 113 goes out once.
  Constant::isBonusExtraSpin = true;
  PlayerController::setPlayerSpin(2, false);
  EnterCard("onClickShopCardViettel", pin, "SER12345");
  Charge();
  EXPECT_EQ(service.charged(), 1);
  EXPECT_EQ(Balance(), 15000);
  EXPECT_EQ(PlayerController::getPlayerSpin(), 3);
  EXPECT_EQ(Constant::m_PosBuyScore, 5000);
  EXPECT_EQ(Constant::m_PosBuyID, Constant::m_SubmitRuning);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().type, 0);
  EXPECT_EQ(shown.back().text, AccountReplies::ChargeDoneText("50000", 5000));
  const auto got = service.received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].request_id, "110");
  EXPECT_EQ(got[0].queryField("provider"), "VTT");
  // queryField gives back the decoded value, so equality with the typed PIN shows that the space,
  // the ampersand and the equals sign survived the trip.
  EXPECT_EQ(got[0].queryField("pin"), pin);
  // The hash runs over product, raw PIN and key in that order. Hashing the encoded PIN, or joining
  // the parts in another order, gives a different sign.
  EXPECT_EQ(got[0].queryField("sign"), engine::Crypto::Md5Hex(std::string(kProduct) + pin + kKey));
  // The request to the card service carries no cookie.
  EXPECT_EQ(got[0].header("Cookie"), "");
  EXPECT_EQ(got[0].query.find(' '), std::string::npos);
  // The report to the game server; the spin report goes with the spins.
  const engine::Json track = Tracking();
  // On the card service path the report leaves CardType empty; the gateway test below expects the
  // carrier there.
  EXPECT_EQ(track.GetText("CardType"), "");
  // GetJsonText returns the value as written in the JSON. The missing inner quotes show that the
  // amount is sent as a number, while ErrorCode is read as text.
  EXPECT_EQ(track.GetJsonText("CardAmount"), "50000");
  EXPECT_EQ(track.GetText("ErrorCode"), "0");
  EXPECT_EQ(track.GetJsonText("gotScore"), "5000");
  // Thirteen fields parted by bars, in the same layout as a gateway reply. The fourth and fifth,
  // where such a reply has the card's numbers, hold fixed digits here and not the typed PIN or
  // serial; the eleventh is the amount.
  EXPECT_EQ(track.GetText("LogInfo"),
            "00|12345|help@example.test|111111111111|222222222222222|VMS|player1|player1|help@example.test|"
            "0909000111|50000|10000|33333333");
  EXPECT_EQ(server.receivedFor("113").size(), 1u);
  // The fields are emptied: the card's numbers do not stay on screen.
  EXPECT_EQ(FieldText("InputMaThe"), "");
  EXPECT_EQ(FieldText("InputSerie"), "");
}

TEST_F(CardCharge, EveryCardServiceReplyChangesOnlyTheMessage) {
  struct Case {
    testsupport::ScriptedReply reply;
    int balance;
    std::string text;
    std::string trackedCode;  // "" when no report goes out
  };
  // An empty argument leaves its member out altogether, which is how the rows without a status or
  // without an amount are made.
  auto json = [](const std::string& status, const std::string& amount) {
    engine::Json r;
    if (!status.empty()) r.Set("status", status);
    if (!amount.empty()) r.Set("amount", amount);
    return nettest::Json(r);
  };
  const std::string failed = AccountReplies::kChargeFailedText;
  testsupport::ScriptedReply dropped;
  dropped.drop = true;
  // Credit is a tenth of the amount, for amounts in the table: 10000 adds 1000 and 500000 adds
  // 50000 to the starting 10000. The match is exact, so "50.000" is as unknown as "15000" and both
  // turn into 9998. Status "0" is shown and reported as 9999, while other failure codes keep their
  // own number. The last three replies cannot be read or do not arrive, so the message is a
  // general one without a code.
  const std::vector<Case> cases = {
      {json("1", "10000"), 11000, AccountReplies::ChargeDoneText("10000", 1000), "0"},
      {json("1", "500000"), 60000, AccountReplies::ChargeDoneText("500000", 50000), "0"},
      // A success whose amount is not in the table: nothing credited, reported as a failure.
      {json("1", "15000"), 10000, failed + "9998\n" + ::CardCharge::kUnknownAmountText, "9998"},
      {json("1", "50.000"), 10000, failed + "9998\n" + ::CardCharge::kUnknownAmountText, "9998"},
      {json("0", ""), 10000, failed + "9999\nGiao dịch không thành công.", "9999"},
      {json("-7", ""), 10000, failed + "-7\nMã pin của thẻ không hợp lệ.", "-7"},
      {json("99", ""), 10000, failed + "99\nHệ thống đang bị lỗi.", "99"},
      {json("42", ""), 10000, failed + "42\n" + ::CardCharge::kUnknownStatusText, "42"},
      {json("", "50000"), 10000, failed + "\n" + ::CardCharge::kUnknownStatusText, ""},
      {nettest::Body("{\"status\":"), 10000, ServerReply::ServerErrorText(), ""},
      {nettest::Body("1|2|3"), 10000, ServerReply::ServerErrorText(), ""},
      {dropped, 10000, ServerReply::kNetworkErrorText, ""},
  };
  // The game server keeps its requests for the whole test, so the expected number of reports is a
  // running total over the rows.
  std::size_t reports = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.body);
    // A service that gives this reply whatever is asked.
    testsupport::LoopbackServer scripted;
    scripted.ReplyTo("110", c.reply);
    // The address ends in a question mark because the client appends its query straight to it.
    Constant::trivexURL = scripted.url() + "/c?";
    // The balance goes back to 10000 for each row, so the expected values do not depend on the
    // rows before.
    PlayerController::setPlayerScore(10000);
    EnterCard("onClickShopCardMobi", "PIN123456", "SER123456");
    Charge();
    EXPECT_EQ(Balance(), c.balance);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().type, 0);
    EXPECT_EQ(shown.back().text, c.text);
    // The waiting message has been replaced, so the player is not left with a spinner after a
    // failed reply.
    EXPECT_NE(GuiController::m_MessageCurrent, GuiController::m_MessageTransferCoin);
    // The test parses the reply itself to decide whether a report is due: the reply must arrive,
    // parse and be a JSON object. A row with a readable object but no status is still reported.
    const std::string status = engine::Json::Parse(c.reply.body).value_or(engine::Json::Null()).GetText("status");
    const bool reported = !c.reply.drop && engine::Json::Parse(c.reply.body).has_value() &&
                          engine::Json::Parse(c.reply.body)->isObject();
    if (reported) {
      ASSERT_EQ(server.receivedFor("111").size(), ++reports);
      // An empty trackedCode stands for the reply's own status here. In the row without a status
      // both are empty, so the report must carry an empty ErrorCode.
      EXPECT_EQ(Tracking(reports - 1).GetText("ErrorCode"), c.trackedCode.empty() ? status : c.trackedCode);
    } else {
      EXPECT_EQ(server.receivedFor("111").size(), reports);
    }
  }
}

TEST_F(CardCharge, TheGatewayGetsTheFormAndItsRepliesAreReadOnlyWithThirteenFields) {
  // Turning this switch off sends the charge to the payment gateway instead of the card service.
  Constant::isZKServer = false;
  gateway.AddCard("PIN900001", "SER900001", "VIETTEL", "100000");
  EnterCard("onClickShopCardViettel", "PIN900001", "SER900001");
  Charge();
  EXPECT_EQ(gateway.charged(), 1);
  EXPECT_EQ(Balance(), 20000);
  EXPECT_EQ(shown.back().text, AccountReplies::ChargeDoneText("100000", 10000));
  const auto got = gateway.received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].request_id, "110");
  EXPECT_EQ(got[0].header("Cookie"), "");
  std::vector<std::string> names;
  // The form body has the same syntax as a query, so it is read through queryFields to get the
  // names in the order sent. Comparing the whole list catches a missing, extra or moved field.
  testsupport::ReceivedRequest as_query;
  as_query.query = got[0].body;
  for (const auto& [name, value] : as_query.queryFields()) {
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"func", "version", "merchant_id", "merchant_account", "pin_card",
                                             "card_serial", "type_card", "merchant_password", "client_fullname",
                                             "client_email", "client_mobile", "ref_code"}));
  EXPECT_EQ(got[0].form.at("type_card"), "VIETTEL");
  EXPECT_EQ(got[0].form.at("ref_code"), "player1 50");
  // A gateway success is reported with the gateway's own two-digit code, "00", where the card
  // service path reports "0".
  EXPECT_EQ(Tracking().GetText("ErrorCode"), "00");
  EXPECT_EQ(Tracking().GetText("CardType"), "VIETTEL");

  // The same card again: used. The report carries the reply without the card's numbers.
  EnterCard("onClickShopCardViettel", "PIN900001", "SER900001");
  Charge();
  EXPECT_EQ(Balance(), 20000);
  EXPECT_EQ(shown.back().text, std::string(AccountReplies::kChargeFailedText) + "07\nThẻ đã được sử dụng");
  const std::string logInfo = Tracking(1).GetText("LogInfo");
  EXPECT_EQ(Tracking(1).GetText("ErrorCode"), "07");
  EXPECT_EQ(logInfo.find("PIN900001"), std::string::npos) << logInfo;
  EXPECT_EQ(logInfo.find("SER900001"), std::string::npos) << logInfo;
  // Twelve bars mean thirteen fields: the card's numbers were taken out of the reply without
  // shifting the fields after them.
  EXPECT_EQ(std::count(logInfo.begin(), logInfo.end(), '|'), 12);

  struct Case {
    std::string body;
    int balance;
    std::string text;
  };
  const std::string failed = AccountReplies::kChargeFailedText;
  // The first field is the code and the eleventh the amount, so the first row adds 2000 to 20000.
  // Code 20 takes its text from m_error; 05, 21 and xx show the bare code. A reply with twelve
  // fields is refused even though it begins with "00", because the field count is checked before
  // the code counts for anything.
  const std::vector<Case> cases = {
      {"00|1|e|p|s|VMS|u|u|e|t|20000|1|r", 22000, AccountReplies::ChargeDoneText("20000", 2000)},
      {"00|1|e|p|s|VMS|u|u|e|t|25000|1|r", 20000, failed + "9998\n" + ::CardCharge::kUnknownAmountText},
      {"05|1|e|p|s|VMS|u|u|e|t|0|1|r", 20000, failed + "05"},
      {"20|1|e|p|s|VMS|u|u|e|t|0|1|r", 20000, failed + "20\n" + DataService::m_error[20]},
      {"21|1|e|p|s|VMS|u|u|e|t|0|1|r", 20000, failed + "21"},
      {"xx|1|e|p|s|VMS|u|u|e|t|0|1|r", 20000, failed + "xx"},
      {"00|1|e|p|s|VMS|u|u|e|t|20000|1", 20000, ServerReply::ServerErrorText()},  // 12 fields
      {"", 20000, ServerReply::ServerErrorText()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    testsupport::LoopbackServer scripted;
    scripted.ReplyTo("110", nettest::Body(c.body));
    ::CardCharge::gatewayURL = scripted.url() + "/mobile_card.api.post.v2.php";
    PlayerController::setPlayerScore(20000);
    EnterCard("onClickShopCardMobi", "PIN123456", "SER123456");
    Charge();
    EXPECT_EQ(Balance(), c.balance);
    EXPECT_EQ(shown.back().text, c.text);
    EXPECT_EQ(shown.back().type, 0);
  }
}

TEST_F(CardCharge, NothingIsSentWithoutACarrierOrWithAShortCardOrFromAnotherTab) {
  // The chosen carrier is static and can hold a value from an earlier choice, so it is cleared by
  // hand; the null handler below then leaves it unset.
  GuiController::m_currentChoosingCarrier = GuiController::carrier_invalid;
  EnterCard(nullptr, "PIN123456", "SER123456");
  Charge();
  EXPECT_EQ(shown.back().text, "Bạn chưa chon loại thẻ cào!");
  // Four characters are too few for the PIN, and the next attempt shows the same for the serial.
  // The nine-character values used elsewhere pass.
  EnterCard("onClickShopCardMobi", "1234", "SER123456");
  Charge();
  EXPECT_EQ(shown.back().text, "Thông tin ban nhập không đúng định dạng. [A-Z,#,',\",\\]");
  EnterCard("onClickShopCardMobi", "PIN123456", "SER1");
  Charge();
  EXPECT_EQ(shown.back().text, "Thông tin ban nhập không đúng định dạng. [A-Z,#,',\",\\]");
  // The buy tab is not in front: OK does nothing at all.
  EnterCard("onClickShopCardMobi", "PIN123456", "SER123456");
  // With another tab in front, the handler is called directly, so the test covers the handler's
  // own check and not just the page being out of reach.
  ASSERT_TRUE(Click("btnTabTop"));
  shown.clear();
  Gui().onClickShopCodeOK();
  EXPECT_TRUE(shown.empty());
  engine.StepFrames(5);
  EXPECT_TRUE(service.received().empty());
  // The chosen carrier shows its focused picture.
  EXPECT_EQ(At("PanelShopCode/ImgShopCard/PanelInside/mobi")->GetComponent<engine::Image>()->overrideSprite,
            "IAP/mobi_focus");
  EXPECT_EQ(At("PanelShopCode/ImgShopCard/PanelInside/vina")->GetComponent<engine::Image>()->overrideSprite,
            "IAP/vina");
}

TEST_F(CardCharge, NoPinSerialOrMerchantValueReachesTheLog) {
  // Both logging switches must be on and the capture must exist before the first charge; otherwise
  // the absence of a value in the log would prove nothing.
  Constant::isEnableLog = true;
  engine::Log::SetDiagnosticsEnabled(true);
  engine::LogCapture log;
  service.AddCard("PIN777777", "SER777777", "VMS", "20000");
  EnterCard("onClickShopCardMobi", "PIN777777", "SER777777");
  Charge();
  Constant::isZKServer = false;
  gateway.AddCard("PIN888888", "SER888888", "VMS", "20000");
  for (int i = 0; i < 2; ++i) {  // a success, then a failure that carries the numbers back
    EnterCard("onClickShopCardMobi", "PIN888888", "SER888888");
    Charge();
  }
  // Two cards of 20000 add 2000 each to 10000. The third charge repeats a used card and adds
  // nothing.
  EXPECT_EQ(Balance(), 14000);
  // Shows that the charge really was logged, so the checks below do not pass on an empty log.
  EXPECT_TRUE(log.contains("onCardCharge")) << log.text();
  for (const char* secret : {"PIN777777", "SER777777", "PIN888888", "SER888888", "mpass-secret-7", "mid-7", "macc-7",
                             kKey}) {
    EXPECT_FALSE(log.contains(secret)) << secret << " in\n" << log.text();
  }
}

TEST(CardChargeSettings, OnlyHttpsOrThisMachinesHttpIsAnAddressForCards) {
  struct Case {
    const char* url;
    bool allowed;
  };
  for (const Case& c : {Case{"https://card.example/charge?", true}, Case{"http://127.0.0.1:8080/c?", true},
                        Case{"http://127.0.0.1/c?", true}, Case{"http://card.example/charge?", false},
                        Case{"http://127.0.0.10/c?", false}, Case{"http://127.0.0.1.evil.example/c?", false},
                        Case{"ftp://card.example/", false}, Case{"https://", false}, Case{"", false}}) {
    EXPECT_EQ(::CardCharge::IsAllowedAddress(c.url), c.allowed) << c.url;
  }
  engine::LogCapture log;
  // Parsing accepts these settings; the addresses are dropped later, when Init and LoadSettings
  // take them over. Each then leaves its address empty instead of keeping a plain http one.
  std::optional<engine::Settings> settings = engine::Settings::Parse(
      R"({"hotLine":"1","trivexURL":"http://card.example/charge?","trivexKey":"AB12CD34",)"
      R"("paymentGatewayURL":"http://pay.example/mobile_card.api.post.v2.php"})",
      nullptr);
  ASSERT_TRUE(settings);
  Constant::Init(960, 560, *settings);
  EXPECT_EQ(Constant::trivexURL, "");
  ::CardCharge::LoadSettings(*settings);
  EXPECT_EQ(::CardCharge::gatewayURL, "");
  // The log names the setting that was refused but not the address it held.
  EXPECT_TRUE(log.contains("trivexURL")) << log.text();
  EXPECT_FALSE(log.contains("card.example")) << log.text();
  // Init filled static values that outlive this test, and there is no fixture here to put them
  // back.
  Constant::ResetForTests();
}

}  // namespace
