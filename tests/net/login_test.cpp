// Login, guest login and new account from both scenes, their replies and the login load.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/account_text.h"
#include "net/login_load.h"
#include "net/request_envelope.h"
#include "net/server_reply.h"
#include "tests/net/net_fixture.h"

namespace {

using nettest::NetFixture;
using nettest::Shown;

// Runs logins, guest logins and new accounts from the click to the changed state: a handler sends
// request 102 or 101, the scripted server answers, and the tests read the notices, the Constant
// fields, SessionStore and the stored texts. LoginLoad::Read checks a reply as a whole before
// LoginLoad::Apply writes it, so a reply that fails the check leaves the state as it was. Much of
// that state is shared by both scenes, which is why many tests note values before a reply and
// compare them afterwards. The message texts are compared in full, so a new wording has to be
// entered here too.
const std::string kServerError = "Server đang bị lỗi.\nXin vui lòng liên lạc tới số điện thoại " +
                                 std::string(nettest::kHotLine) + " để biết thêm chi tiết.";
const std::string kNetworkError = "Không thể kết nối đến máy chủ.\nXin vui lòng kiểm tra đường truyền và thử lại.";

class Login : public NetFixture {
 protected:
  // Needs the menu scene to be loaded. It returns once the click is handled, so the caller still
  // has to wait for the reply.
  void LoginFromMenu() {
    inputs["inputUserLogin"] = "player1";
    inputs["inputPassLogin"] = "pw";
    Menu().onClickMainMenuLogin();
  }
  // Waits for the server to have seen `count` requests of the id and for their replies to be handled.
  void AwaitRequests(const char* id, std::size_t count) {
    // A failed ASSERT here leaves only this helper, not the test that called it, so the test goes
    // on to its own checks.
    ASSERT_TRUE(StepUntil([&] { return server.receivedFor(id).size() >= count; })) << id;
    ASSERT_TRUE(Settle());
  }
  // What the login load writes, read back.
  struct LoggedIn {
    std::string user_type, user_name;
    int score, spin;
  };
  static LoggedIn State() {
    return {Constant::m_UserType, Constant::m_UserName, PlayerController::getPlayerScore(),
            PlayerController::getPlayerSpin()};
  }
};

TEST_F(Login, AMenuLoginLoadsTheReplyAndStartsThePlayScene) {
  LoadMenu();
  // These values differ on purpose from what the login must leave: the id 9 and the bullet values
  // 5 and 6 have to become 0, and the network flag has to become true. Without them a missing
  // reset would go unnoticed.
  Constant::SubmitScoreID = 9;
  Constant::m_BulletCount = 5;
  Constant::m_BulletPower = 6;
  GameUpdate::m_NetworkConnection = false;  // a probe failed before: the login marks it reachable
  Script("102", nettest::Json(nettest::LoginReply()));
  LoginFromMenu();
  ASSERT_TRUE(MenuLoadingShown());
  // The arrival of the play scene shows that the reply was loaded, so the reads below need no
  // further wait.
  ASSERT_TRUE(StepUntil([&] { return engine.activeScene().name() == "game"; }));

  EXPECT_EQ(Constant::m_UserType, "user");
  EXPECT_EQ(Constant::m_UserName, "player1");
  EXPECT_EQ(PlayerController::getPlayerScore(), 150000);
  EXPECT_EQ(PlayerController::getPlayerSpin(), 6);
  // The score of the reply, 150000, also becomes the save point and the start of the session, so
  // gains are counted from the score the server knows.
  EXPECT_EQ(Constant::m_PlayerScoreSavePoint, 150000);
  EXPECT_EQ(Constant::m_PlayerScoreStartSession, 150000);
  EXPECT_EQ(SessionStore::LoginID(), 987654);
  // The session id is stored under a key that ends in the user name, here SessionID followed by
  // player1, which keeps the sessions of different accounts apart.
  EXPECT_EQ(Util::GetStringFromStorage("SessionIDplayer1"), "987654");
  EXPECT_EQ(Util::GetStringFromStorage(Constant::STORE_USER_TYPE_SUCCESS), "user");
  EXPECT_EQ(Util::GetStringFromStorage(Constant::STORE_LAST_LOGIN_SUCCESS), "player1");
  EXPECT_EQ(Constant::SubmitScoreID, 0);
  EXPECT_EQ(Constant::Ratio, 70);
  // One value, 70, fills Ratio, its backup and its start, while RatioAuto has its own value, 71.
  EXPECT_EQ(Constant::RatioBackup, 70);
  EXPECT_EQ(Constant::RatioStart, 70);
  EXPECT_EQ(Constant::RatioAuto, 71);
  EXPECT_EQ(Constant::RatioDelta, 5);
  EXPECT_EQ(Constant::TimeSubmitSave, 40);
  EXPECT_EQ(Constant::TimeUpdateRatio, 50);
  EXPECT_EQ(Constant::TimeCheckNetwork, 25);
  EXPECT_EQ(Constant::m_TransferMinScore, 1000);
  EXPECT_EQ(Constant::m_TransferTotalScoreNeed, 2000);
  EXPECT_EQ(Constant::m_TransferKeepRemaing, 3000);
  EXPECT_EQ(Constant::m_ServerTime, 123456);
  EXPECT_EQ(Constant::m_ScoreLevelStart, 700000);
  EXPECT_EQ(Constant::m_ScoreLevelCurrent, 700000);
  EXPECT_EQ(Constant::m_LevelUpBonus, 800);
  EXPECT_EQ(Constant::m_LevelUpDelta, 90);
  EXPECT_EQ(Constant::m_FishMax, 11);
  EXPECT_EQ(Constant::m_FishRatio, 12);
  EXPECT_EQ(Constant::m_ScoreForce, 13);
  EXPECT_EQ(Constant::m_IParamEx01, 1);
  EXPECT_EQ(Constant::m_IParamEx07, 7);
  EXPECT_EQ(Constant::m_IParamEx08, 8);
  EXPECT_EQ(Constant::m_IParamEx50, 50);
  EXPECT_EQ(Constant::m_IParamEx51, 51);
  // Neighbouring fields have different values, here 21 to 29, so a field filled from its
  // neighbour's key makes a check fail.
  EXPECT_EQ(Constant::m_TaskID, 21);
  EXPECT_EQ(Constant::m_TaskType, 22);
  EXPECT_EQ(Constant::m_TaskScore, 23);
  EXPECT_EQ(Constant::m_TaskScoreMain, 24);
  EXPECT_EQ(Constant::m_TaskTimes, 25);
  EXPECT_EQ(Constant::m_TaskScoreStart, 26);
  EXPECT_EQ(Constant::m_RunningTimes, 27);
  EXPECT_EQ(Constant::m_RunningScore, 28);
  EXPECT_EQ(Constant::m_TaskRatio, 29);
  EXPECT_EQ(Constant::m_TransferLevelNeed, 3);
  EXPECT_EQ(Constant::m_SubmitRuning, 40);
  EXPECT_EQ(Constant::m_PosBuyID, 41);
  EXPECT_EQ(Constant::m_PosBuyScore, 42);
  EXPECT_EQ(Constant::m_ParentName, "parent9");
  EXPECT_EQ(Constant::m_TypeFishData, 1);
  EXPECT_EQ(Constant::func, "charge");
  EXPECT_EQ(Constant::version, "2.0");
  EXPECT_EQ(Constant::merchant_id, "merchant-id-77");
  EXPECT_EQ(Constant::merchant_account, "merchant-account-77");
  EXPECT_EQ(Constant::merchant_password, "merchant-password-77");
  // The tables have 22 rows of two numbers. Checking row 21 as well as row 0 shows that the
  // filling reaches the end.
  EXPECT_EQ(Constant::FishTypeHP_EasyMode[0], (std::array<std::int32_t, 2>{1, 2}));
  EXPECT_EQ(Constant::FishTypeHP_EasyMode[21], (std::array<std::int32_t, 2>{22, 23}));
  EXPECT_EQ(Constant::FishTypeHP_HardMode[21], (std::array<std::int32_t, 2>{211, 212}));
  EXPECT_EQ(Constant::m_BulletCount, 0);
  EXPECT_EQ(Constant::m_BulletPower, 0);
  EXPECT_TRUE(GameUpdate::m_NetworkConnection);
  // The probe timer and the submission timer start from the same stamp, which is a whole multiple
  // of 1000.
  EXPECT_EQ(GameUpdate::m_lastTimeCheckConnect, GameUpdate::m_lasTimeSubmit);
  EXPECT_EQ(GameUpdate::m_lasTimeSubmit % 1000, 0);
  // The menu's client never sends a spin report for a login.
  EXPECT_TRUE(server.receivedFor("113").empty());
}

TEST_F(Login, BareNumbersInTheReplyAreReadToo) {
  engine::Json reply = nettest::LoginReply();
  // Set with an int writes a number without quotes. The three replaced keys cover the code that
  // decides the outcome and two values that are loaded.
  reply.Set("ResponseCode", 0);
  reply.Set("Score", 777);
  reply.Set("SpinCount", 2);
  LoadMenu();
  Script("102", nettest::Json(reply));
  LoginFromMenu();
  ASSERT_TRUE(StepUntil([&] { return engine.activeScene().name() == "game"; }));
  EXPECT_EQ(PlayerController::getPlayerScore(), 777);
  EXPECT_EQ(PlayerController::getPlayerSpin(), 2);
}

TEST_F(Login, ThePlaySceneLogsInThroughItsOwnClientAndLoadsThePlaySceneAgain) {
  LoadGame();
  // The scene is named "game" before and after the login, so the name can't show the reload; the
  // address of the scene object can.
  const engine::Scene* before = &engine.activeScene();
  Script("102", nettest::Json(nettest::LoginReply()));
  inputs["inputUserLogin"] = "Player1";
  inputs["inputPassLogin"] = "pw";
  Gui().onClickMainMenuLogin();
  // For the same reason the wait looks at the user name, which the load writes. The step after it
  // lets the requested scene change take place.
  ASSERT_TRUE(StepUntil([&] { return Constant::m_UserName == "player1"; }));
  engine.Step();
  EXPECT_NE(&engine.activeScene(), before) << "the scene \"game\" was loaded anew";
  EXPECT_EQ(engine.activeScene().name(), "game");
  EXPECT_EQ(Data(server.receivedFor("102").at(0)).GetText("UserName"), "player1");
}

TEST_F(Login, TheGuestLoginSendsTheDeviceAndTheGuestPassword) {
  // The device id stands in for the user name, and the type is demo. Comparing the whole dump also
  // fixes the order of the keys.
  const std::string expected_data = std::string("{\"UserName\":\"") + nettest::kDeviceID +
                                    "\",\"Pass\":\"246810\",\"UserType\":\"demo\",\"TypeLogin\":\"game\","
                                    "\"TelNumber\":\"0000000000\"}";
  LoadMenu();
  Menu().onBubble_ChoiNgay();
  EXPECT_TRUE(MenuLoadingShown());
  ASSERT_TRUE(ReceivedAtLeast(1));
  LoadGame();
  Gui().onClickMainMenuGuest();
  ASSERT_TRUE(ReceivedAtLeast(2));
  // One request came from the menu and one from the play scene; both must carry the same data, so
  // the loop makes no difference between them.
  for (const testsupport::ReceivedRequest& r : server.received()) {
    EXPECT_EQ(r.request_id, "102");
    EXPECT_EQ(Data(r).Dump(), expected_data);
    EXPECT_EQ(r.header("Cookie"), "");
  }
}

TEST_F(Login, ANewAccountCarriesItsParentWhileAFriendIsLoggedIn) {
  // The parent is taken from these two stored texts, not from the current user type: the requests
  // below carry the type user although m_UserType is friend. The stored name is also put before
  // the new one, so abc becomes boss.abc.
  Util::SetStringToStorage(Constant::STORE_USER_TYPE_SUCCESS, "user");
  Util::SetStringToStorage(Constant::STORE_LAST_LOGIN_SUCCESS, "boss");
  Constant::m_UserType = "friend";
  Constant::isSupBuilding = true;
  inputs = {{"inputUser", "abc"}, {"inputPass", "pw12"}, {"inputTel", "090912345"}};
  LoadGame();
  Gui().onClickMainMenuNewAccountOK();
  LoadMenu();
  Menu().onClickMainMenuNewAccountOK();
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("101").size() == 2; }));
  for (const testsupport::ReceivedRequest& r : server.receivedFor("101")) {
    EXPECT_EQ(Envelope(r).GetJsonText("method"), "\"m2\"");
    EXPECT_EQ(Data(r).Dump(),
              "{\"UserName\":\"boss.abc\",\"Pass\":\"pw12\",\"UserType\":\"user\",\"TypeLogin\":\"game\","
              "\"TelNumber\":\"090912345\",\"ParentType\":\"user\",\"ParentName\":\"boss\"}");
  }
  // Without a friend or master logged in, the parent fields are empty.
  Constant::m_UserType = "user";
  // The stored account boss is still there, so a remembered name alone does not make a parent.
  Constant::isSupBuilding = false;
  inputs["inputUser"] = "abcd";
  Menu().onClickMainMenuNewAccountOK();
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("101").size() == 3; }));
  EXPECT_EQ(Data(server.receivedFor("101").at(2)).GetText("ParentType"), "");
  EXPECT_EQ(Data(server.receivedFor("101").at(2)).GetText("ParentName"), "");
}

// Every refusal of a login or new account changes no state; the menu shows the menu's texts.
TEST_F(Login, EachReplyCodeShowsItsMessageAndChangesNothing) {
  struct Case {
    const char* id;
    int code;
    int play_type;
    std::string text;       // the play scene's text
    std::string menu_text;  // the menu's, when it differs
  };
  const std::string new_version = ServerReply::kNewVersionText;
  const std::string menu_new_version = ServerReply::kNewVersionMenuText;
  const std::string locked = "Đăng nhập không thành công.\nTài khoản của bạn đã bị khóa. Xin vui lòng liên lạc "
                             "tới số điện thoại 0909123456 để biết thêm chi tiết.";
  // Codes 1 and 2 mean different things for the two requests: code 1 is a locked account for a
  // login and a name already taken for a new account. 77 stands for a code the client does not
  // know and gives the general server error.
  const std::vector<Case> cases = {
      {"102", 1, 0, locked, ""},
      {"102", 2, 0, "Đăng nhập không thành công.\nXin vui lòng kiểm tra tên đăng nhập, mật khẩu và thử lại.", ""},
      {"102", 1000, 8, new_version, menu_new_version},
      {"102", 2000, 2, "Tài khoản của bạn đang được đăng nhập trên một thiết bị khác.", ""},
      {"102", 3000, 6, "Bảo trì đến 10h", ""},
      {"102", 77, 0, kServerError, ""},
      {"101", 1, 0, "Tên đăng nhập này đã tồn tại trên hệ thống.\nXin vui lòng chọn tên đăng nhập khác.", ""},
      {"101", 2, 0,
       "Đã có quá nhiều tài khoản trên thiết bị này.\nBạn không thể tạo thêm tài khoản trên điện thoại này.", ""},
      {"101", 1000, 8, new_version, menu_new_version},
      {"101", 2000, 0, "Thao tác lỗi", ""},
      {"101", 3000, 6, "Bảo trì đến 10h", ""},
      {"101", 77, 0, kServerError, ""},
  };
  inputs = {{"inputUserLogin", "player1"}, {"inputPassLogin", "pw"}, {"inputUser", "newbie1"},
            {"inputPass", "pw12"}, {"inputTel", "0909123456"}};
  const std::string name_before = Constant::m_UserName;
  // The scene is loaded once for each pass, not for each case. A refusal that changed the scene or
  // the user would therefore also disturb the cases after it.
  for (bool menu : {false, true}) {
    if (menu) {
      LoadMenu();
    } else {
      LoadGame();
    }
    for (const Case& c : cases) {
      engine::Json reply = nettest::LoginReply(c.code);
      // The message is set in every case, but only code 3000 shows it; the other codes must keep
      // to their own texts.
      reply.Set("Message", "Bảo trì đến 10h");
      Script(c.id, nettest::Json(reply));
      shown.clear();
      // The server keeps the requests of earlier cases and of the first pass, so the wait is for
      // one more than the count so far.
      const std::size_t before = server.receivedFor(c.id).size();
      const bool login = std::string(c.id) == "102";
      if (menu) {
        login ? Menu().onClickMainMenuLogin() : Menu().onClickMainMenuNewAccountOK();
      } else {
        login ? Gui().onClickMainMenuLogin() : Gui().onClickMainMenuNewAccountOK();
      }
      AwaitRequests(c.id, before + 1);
      ASSERT_FALSE(shown.empty()) << c.id << " " << c.code;
      // In the play scene the waiting notice comes first, so the result of the request is the last
      // one shown.
      const Shown& last = shown.back();
      EXPECT_EQ(last.text, menu && !c.menu_text.empty() ? c.menu_text : c.text) << c.id << " " << c.code;
      // The menu shows type 0 for every code, while the play scene's type depends on the case.
      EXPECT_EQ(last.type, menu ? 0 : c.play_type) << c.id << " " << c.code;
      EXPECT_FALSE(last.loading);
      EXPECT_EQ(Constant::m_UserName, name_before) << c.id << " " << c.code;
      EXPECT_EQ(PlayerController::getPlayerScore(), 0);
      EXPECT_EQ(engine.activeScene().name(), menu ? "MainMenu" : "game");
    }
  }
}

TEST_F(Login, ATransportFailureShowsTheNetworkErrorText) {
  testsupport::ScriptedReply dropped;
  dropped.drop = true;
  // The body is not JSON. If it were read, the text would be the server error, so this case also
  // shows that the status is judged before the body.
  testsupport::ScriptedReply server_error = nettest::Body("<html>busy</html>");
  server_error.status = 503;
  const std::string name_before = Constant::m_UserName;
  LoadMenu();
  std::size_t sent = 0;
  for (const testsupport::ScriptedReply& reply : {dropped, server_error}) {
    Script("102", reply);
    shown.clear();
    LoginFromMenu();
    AwaitRequests("102", ++sent);
    // The menu's waiting display is not recorded in shown, so the one entry here is the result.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back().text, kNetworkError);
  }
  EXPECT_EQ(Constant::m_UserName, name_before);
}

// A reply that cannot be loaded shows the server-error text and writes nothing, not even part of
// a hit-point table.
TEST_F(Login, AMalformedReplyShowsTheServerErrorAndWritesNothing) {
  struct Case {
    const char* what;
    std::string body;
  };
  // Both helpers start from a loadable reply and change a single key, so that key alone is the
  // reason for the refusal.
  auto with = [](const char* key, const char* value) {
    engine::Json reply = nettest::LoginReply();
    reply.Set(key, value);
    return reply.Dump();
  };
  auto without = [](const char* key) {
    engine::Json reply = nettest::LoginReply();
    reply.Remove(key);
    return reply.Dump();
  };
  // The x is the 11th part and the loop adds 33 more, which makes the 44 parts a table needs. The
  // row therefore fails for its content, not its count. The ten good numbers before the x would
  // fill rows 0 to 4 if the table were written while it is read.
  std::string bad_row = "1|2|3|4|5|6|7|8|9|10|x";
  for (int i = 11; i < 44; ++i) bad_row += "|" + std::to_string(i);
  // The number cases mark out a strict reader: 2147483648 is one above the largest int32, and a
  // leading plus sign or blank, which std::stoi would accept, is refused. The reply with only a
  // code shows that code 0 is not enough while the other keys are absent.
  const std::vector<Case> cases = {
      {"not JSON", "<html>oops</html>"},
      {"empty", ""},
      {"truncated", nettest::LoginReply().Dump().substr(0, 40)},
      {"a JSON array", "[0]"},
      {"no ResponseCode", without("ResponseCode")},
      {"ResponseCode not an integer", with("ResponseCode", "0.0")},
      {"only a code", "{\"ResponseCode\":\"0\"}"},
      {"Score missing", without("Score")},
      {"LoginID missing", without("LoginID")},
      {"SpinCount missing", without("SpinCount")},
      {"PosBuyScore missing", without("PosBuyScore")},
      {"Score with a fraction", with("Score", "12.5")},
      {"Score beyond int32", with("Score", "2147483648")},
      {"Ratio with a plus sign", with("Ratio", "+5")},
      {"Ratio with a blank", with("Ratio", " 5")},
      {"a hit-point part that is not a number", with("FishTypeHP_EasyMode", bad_row.c_str())},
      {"a bad hard-mode table", with("FishTypeHP_HardMode", bad_row.c_str())},
  };
  // The tables are copied whole, so a single changed row would be found by the comparisons below.
  const auto easy_before = Constant::FishTypeHP_EasyMode;
  const auto hard_before = Constant::FishTypeHP_HardMode;
  const std::string name_before = Constant::m_UserName;
  const std::string type_before = Constant::m_UserType;
  const std::int32_t ratio_before = Constant::Ratio;
  LoadMenu();
  std::size_t sent = 0;
  // All cases run in the same menu scene and against the same noted values; one reply that was
  // loaded in part would make the following cases fail too.
  for (const Case& c : cases) {
    Script("102", nettest::Body(c.body));
    shown.clear();
    LoginFromMenu();
    AwaitRequests("102", ++sent);
    ASSERT_EQ(shown.size(), 1u) << c.what;
    EXPECT_EQ(shown.back().text, kServerError) << c.what;
    EXPECT_EQ(Constant::m_UserName, name_before) << c.what;
    EXPECT_EQ(Constant::m_UserType, type_before) << c.what;
    EXPECT_EQ(PlayerController::getPlayerScore(), 0) << c.what;
    // A loaded reply would have set the ratio to 70, even when the fault lies in a quite different
    // key.
    EXPECT_EQ(Constant::Ratio, ratio_before) << c.what;
    EXPECT_EQ(SessionStore::LoginID(), 0) << c.what;
    EXPECT_EQ(Constant::FishTypeHP_EasyMode, easy_before) << c.what;
    EXPECT_EQ(Constant::FishTypeHP_HardMode, hard_before) << c.what;
    EXPECT_EQ(engine.activeScene().name(), "MainMenu") << c.what;
  }
}

TEST_F(Login, AHitPointTableIsReplacedOnlyWith44Or45Parts) {
  struct Case {
    const char* what;
    int parts;
    bool trailing_bar;
    bool replaced;
  };
  // A trailing bar adds an empty 45th part after 44 numbers, and that is accepted. A wrong count
  // only keeps the old table, unlike a part that is not a number, which refuses the whole login.
  const Case cases[] = {
      {"44 parts", 44, false, true},
      {"45 parts with a trailing bar", 44, true, true},
      {"46 parts", 46, false, false},
      {"43 parts", 43, false, false},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh state, or the table loaded by an earlier case could pass for
    // the result of this one. The copy has to be taken after this call.
    FreshWorld();
    const auto before = Constant::FishTypeHP_EasyMode;
    std::string text;
    // Part i holds 1000 + i, and row r takes the parts 2r and 2r + 1. Row 21 thus gets parts 42
    // and 43, which are 1042 and 1043.
    for (int i = 0; i < c.parts; ++i) text += (i ? "|" : "") + std::to_string(1000 + i);
    if (c.trailing_bar) text += "|";
    engine::Json reply = nettest::LoginReply();
    reply.Set("FishTypeHP_EasyMode", text);
    // Read and Apply are called directly, without a server or a scene, because only the loaded
    // values matter here.
    std::optional<LoginLoad::Values> values = LoginLoad::Read(reply, LoginLoad::kRequestLogin);
    ASSERT_TRUE(values) << c.what;
    LoginLoad::Apply(*values, LoginLoad::kRequestLogin, 0, false);
    if (c.replaced) {
      EXPECT_EQ(Constant::FishTypeHP_EasyMode[0], (std::array<std::int32_t, 2>{1000, 1001})) << c.what;
      EXPECT_EQ(Constant::FishTypeHP_EasyMode[21], (std::array<std::int32_t, 2>{1042, 1043})) << c.what;
    } else {
      EXPECT_EQ(Constant::FishTypeHP_EasyMode, before) << c.what;
    }
    // The login completes either way.
    EXPECT_EQ(Constant::m_UserName, "player1") << c.what;
    EXPECT_TRUE(GameUpdate::m_NetworkConnection);
  }
}

TEST_F(Login, ANewAccountReplyNeedsNoLoginOnlyKeys) {
  engine::Json reply = nettest::LoginReply();
  for (const char* key : {"SubmitRuning", "PosBuyID", "PosBuyScore"}) reply.Remove(key);
  // The same reply is judged by the kind of request: without these three keys it fails as a login
  // and passes as a new account.
  EXPECT_FALSE(LoginLoad::Read(reply, LoginLoad::kRequestLogin));
  ASSERT_TRUE(LoginLoad::Read(reply, LoginLoad::kRequestCreateAccount));
  reply.Set("SpinCount", "x");
  EXPECT_FALSE(LoginLoad::Read(reply, LoginLoad::kRequestCreateAccount)) << "unused, yet it must be an integer";
}

TEST_F(Login, AGuestLoginLeavesTheRememberedAccountAlone) {
  Util::SetStringToStorage(Constant::STORE_LAST_LOGIN_SUCCESS, "olduser");
  Util::SetStringToStorage(Constant::STORE_USER_TYPE_SUCCESS, "user");
  engine::Json reply = nettest::LoginReply();
  reply.Set("UserType", "demo");
  reply.Set("UserName", "guest-1");
  LoadMenu();
  Script("102", nettest::Json(reply));
  Menu().onBubble_ChoiNgay();
  ASSERT_TRUE(StepUntil([&] { return engine.activeScene().name() == "game"; }));
  // The running session becomes the guest's, while the two stored texts still name the account
  // that logged in before.
  EXPECT_EQ(Constant::m_UserType, "demo");
  EXPECT_EQ(Util::GetStringFromStorage(Constant::STORE_LAST_LOGIN_SUCCESS), "olduser");
  EXPECT_EQ(Util::GetStringFromStorage(Constant::STORE_USER_TYPE_SUCCESS), "user");
}

TEST_F(Login, ANewAccountMadeByAMasterIsOnlyReported) {
  // The type master is what makes the difference: for other players a successful new account
  // replaces the current one, as the next test shows.
  Constant::m_UserType = "master";
  Constant::m_UserName = "master1";
  PlayerController::setPlayerScore(500);
  inputs = {{"inputUser", "child1"}, {"inputPass", "pw12"}, {"inputTel", "0909123456"}};
  LoadGame();
  Script("101", nettest::Json(nettest::LoginReply()));
  Gui().onClickMainMenuNewAccountOK();
  AwaitRequests("101", 1);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text, "Tạo tài khoản mới thành công!");
  // The reply describes player1 with a score of 150000. Had it been loaded, the master would have
  // been turned into the new account and lost the 500 points on display.
  EXPECT_EQ(Constant::m_UserType, "master");
  EXPECT_EQ(Constant::m_UserName, "master1");
  EXPECT_EQ(PlayerController::getPlayerScore(), 500);
}

// The play scene's new account reports a spin count of 0 after the new session is stored; the
// menu's does not report.
TEST_F(Login, ANewAccountInThePlaySceneReportsItsSpinsWithTheNewSession) {
  // An older session is in place, so a report sent before the new id is stored would carry 111
  // instead of 987654.
  SessionStore::SetLoginID(111, "someone");
  inputs = {{"inputUser", "newbie1"}, {"inputPass", "pw12"}, {"inputTel", "0909123456"}};
  LoadGame();
  Script("101", nettest::Json(nettest::LoginReply()));
  Gui().onClickMainMenuNewAccountOK();
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("113").size() == 1; }));
  const std::vector<testsupport::ReceivedRequest> all = server.received();
  std::vector<std::string> order;
  // Other requests, such as network probes, may arrive in between and are left out of the order.
  for (const auto& r : all) {
    if (r.request_id == "101" || r.request_id == "113") order.push_back(r.request_id);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"101", "113"}));
  const engine::Json report = Data(server.receivedFor("113").at(0));
  EXPECT_EQ(report.GetText("SessionID"), "987654");
  EXPECT_EQ(report.GetText("SpinCount"), "0");
  EXPECT_EQ(report.GetText("UserName"), "player1");
  // The reply names 6 spins, but a new account starts with 0, in the game as well as in the
  // report.
  EXPECT_EQ(PlayerController::getPlayerSpin(), 0);

  ASSERT_TRUE(Settle());
  LoadMenu();
  Menu().onClickMainMenuNewAccountOK();
  ASSERT_TRUE(StepUntil([&] { return engine.activeScene().name() == "game"; }));
  // A report from the menu's new account would be on its way by now; after this wait the count
  // must still be the 1 from the play scene.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.receivedFor("113").size(), 1u);
}

// A second login cancels the first: the first reply is never handled, its cookie never kept.
TEST_F(Login, ASecondLoginCancelsThePendingOne) {
  // Both logins have the id 102, so the handler tells them apart by the user name in the form. The
  // first gets code 2 after half a second, the second code 1 at once. With different codes and
  // cookies, the notice and the stored cookie show which reply was handled.
  server.Handle("102", [](const testsupport::ReceivedRequest& request) {
    testsupport::ScriptedReply reply;
    const bool first = request.form.at("jsonString").find("\"first1\"") != std::string::npos;
    reply.body = nettest::LoginReply(first ? 2 : 1).Dump();
    reply.headers = {{"Set-Cookie", first ? "FIRST=1" : "SECOND=2"}};
    if (first) reply.delay_seconds = 0.5;
    return reply;
  });
  LoadMenu();
  inputs = {{"inputUserLogin", "first1"}, {"inputPassLogin", "pw"}};
  Menu().onClickMainMenuLogin();
  // The first request must have reached the server before the second click, or the test would not
  // cover a login whose reply is still pending.
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("102").size() == 1; }));
  inputs["inputUserLogin"] = "second1";
  Menu().onClickMainMenuLogin();
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("102").size() == 2; }));
  // Long enough for the first reply to have come had it not been cancelled.
  StepUntil([] { return false; }, 1.0);
  // The wait above has a condition that never holds, so it runs its full second, twice the delay
  // of the first reply. One notice with the text for code 1 means that only the second reply was
  // handled.
  std::vector<std::string> notices;
  for (const Shown& s : shown) notices.push_back(s.text);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], LoginLoad::LockedText());
  EXPECT_EQ(SessionStore::MenuCookie(), "SECOND=2");
}

TEST_F(Login, DebugModeLogsInWithoutARequestOrIgnoresTheReply) {
  // Must be set before the click, since it decides whether a request is sent at all.
  Constant::isDebugMode = true;
  LoadMenu();
  Menu().onClickMainMenuLogin();
  // One step is enough, as there is no reply to wait for; the menu's click itself sets the fixed
  // user abc and asks for the play scene.
  engine.Step();
  EXPECT_EQ(engine.activeScene().name(), "game");
  EXPECT_EQ(Constant::m_UserType, "user");
  EXPECT_EQ(Constant::m_UserName, "abc");
  Gui().onClickMainMenuLogin();
  engine.Step();
  EXPECT_EQ(engine.activeScene().name(), "game");
  EXPECT_TRUE(server.receivedFor("102").empty());

  // The menu's guest login is sent, but its reply is not read, not even a transport failure.
  LoadMenu();
  testsupport::ScriptedReply dropped;
  dropped.drop = true;
  // The first reply would log in player1 and the second would show the network error. Neither may
  // have an effect, so the name stays abc, nothing is shown and the menu stays open.
  for (const testsupport::ScriptedReply& reply : {nettest::Json(nettest::LoginReply()), dropped}) {
    Script("102", reply);
    const std::size_t before = server.receivedFor("102").size();
    shown.clear();
    Menu().onBubble_ChoiNgay();
    // The request must still arrive; only the handling of its reply is left out.
    AwaitRequests("102", before + 1);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Constant::m_UserName, "abc");
    EXPECT_EQ(engine.activeScene().name(), "MainMenu");
  }
}

TEST(LoginText, LowerCaseAndCharacterCounts) {
  EXPECT_EQ(AccountText::ToLower("Player1"), "player1");
  // Lower case has to work for Vietnamese letters of two and three bytes, which a conversion byte
  // by byte would miss.
  EXPECT_EQ(AccountText::ToLower("ĐẠT Ơ Ư À"), "đạt ơ ư à");
  EXPECT_EQ(AccountText::ToLower("ÁĂÂÊÔ"), "áăâêô");
  // The literal is split in two because B is a hexadecimal digit and would otherwise be read as
  // part of the \xFF escape.
  EXPECT_EQ(AccountText::ToLower("a\xFF" "B"), "a\xFF" "b") << "a stray byte is kept";
  // Length counts characters, not bytes: this text has 4 characters in 7 bytes, since its first
  // letter takes two bytes and its second takes three. A stray byte counts as one character.
  EXPECT_EQ(AccountText::Length("đạt1"), 4u);
  EXPECT_EQ(AccountText::Length(""), 0u);
  EXPECT_EQ(AccountText::Length("a\xFF"), 2u);
  // A capital letter counts as special, so a name that has not been through ToLower fails the
  // check. The backslash does not count, as the second list shows.
  for (const char* text : {"Abc", "a#b", "a,b", "a'b", "a\"b", "a b"}) {
    EXPECT_TRUE(AccountText::HasSpecialCharacter(text)) << text;
  }
  for (const char* text : {"abc", "a.b_c-1", "đạt", "a\\b"}) {
    EXPECT_FALSE(AccountText::HasSpecialCharacter(text)) << text;
  }
}

}  // namespace

namespace {

TEST_F(Login, TheServersIntervalsAreRaisedToFiveSecondsAndItsTextsAreBoundedBeforeTheyAreKept) {
  engine::Json reply = nettest::LoginReply();
  // Zero, a negative number and a value below the limit are all raised to 5, so none of them can
  // make a timer fire on every frame.
  reply.Set("TimeSubmitSave", "0");
  reply.Set("TimeUpdateRatio", "-3");
  reply.Set("TimeCheckNetwork", "1");
  std::string lines;
  // Each line has 6 bytes, as ò takes two, so the message is 120000 bytes long, far over both the
  // line and the character limit.
  for (int i = 0; i < 20000; ++i) lines += "dòng\n";
  reply.Set("MessageToUser", lines);
  reply.Set("UserName", std::string(500, 'n'));
  LoadMenu();
  Script("102", nettest::Json(reply));
  LoginFromMenu();
  ASSERT_TRUE(StepUntil([&] { return engine.activeScene().name() == "game"; }));
  EXPECT_EQ(Constant::TimeSubmitSave, 5);
  EXPECT_EQ(Constant::TimeUpdateRatio, 5);
  EXPECT_EQ(Constant::TimeCheckNetwork, 5);
  // The steps give the new play scene time to start and show the server's message.
  engine.Step();
  engine.Step();
  // The server message was shown at the play's start, cut to its bounds.
  ASSERT_FALSE(shown.empty());
  const std::string& message = shown.back().text;
  // Eleven line breaks at most mean no more than twelve lines. The size limit is in characters,
  // and a UTF-8 character takes up to 4 bytes, hence the factor below.
  EXPECT_LE(std::count(message.begin(), message.end(), '\n'), 11);
  EXPECT_LE(message.size(), ServerReply::kTextCharacters * 4);
  EXPECT_EQ(message.rfind("dòng\ndòng\n", 0), 0u);
  // The name is cut to 64 characters: 63 letters and the ellipsis, which is one character of three
  // bytes.
  EXPECT_EQ(Constant::m_UserName, std::string(63, 'n') + "\xE2\x80\xA6");
  // A probe every 5 s at most: 10 s of play bring two or three.
  for (int frame = 0; frame < 600; ++frame) engine.Step();
  // The 600 frames are 10 s of play. With the interval of 1 that the server sent, they would bring
  // about ten probes instead of three at most.
  ASSERT_TRUE(Settle());
  EXPECT_LE(server.receivedFor("104").size(), 3u);
}

}  // namespace
