// No secret reaches the log or a plain preference, whatever the diagnostic switch says.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/net/net_fixture.h"

namespace {

using nettest::NetFixture;

class NetSafety : public NetFixture {};

// A whole session with every diagnostic line on: menu login, play, submissions, reports, a failed
// probe, a new account and a guest login from the play scene.
TEST_F(NetSafety, ASessionLogHoldsNoSecret) {
  const std::vector<std::string> secrets = {
      "S3cretPw!",         "N3wPassW",           "cookie-secret-1", "cookie-secret-2",
      "987654",            "merchant-password-77", "merchant-id-77",  "merchant-account-77",
      nettest::kGuestPassword,
  };
  Constant::isEnableLog = true;
  engine::Log::SetDiagnosticsEnabled(true);
  engine::LogCapture log;

  Script("102", nettest::Json(nettest::LoginReply(), {{"Set-Cookie", "ASPSESSIONID=cookie-secret-1; path=/"}}));
  Script("101", nettest::Json(nettest::LoginReply(1), {{"Set-Cookie", "ASPSESSIONID=cookie-secret-2"}}));
  Script("103", nettest::Json(nettest::AckReply()));
  LoadMenu();
  inputs = {{"inputUserLogin", "Player1"}, {"inputPassLogin", "S3cretPw!"}, {"inputUser", "newbie1"},
            {"inputPass", "N3wPassW"}, {"inputTel", "0909123456"}};
  Menu().onClickMainMenuLogin();
  ASSERT_TRUE(StepUntil([&] { return engine.activeScene().name() == "game"; }));
  engine.Step();
  inputs.Apply();  // the same forms, typed again in the play scene

  Gui().submitCurrentScore(true, 0);
  Gui().onSubmitSpinCount(3);
  Gui().onTrackingLevelUp(800, 2);
  Gui().onTrackingCardCharge("VMS", 10000, "00", "log", 1000);
  Gui().onClickMainMenuNewAccountOK();
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("101").size() == 1; }));
  ASSERT_TRUE(Settle());
  Gui().onClickMainMenuLogin();
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("102").size() == 2; }));
  ASSERT_TRUE(StepUntil([&] { return Constant::m_UserName == "player1" && engine.http().inFlight() == 0; }));
  engine.Step();
  Gui().onClickMainMenuGuest();
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("102").size() == 3; }));
  ASSERT_TRUE(Settle());
  testsupport::ScriptedReply dropped;
  dropped.drop = true;
  Script("104", dropped);
  Gui().CheckNetwork(true);
  ASSERT_TRUE(Settle());
  ASSERT_FALSE(GameUpdate::m_NetworkConnection);

  // The session did log its requests and replies ...
  EXPECT_TRUE(log.contains("onReceivedResponse - requestID: 102")) << log.text();
  EXPECT_TRUE(log.contains("onReceivedResponse - requestID: 103")) << log.text();
  EXPECT_TRUE(log.contains("onClickMainMenuLogin")) << log.text();
  EXPECT_TRUE(log.contains("onClickMainMenuNewAccountOK")) << log.text();
  EXPECT_TRUE(log.contains("onClickMainMenuGuest")) << log.text();
  EXPECT_TRUE(log.contains("responseHeaders")) << log.text();
  // ... and what was sent really held the secrets.
  EXPECT_NE(server.receivedFor("102").at(0).form.at("jsonString").find("S3cretPw!"), std::string::npos);
  // None of them reached the log.
  for (const std::string& secret : secrets) {
    EXPECT_FALSE(log.contains(secret)) << secret << " in:\n" << log.text();
  }

  // Nor a preference in plain text: keys and values of the store.
  for (const std::string& key : prefs.Keys()) {
    const std::string value = prefs.GetString(key) + std::to_string(prefs.GetInt(key));
    for (const std::string& secret : secrets) {
      EXPECT_EQ(key.find(secret), std::string::npos) << key;
      EXPECT_EQ(value.find(secret), std::string::npos) << key << " = " << value;
    }
    EXPECT_NE(key, "Cookie");
    EXPECT_NE(key, "STORE_LOGIN_ID");
    EXPECT_NE(key.rfind("SessionID", 0), 0u) << key;
  }
  EXPECT_EQ(SessionStore::LoginID(), 987654);
  EXPECT_EQ(SessionStore::MenuCookie(), "ASPSESSIONID=cookie-secret-1; path=/");
}

TEST_F(NetSafety, NothingIsLoggedWhileTheSwitchIsOff) {
  engine::Log::SetDiagnosticsEnabled(true);
  engine::LogCapture log;
  Script("102", nettest::Json(nettest::LoginReply(2)));
  LoadMenu();
  inputs = {{"inputUserLogin", "player1"}, {"inputPassLogin", "S3cretPw!"}};
  Menu().onClickMainMenuLogin();
  ASSERT_TRUE(StepUntil([&] { return !shown.empty(); }));
  EXPECT_FALSE(log.contains("onReceivedResponse")) << log.text();
  EXPECT_FALSE(log.contains("onClickMainMenuLogin")) << log.text();
}

}  // namespace
