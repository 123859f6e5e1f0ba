// The account handlers of the interface controller and the main menu: their input checks, which
// refuse before anything is sent, and the message panel's type as the play state reads it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/account_text.h"
#include "tests/net/net_fixture.h"

namespace {

using nettest::NetFixture;

const std::string kSpecial =
    "Tên người dùng không được dùng những ký tự viết hoa và ký tự đặc biệt. [A-Z,#,',\",\\]";
// Also the refusal for a name that is too long: fifteen characters get this same text, although it
// speaks only of the lower limit. The password text below is used the same way.
const std::string kNameLength = "Tên người dùng phải nhiều hơn 3 ký tự.";
const std::string kPassLength = "Mật khẩu phải nhiều hơn 3 ký tự.";
const std::string kPassEmpty = "Chưa nhập mật khẩu.";
// Only the start of the message. The refused number follows the colon directly, with no space
// between.
const std::string kTel = "Nhập số điện thoại sai đinh dạng:";
const std::string kExists = "Tên đăng nhập này đã tồn tại.\nXin vui lòng chọn tên đăng nhập khác.";

// One row is tried in both scenes. It holds two expected results because the play scene and the
// menu apply different password rules.
struct Check {
  std::string name;
  std::string pass;
  std::string tel;
  std::string play_refusal;  // "" when the play scene sends the request
  std::string menu_refusal;  // "" when the menu sends it
};

// The rows pin the order and the limits. Special characters are refused first, even when the
// password is empty and the number too short. Names may have 4 to 14 characters, and numbers 9 to
// 14 digits, with 8 and 15 refused. Only the play scene holds passwords to 4 to 14 characters. As
// a function, it reads the reserved name when the test runs, not during static initialisation.
std::vector<Check> Checks() {
  return {
      {"new user", "pw12", "0909123456", kSpecial, kSpecial},  // a space, before any length test
      {"Newuser", "pw12", "0909123456", kSpecial, kSpecial},
      {"ab#c", "pw12", "0909123456", kSpecial, kSpecial},
      {"ab'c", "", "1", kSpecial, kSpecial},
      {"abc", "pw12", "0909123456", kNameLength, kNameLength},
      {"abcdefghijklmno", "pw12", "0909123456", kNameLength, kNameLength},
      {"đạt1", "pw12", "0909123456", "", ""},  // four characters, not five bytes
      {"abcd", "pw1", "0909123456", kPassLength, ""},  // the menu refuses only an empty password
      {"abcd", "", "0909123456", kPassLength, kPassEmpty},
      {"abcd", "pw123456789abcd", "0909123456", kPassLength, ""},
      {"abcd", "pw12", "09091234", kTel + "09091234", kTel + "09091234"},
      {"abcd", "pw12", "090912345678901", kTel + "090912345678901", kTel + "090912345678901"},
      {"abcd", "pw12", "090912345", "", ""},
      {Constant::dsuser[0], "pw12", "0909123456", kExists, kExists},
      {"abcd", "pw12", "09091234567890", "", ""},
  };
}

class LoginNewAccountChecks : public NetFixture {};

TEST_F(LoginNewAccountChecks, EachRefusalComesBeforeAnyRequest) {
  ASSERT_TRUE(AccountText::HasSpecialCharacter(Constant::dsuser[0]) == false &&
              AccountText::Length(Constant::dsuser[0]) >= 4 && AccountText::Length(Constant::dsuser[0]) <= 14)
      << "the reserved-name case needs a name that passes the other checks";
  // Counted per scene and compared with the server's total at the end. The rows let 3 requests
  // through from the play scene and 5 from the menu, 8 in all.
  std::size_t play_sent = 0;
  std::size_t menu_sent = 0;
  for (const Check& c : Checks()) {
    inputs = {{"inputUser", c.name}, {"inputPass", c.pass}, {"inputTel", c.tel}};
    for (bool menu : {false, true}) {
      menu ? LoadMenu() : LoadGame();
      // Cleared after the scene has loaded and before the click, so that only messages caused by
      // the click are counted.
      shown.clear();
      menu ? Menu().onClickMainMenuNewAccountOK() : Gui().onClickMainMenuNewAccountOK();
      const std::string& refusal = menu ? c.menu_refusal : c.play_refusal;
      // An accepted request looks different in each scene: the menu raises its loading panel,
      // while the play scene shows a waiting message.
      if (refusal.empty()) {
        menu ? ++menu_sent : ++play_sent;
        if (menu) {
          EXPECT_TRUE(MenuLoadingShown()) << c.name;
        } else {
          ASSERT_FALSE(shown.empty()) << c.name;
          EXPECT_EQ(shown.back().text, "Waiting...") << c.name;
        }
      } else {
        // Exactly one message means the handler stopped at the first failed check, even when a row
        // breaks several rules.
        ASSERT_EQ(shown.size(), 1u) << c.name << " " << c.pass << " " << c.tel;
        EXPECT_EQ(shown[0].text, refusal) << c.name << " " << c.pass << " " << c.tel;
        if (!menu) {
          EXPECT_EQ(shown[0].type, 0);
          EXPECT_FALSE(shown[0].loading);
        }
      }
    }
  }
  // Requests arrive some frames after the click, so the test first waits for the expected number.
  // It then lets things settle and counts again, because a request sent in spite of a refusal
  // could still turn up late.
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("101").size() == play_sent + menu_sent; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.receivedFor("101").size(), play_sent + menu_sent);
}

// A one-letter name passes in both scenes under these two settings, where four characters are
// needed otherwise. The password and number stay valid, so the name alone decides.
TEST_F(LoginNewAccountChecks, TheSpecialBuildLetsAMasterUseShortNames) {
  Constant::isSupBuilding = true;
  Constant::m_UserType = "master";
  inputs = {{"inputUser", "a"}, {"inputPass", "pw12"}, {"inputTel", "0909123456"}};
  LoadGame();
  Gui().onClickMainMenuNewAccountOK();
  LoadMenu();
  Menu().onClickMainMenuNewAccountOK();
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("101").size() == 2; }));
  // The relaxed rule still needs at least one character. The menu is already loaded, so only the
  // input changes before the next click.
  inputs["inputUser"] = "";
  shown.clear();
  Menu().onClickMainMenuNewAccountOK();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, kNameLength);
}

class LoginMenuChecks : public NetFixture {};

// The login has the same name limits as a new account but refuses a password only when it is
// empty, so two characters are enough. Capitals, which a new account may not use, are accepted and
// turned into lower case.
TEST_F(LoginMenuChecks, TheMenuLoginChecksNameAndPassword) {
  struct Case {
    const char* name;
    const char* pass;
    std::string refusal;
  };
  const Case cases[] = {
      {"abc", "pw", kNameLength},
      {"abcdefghijklmno", "pw", kNameLength},
      {"abcd", "", kPassEmpty},
      {"ABCD", "pw", ""},  // sent as "abcd"
  };
  LoadMenu();
  for (const Case& c : cases) {
    inputs = {{"inputUserLogin", c.name}, {"inputPassLogin", c.pass}};
    shown.clear();
    Menu().onClickMainMenuLogin();
    if (c.refusal.empty()) {
      // No frame has run since the click, so the reply cannot have added a message yet.
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u) << c.name;
      EXPECT_EQ(shown[0].text, c.refusal) << c.name;
    }
  }
  // One request for four cases: the three refusals must have sent nothing.
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("102").size() == 1; }));
  EXPECT_EQ(Data(server.receivedFor("102").at(0)).GetText("UserName"), "abcd");
}

// The play scene's login makes no input test at all.
TEST_F(LoginMenuChecks, ThePlaySceneLoginSendsWhatIsTyped) {
  LoadGame();
  // The menu would refuse both values, the name for its length and the password for being empty.
  // Here they go out, with the name still put into lower case.
  inputs = {{"inputUserLogin", "AB"}, {"inputPassLogin", ""}};
  Gui().onClickMainMenuLogin();
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("102").size() == 1; }));
  EXPECT_EQ(Data(server.receivedFor("102").at(0)).GetText("UserName"), "ab");
}

class LoginMessagePanel : public NetFixture {};

TEST_F(LoginMessagePanel, ThePlayStateReadsAndShowsThroughTheInterfaceController) {
  LoadGame();
  ASSERT_TRUE(GuiController::me);
  EXPECT_EQ(GuiController::me.get(), engine.Find("GuiGP")->GetComponent<GuiController>());
  // The back key asks the type-9 question through the message panel.
  engine.input().PressKey(engine::Key::Escape);
  engine.Step();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].type, 9);
  // This value is static and outlasts the scene, so a question left open would still count as
  // current after a reload if the scene's start did not set it back to 0.
  EXPECT_EQ(GuiController::m_MessageCurrent, 9);
  // While it is current, the End key submits nothing.
  engine.input().ReleaseKey(engine::Key::Escape);
  engine.input().PressKey(engine::Key::End);
  engine.Step();
  EXPECT_EQ(GuiController::submissionsSent, 0);
  // The play scene's start makes the type 0 again.
  LoadGame();
  EXPECT_EQ(GuiController::m_MessageCurrent, 0);
}

TEST_F(LoginMessagePanel, TheNewAccountPanelsOpenAndCloseByScene) {
  LoadGame();
  // The play scene builds no new-account panel yet: its controller is given a bare one.
  engine::GameObject& create = engine.activeScene().CreateObject("PanelCreateAccount");
  // It starts hidden, so finding it active after the click proves that the handler opened it.
  create.SetActive(false);
  Gui().guiCreateAccount = create.ref();
  // A message is opened first so that there is another panel to see closed.
  GuiController::showMessage(0, false, "x", true);
  ASSERT_TRUE(Gui().guiMessage);
  Gui().onClickMainMenuNewAccount();
  EXPECT_TRUE(create.activeSelf());
  EXPECT_FALSE(Gui().guiMessage->activeSelf()) << "every other panel closes";
  Gui().onClickMainMenuNewAccountClose();
  EXPECT_FALSE(create.activeSelf());
  // The create reference belongs to the play scene and must not be used after this load. From here
  // on the checks go through the menu's own controller.
  LoadMenu();
  ASSERT_TRUE(Gui().guiLogin);
  EXPECT_TRUE(Gui().guiLogin->activeSelf()) << "the menu's controller opens the login panel";
  Gui().onClickMainMenuNewAccount();
  EXPECT_FALSE(Gui().guiLogin->activeSelf());
  Gui().onClickMainMenuNewAccountClose();
  EXPECT_TRUE(Gui().guiLogin->activeSelf()) << "closing in the main menu opens the login panel again";
  // In the special build the menu's new-account button is the guest login.
  Constant::isSupBuilding = true;
  Gui().onClickMainMenuNewAccount();
  ASSERT_TRUE(StepUntil([&] { return server.receivedFor("102").size() == 1; }));
  // Ordinary logins use the same request number, so the user type is what shows that this was the
  // guest login.
  EXPECT_EQ(Data(server.receivedFor("102").at(0)).GetText("UserType"), "demo");
}

}  // namespace
