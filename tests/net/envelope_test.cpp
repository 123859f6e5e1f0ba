// The request envelope, the configuration text, the transports and the cookies of both clients.

#include <gtest/gtest.h>

#include <string>

#include "net/request_envelope.h"
#include "tests/net/net_fixture.h"

namespace {

using nettest::NetFixture;

// Checks the exact text that reaches a scripted test server and the state its replies leave
// behind. A test fills the input fields, calls a click handler of the menu or the play scene,
// waits until the server has counted the request, and calls Settle before it reads what the reply
// changes. That order matters for the cookies, because SessionStore outlives a scene change and
// holds one cookie for each scene. The head below is the run of fields between the method code and
// the data, so whole envelopes can be compared as text.
const std::string kEnvelopeHead = std::string("\"Version\":170,\"DeviceID\":\"") + nettest::kDeviceID +
                                  "\",\"Platform\":\"Android\",\"FromStore\":\"Google\",\"data\":";

class Envelope : public NetFixture {};

TEST_F(Envelope, ALoginIsOneFormFieldHoldingTheEnvelopeByteForByte) {
  LoadGame();
  // Capitals are sent in lower case; the quote and the backslash are escaped once.
  inputs["inputUserLogin"] = "Pl\"ay\\ER1";
  // The ampersand, equals sign, percent sign and blank have a meaning in a form body, so the
  // password would arrive cut or altered if the encoding missed one of them.
  inputs["inputPassLogin"] = "p w&=%";
  Gui().onClickMainMenuLogin();
  ASSERT_TRUE(ReceivedAtLeast(1));

  const testsupport::ReceivedRequest request = server.received().at(0);
  // The typed name Pl"ay\ER1 is lowered to pl"ay\er1 and then escaped to pl\"ay\\er1 in the JSON.
  // The further backslashes in this literal are C++ escaping.
  const std::string expected = "{\"method\":\"m1\"," + kEnvelopeHead +
                               "{\"UserName\":\"pl\\\"ay\\\\er1\",\"Pass\":\"p w&=%\",\"UserType\":\"user\","
                               "\"TypeLogin\":\"game\"}}";
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/user_request.asp");
  EXPECT_EQ(request.query, "RequestID=102");
  // This compares the raw body; the next two checks look at the same body after the server has
  // decoded it, where an unencoded ampersand would show up as a second field.
  EXPECT_EQ(request.body, "jsonString=" + engine::Http::UrlEncode(expected));
  ASSERT_EQ(request.form.size(), 1u);
  EXPECT_EQ(request.form.at("jsonString"), expected);
  EXPECT_EQ(request.header("Cookie"), "") << "a login carries no cookie";
  // The first notice is read, not the last, because a notice for the reply may have been added by
  // now.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.at(0).text, "Waiting...");
  EXPECT_TRUE(shown.at(0).loading);
}

TEST_F(Envelope, MethodCodesAreInsertedAsTheirJsonText) {
  struct Case {
    const char* config_value;  // JSON text of "M1" in the configuration; nullptr: missing
    const char* method;        // what follows "method": in the envelope
  };
  // Constant::M1 holds the code with its quotes, so Build inserts it without quoting it again. A
  // bare 7 in the configuration is therefore stored as "7" in quotes.
  const Case cases[] = {
      {"\"login\"", "\"login\""},
      {"7", "\"7\""},
      {"true", "\"true\""},
      {"\"a\\\"b\\u00e9\"", "\"a\\\"bé\""},  // the same JSON string, written compactly
      {"\"đăng nhập\"", "\"đăng nhập\""},
      {nullptr, "\"\""},  // a missing code still gives JSON
  };
  engine::Json data;
  data.Set("UserName", "x");
  for (const Case& c : cases) {
    std::string config = "{\"domain\":\"http://h\",\"STORE_LOGIN_ID\":\"k\"";
    if (c.config_value) config += std::string(",\"M1\":") + c.config_value;
    config += "}";
    // Apply has to run before Build, which is handed the M1 that Apply stored. The last case
    // follows one with a real code and expects an empty one, so a missing key also clears the old
    // value.
    ASSERT_TRUE(ServerConfig::Apply(config)) << config;
    const std::string envelope = RequestEnvelope::Build(Constant::M1, data);
    EXPECT_EQ(envelope, std::string("{\"method\":") + c.method + "," + kEnvelopeHead + "{\"UserName\":\"x\"}}")
        << config;
    EXPECT_TRUE(engine::Json::Parse(envelope)) << envelope;
  }
  EXPECT_EQ(Constant::domain, "http://h");
  EXPECT_EQ(Constant::STORE_LOGIN_ID, "k");
}

TEST_F(Envelope, AConfigurationThatIsNotAnObjectChangesNothing) {
  ASSERT_TRUE(ServerConfig::Apply(nettest::ConfigText("http://first")));
  engine::LogCapture log;
  // The array and the string are valid JSON of the wrong kind, while the object breaks off after
  // its colon. The first address and codes must survive them all.
  for (const char* text : {"", "[1,2]", "{\"domain\":", "\"text\""}) {
    EXPECT_FALSE(ServerConfig::Apply(text)) << text;
    EXPECT_EQ(Constant::domain, "http://first");
    EXPECT_EQ(Constant::M3, "\"m3\"");
  }
  EXPECT_TRUE(log.contains("not a JSON object"));
}

TEST_F(Envelope, TheConfigurationCheckNamesWhatIsMissing) {
  EXPECT_EQ(ServerConfig::Check(nettest::ConfigText("http://h")), std::nullopt);
  // Check returns the reason as text, or nullopt when the configuration is usable. A domain that
  // is present but a number is reported like a missing one.
  EXPECT_EQ(ServerConfig::Check("{"), "is not JSON text");
  EXPECT_EQ(ServerConfig::Check("[]"), "is not a JSON object");
  EXPECT_EQ(ServerConfig::Check("{\"domain\":5}"), "has no text \"domain\"");
  std::optional<engine::Json> without_m3 = engine::Json::Parse(nettest::ConfigText("http://h"));
  // Starting from a complete configuration leaves M3 as the one fault that Check can name.
  without_m3->Remove("M3");
  EXPECT_EQ(ServerConfig::Check(without_m3->Dump()), "has no method code \"M3\"");
}

TEST_F(Envelope, TheShippedConfigurationIsUsable) {
  std::optional<std::string> text = engine.resources().LoadText(ServerConfig::kResourcePath);
  ASSERT_TRUE(text);
  EXPECT_EQ(ServerConfig::Check(*text), std::nullopt);
}

// Each client sends only its own cookie, from the last login reply that it received itself.
TEST_F(Envelope, CookiesAreKeptAndSentBackPerScene) {
  // Replies are scripted by request id: 102 is a login, 101 a new account, 103 a score submission.
  Script("102", nettest::Json(nettest::LoginReply(2), {{"Set-Cookie", "ASPMENU=m1; path=/"}}));
  Script("101", nettest::Json(nettest::LoginReply(1)));
  LoadMenu();
  inputs = {{"inputUserLogin", "player1"}, {"inputPassLogin", "pw"}, {"inputUser", "newbie1"},
            {"inputPass", "pw12"}, {"inputTel", "0909123456"}};
  // A refused login (code 2, no transport error) still stores the cookie.
  Menu().onClickMainMenuLogin();
  ASSERT_TRUE(ReceivedAtLeast(1));
  // ReceivedAtLeast tells only that the request has arrived. The cookie is stored when the reply
  // is handled, so it can't be read before Settle.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SessionStore::MenuCookie(), "ASPMENU=m1; path=/");
  Menu().onClickMainMenuNewAccountOK();
  ASSERT_TRUE(ReceivedAtLeast(2));
  EXPECT_EQ(server.received().at(1).header("Cookie"), "ASPMENU=m1; path=/");

  // The play scene has never logged in: its requests carry no cookie, not the menu's.
  ASSERT_TRUE(Settle());
  LoadGame();
  PlayerController::setPlayerScore(100);
  Gui().submitCurrentScore(true, 0);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() == 1; }));
  EXPECT_EQ(server.receivedFor("103").at(0).header("Cookie"), "");

  // A login in the play scene feeds the play scene's cookie only.
  Script("102", nettest::Json(nettest::LoginReply(2), {{"Set-Cookie", "ASPGAME=g1"}}));
  Gui().onClickMainMenuLogin();
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("102").size() == 2; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SessionStore::GameCookie(), "ASPGAME=g1");
  EXPECT_EQ(SessionStore::MenuCookie(), "ASPMENU=m1; path=/");
  Gui().submitCurrentScore(true, 0);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() == 2; }));
  EXPECT_EQ(server.receivedFor("103").at(1).header("Cookie"), "ASPGAME=g1");

  // Debug mode: the play scene sends no cookie at all; the menu still sends its own.
  Constant::isDebugMode = true;
  Gui().submitCurrentScore(true, 0);
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("103").size() == 3; }));
  EXPECT_EQ(server.receivedFor("103").at(2).header("Cookie"), "");
  ASSERT_TRUE(Settle());
  LoadMenu();
  Menu().onClickMainMenuNewAccountOK();
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("101").size() == 2; }));
  // Index 1 is the second new account of this test; the first was sent before the play scene was
  // loaded.
  EXPECT_EQ(server.receivedFor("101").at(1).header("Cookie"), "ASPMENU=m1; path=/");
}

TEST_F(Envelope, ALoginReplyStoresItsCookieOnlyWithoutFailure) {
  struct Case {
    const char* what;
    testsupport::ScriptedReply reply;
    const char* cookie_after;
  };
  testsupport::ScriptedReply dropped;
  dropped.drop = true;
  // The body is the same refusal as in the first case below, so the status 500 alone decides that
  // ERR=5 is not kept.
  testsupport::ScriptedReply server_error = nettest::Json(nettest::LoginReply(1), {{"Set-Cookie", "ERR=5"}});
  server_error.status = 500;
  // The cases share one stored cookie and depend on their order: the first stores A=1, the next
  // three must leave it alone, and the last replaces it with both of its cookies joined by "; ".
  const Case cases[] = {
      {"refused, with a cookie", nettest::Json(nettest::LoginReply(1), {{"Set-Cookie", "A=1"}}), "A=1"},
      {"no Set-Cookie header", nettest::Json(nettest::LoginReply(1)), "A=1"},
      {"dropped connection", dropped, "A=1"},
      {"HTTP 500", server_error, "A=1"},
      {"two Set-Cookie headers", nettest::Json(nettest::LoginReply(2), {{"Set-Cookie", "B=2"}, {"Set-Cookie", "C=3"}}),
       "B=2; C=3"},
  };
  LoadMenu();
  inputs = {{"inputUserLogin", "player1"}, {"inputPassLogin", "pw"}};
  std::size_t sent = 0;
  for (const Case& c : cases) {
    Script("102", c.reply);
    Menu().onClickMainMenuLogin();
    ++sent;
    ASSERT_TRUE(StepUntil([&] { return server.receivedFor("102").size() == sent; })) << c.what;
    ASSERT_TRUE(Settle()) << c.what;
    EXPECT_EQ(SessionStore::MenuCookie(), c.cookie_after) << c.what;
  }
  EXPECT_EQ(SessionStore::GameCookie(), "");
}

TEST_F(Envelope, AStoredCookieCannotAddHeaders) {
  // Carriage return and line feed are taken out and the rest is kept, so the value stays on one
  // header line. With them left in, X-Evil would start a header of its own.
  EXPECT_EQ(SessionStore::CookieHeader("A=1\r\nX-Evil: 1"), "A=1X-Evil: 1");
  EXPECT_EQ(SessionStore::CookieHeader("\r\n"), std::nullopt);
  EXPECT_EQ(SessionStore::CookieHeader(""), std::nullopt);
}

TEST_F(Envelope, AReplyIsMatchedToItsKindByTheIdInItsAddressAlone) {
  LoadGame();
  testsupport::ScriptedReply dropped;
  dropped.drop = true;
  server.ReplyToPath("/other", dropped);
  // Both requests below use the path /other and both are dropped, so the query is all that tells
  // them apart.
  Script("104", dropped);
  DataService* client = DataService::getScript(engine);
  ASSERT_NE(client, nullptr);
  // A failure at an address without a known id is dropped; one with "RequestID=104" is a probe.
  client->GET(server.url() + "/other?x=1");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(GameUpdate::m_NetworkConnection);
  EXPECT_TRUE(shown.empty());
  client->GET(server.url() + "/other?RequestID=104");
  ASSERT_TRUE(Settle());
  // The failed probe clears the flag that the first failure left set.
  EXPECT_FALSE(GameUpdate::m_NetworkConnection);
}

}  // namespace
