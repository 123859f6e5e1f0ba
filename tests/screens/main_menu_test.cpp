// The main menu scene: its pages and panels at the start, the notice's pop, the page switch, the
// field-clearing buttons, the yes/no panel, the social link, the debug login and the remembered
// account name, all driven through the scene's own widgets.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/panel_mover.h"
#include "engine/rect_transform.h"
#include "tests/screens/menu_fixture.h"

namespace {

// Adds readers for the two animated values, the login page's position and the notice box's scale.
// Both look the object up at each call, so they give the current frame's value, and both need the
// menu scene loaded because they use the result of At() unchecked.
class MainMenuScene : public menutest::MenuFixture {
 protected:
  engine::Vector2 LoginPosition() { return At("PanelLogin")->GetComponent<engine::RectTransform>()->anchoredPosition; }
  engine::Vector3 NoticeBoxScale() { return At("PanelThongBao/Panel")->localScale(); }
  // The tolerance of 0.01 applies to each axis separately; the text in what tells which resting
  // place was missed.
  static void ExpectNear(engine::Vector2 a, engine::Vector2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
  }
};

TEST_F(MainMenuScene, OpensWithTheLoginPageSlidingInOverTheNewAccountPage) {
  LoadMenu();
  MainMenuController& menu = Menu();
  EXPECT_TRUE(menu.m_PanelLogin_IsOn);
  EXPECT_TRUE(engine.device().keepScreenOn());
  for (const char* hidden : {"PanelThongBao", "PanelChonYesNo", "PanelLoading"}) EXPECT_FALSE(Active(hidden)) << hidden;
  EXPECT_TRUE(Active("PanelLogin"));
  EXPECT_TRUE(Active("PanelTaoMoi"));
  const engine::PanelMover& mover = *menu.m_PanelLoginMover;
  EXPECT_TRUE(mover.moving());
  // At 60 frames a second, 40 frames are about 0.67 s, enough for the slide to end.
  engine.StepFrames(40);
  EXPECT_FALSE(mover.moving());
  ExpectNear(LoginPosition(), mover.endPoint(), "the login page rests at its end point");
  // Both pages share the screen: the new-account page lies where the login page rests.
  ExpectNear(At("PanelTaoMoi")->GetComponent<engine::RectTransform>()->anchoredPosition, mover.endPoint(),
             "the new-account page lies under the login page");
}

TEST_F(MainMenuScene, EveryHandlerOfTheMenuIsBoundToAButtonByName) {
  LoadMenu();
  // Names are gathered in a set, so a handler bound to several buttons counts once. The test asks
  // only that each listed handler is present; further bindings do no harm.
  std::set<std::string> bound;
  engine.activeScene().Walk([&](engine::GameObject& object) {
    if (auto* button = object.GetComponent<engine::Button>()) {
      for (const auto& binding : button->onClick.bindings()) bound.insert(binding.name);
    }
  });
  for (const char* handler :
       {"onClickMainMenuLogin", "onClickMainMenuNewAccountOK", "onBubble_ChoiNgay", "onBubble_DangNhap",
        "onBubble_TaoMoi", "onDangNhap_UserClean", "onDangNhap_PassClean", "onTaoMoi_UserClean", "onTaoMoi_PassClean",
        "onTaoMoi_DienThoaiClean", "onPanelThongBao_Close", "onPanelChonYesNo_Yes", "onPanelChonYesNo_No",
        "onOpenFacebookPage"}) {
    EXPECT_TRUE(bound.count(handler)) << handler << " is bound to no button";
  }
  for (const char* field : {"inputUserLogin", "inputPassLogin", "inputUser", "inputPass", "inputTel"}) {
    // FieldText gives a text starting with "<no field" when the field is missing. rfind with
    // position 0 matches only at the start and then returns 0, so any other result means the field
    // was found.
    EXPECT_NE(FieldText(field).rfind("<no field", 0), 0u) << field;
  }
  // The two password fields show a mask, one star per character.
  ASSERT_TRUE(Type("inputPassLogin", "mật1"));
  // "ậ" takes more than one byte in UTF-8, so four stars for "mật1" show that the mask counts
  // characters and not bytes.
  EXPECT_EQ(At("inputPassLogin")->GetComponent<engine::InputField>()->displayText(), "****");
  EXPECT_EQ(At("inputPass")->GetComponent<engine::InputField>()->contentType, engine::InputField::ContentType::Password);
}

TEST_F(MainMenuScene, ALabelOfEitherSceneIsOneAndSixTenthsOfItsFontSizeHigh) {
  // The menu's pages and the play scene's panels come from one interface kit.
  const struct {
    // Chooses the scene that is loaded before the path is looked up: true for the main menu, false
    // for the play scene.
    bool menu;
    const char* path;
  } cases[] = {{true, "PanelLogin/Text"}, {true, "btnLogin/Label"}, {true, "PanelLoading/Text"},
               {false, "PanelOption/txtSound"}, {false, "PanelThongBao/Panel/Text"}, {false, "ScrollObject"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.menu) {
      LoadMenu();
    } else {
      LoadGame();
    }
    engine::GameObject* object = At(c.path);
    ASSERT_NE(object, nullptr);
    const auto* text = object->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    // The height follows from the font size alone: a size of 20, for example, asks for a height of
    // 32.
    EXPECT_FLOAT_EQ(object->GetComponent<engine::RectTransform>()->height, 1.6f * static_cast<float>(text->fontSize));
  }
}

TEST_F(MainMenuScene, ANoticeReplacesTheLoadingPanelAndPopsToItsOwnScale) {
  LoadMenu();
  // The full scale is read before any notice opens, because the pop changes it; all later checks
  // are fractions of this value.
  const engine::Vector3 home = NoticeBoxScale();
  // The loading panel is opened first so that the notice has something to replace.
  MainMenuController::PanelLoading_Open();
  EXPECT_TRUE(Active("PanelLoading"));
  MainMenuController::showMessage(8, true, "Thông báo một");
  EXPECT_FALSE(Active("PanelLoading"));
  EXPECT_TRUE(Active("PanelThongBao"));
  EXPECT_EQ(TextAt("PanelThongBao/Panel/Text"), "Thông báo một");
  // The pop starts at half scale, and this is read before any frame is stepped.
  EXPECT_NEAR(NoticeBoxScale().x, home.x * 0.5f, 0.01f);
  engine.StepFrames(18);  // 0.3 s: half way
  // Half way from 0.5 to 1.0 is 0.75 of the full scale. The tolerance is wider here because the
  // box is still growing.
  EXPECT_NEAR(NoticeBoxScale().x, home.x * 0.75f, 0.02f);
  // A second notice in the middle of the pop still grows to the panel's own scale, not to the
  // scale it had when it came.
  MainMenuController::ThongBao_Open("Thông báo hai");
  // Since 18 frames are half of the pop, the whole takes 36, and 40 leave a few to spare. Had the
  // second notice taken the scale at its arrival as its goal, the box would stop near 0.75 of its
  // full size.
  engine.StepFrames(40);
  EXPECT_NEAR(NoticeBoxScale().x, home.x, 0.001f);
  EXPECT_NEAR(NoticeBoxScale().y, home.y, 0.001f);
  EXPECT_EQ(TextAt("PanelThongBao/Panel/Text"), "Thông báo hai");
  EXPECT_EQ(GuiController::lastMessage().text, "Thông báo hai");
  ASSERT_TRUE(Click("onPanelThongBao_Close"));
  EXPECT_FALSE(Active("PanelThongBao"));
}

TEST_F(MainMenuScene, TheLoginPageSlidesOutToTheNewAccountPageAndBack) {
  LoadMenu();
  // Lets the opening slide finish, so the press below starts from a page at rest at its end point.
  engine.StepFrames(40);
  MainMenuController& menu = Menu();
  const engine::PanelMover& mover = *menu.m_PanelLoginMover;
  ASSERT_TRUE(Click("onBubble_TaoMoi"));
  // The flag changes at the press itself, before the page has moved; the position is checked only
  // after the slide.
  EXPECT_FALSE(menu.m_PanelLogin_IsOn);
  engine.StepFrames(40);
  ExpectNear(LoginPosition(), mover.startPoint(), "slid out");
  // Out already: a second press changes nothing.
  ASSERT_TRUE(Click("onBubble_TaoMoi"));
  // Read right after the press with no frame in between, so a slide started by mistake would still
  // be running here.
  EXPECT_FALSE(mover.moving());
  ASSERT_TRUE(Click("onBubble_DangNhap"));
  EXPECT_TRUE(menu.m_PanelLogin_IsOn);
  engine.StepFrames(40);
  ExpectNear(LoginPosition(), mover.endPoint(), "slid in again");
  ASSERT_TRUE(Click("onBubble_DangNhap"));
  EXPECT_FALSE(mover.moving());
}

TEST_F(MainMenuScene, EachClearButtonEmptiesItsOwnField) {
  LoadMenu();
  // Each pair holds a clear button's handler and the one field it may empty. The list also serves
  // as the list of all fields to fill and to check.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"onDangNhap_UserClean", "inputUserLogin"}, {"onDangNhap_PassClean", "inputPassLogin"},
      {"onTaoMoi_UserClean", "inputUser"},       {"onTaoMoi_PassClean", "inputPass"},
      {"onTaoMoi_DienThoaiClean", "inputTel"},
  };
  for (const auto& [handler, cleared] : cases) {
    // All five fields are filled again before each press, each with a text that holds its own
    // name. A button that empties the wrong field, or more than one, is then caught.
    for (const auto& [unused, field] : cases) ASSERT_TRUE(Type(field, std::string("text of ") + field));
    ASSERT_TRUE(Click(handler)) << handler;
    for (const auto& [unused, field] : cases) {
      EXPECT_EQ(FieldText(field), field == cleared ? "" : std::string("text of ") + field) << handler << " " << field;
    }
  }
}

TEST_F(MainMenuScene, TheYesNoPanelActsOnWhatItAsks) {
  struct Case {
    // The question type passed to ChonYesNo_Open decides what the Yes button does. Quitting and
    // closing the panel are expected separately, since one can happen without the other.
    std::int32_t type;
    const char* press;
    bool quits;
    bool panelStays;
  };
  // Yes quits only for the exit question; for logout it just closes the panel here, and for no
  // question at all it leaves the panel open. No closes the panel without quitting, even when the
  // question was about leaving the game.
  const Case cases[] = {
      {MainMenuController::YESNO_EXITGAME, "onPanelChonYesNo_Yes", true, false},
      {MainMenuController::YESNO_LOGOUT, "onPanelChonYesNo_Yes", false, false},
      {MainMenuController::YESNO_NONE, "onPanelChonYesNo_Yes", false, true},
      {MainMenuController::YESNO_EXITGAME, "onPanelChonYesNo_No", false, false},
  };
  for (const Case& c : cases) {
    // Each row gets its own engine, so the quit requested in the first row can't be read as the
    // result of a later one.
    engine::Engine local;
    content::RegisterContent(local);
    ASSERT_TRUE(local.LoadScene("MainMenu"));
    local.Step();
    MainMenuController& menu = *MainMenuController::getScript(local);
    menu.ChonYesNo_Open("Thoát?", c.type);
    EXPECT_EQ(MainMenuController::s_typeYesNo, c.type);
    engine::GameObject* panel = local.activeScene().FindIncludingInactive("PanelChonYesNo");
    ASSERT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(panel->Find("Text")->GetComponent<engine::Text>()->text, "Thoát?");
    // The fixture's Click helper works on the fixture's engine, so the button has to be looked up
    // in the local one.
    engine::InputScript::ClickTarget target = engine::InputScript::FindClickTarget(local, c.press);
    ASSERT_TRUE(target.button && target.button->Click()) << c.press;
    EXPECT_EQ(local.quitRequested(), c.quits) << c.type << " " << c.press;
    EXPECT_EQ(panel->activeInHierarchy(), c.panelStays) << c.type << " " << c.press;
  }
}

TEST_F(MainMenuScene, TheSocialButtonOpensTheSocialPage) {
  LoadMenu();
  GuiController::facebookURL = "https://social.example/fishtable";
  ASSERT_TRUE(Click("onOpenFacebookPage"));
  EXPECT_EQ(engine.device().openedUrls(), std::vector<std::string>{"https://social.example/fishtable"});
  GuiController::facebookURL.clear();
  ASSERT_TRUE(Click("onOpenFacebookPage"));
  // The list of opened addresses keeps the first press's entry, so a size that is still 1 means
  // the second press added nothing.
  EXPECT_EQ(engine.device().openedUrls().size(), 1u) << "no address, nothing opened";
}

TEST_F(MainMenuScene, TheDebugLoginEntersThePlaySceneWithoutARequest) {
  LoadMenu();
  Constant::isDebugMode = true;
  ASSERT_TRUE(Click("onClickMainMenuLogin"));
  // The wait is cut from the default 5 seconds to 1, as no answer from the server has to arrive
  // first.
  ASSERT_TRUE(InScene("game", 1.0));
  EXPECT_EQ(Constant::m_UserName, "abc");
  EXPECT_EQ(Constant::m_UserType, "user");
  // The play scene is already reached at this point, so a request sent on the way there would have
  // had its chance to show up.
  EXPECT_TRUE(server.receivedFor("102").empty());
  Constant::isDebugMode = false;
}

// The login page offers the account that logged in last when its name has 31 characters or
// fewer: characters, not bytes ("đ" takes two bytes).
TEST_F(MainMenuScene, TheRememberedAccountNameFillsTheLoginPageUpTo31Characters) {
  // Joins whole copies of the string, so a character of two bytes is never split.
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const struct {
    std::string stored;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"player1", "player1"},
      {repeat("a", 31), repeat("a", 31)},
      {repeat("a", 32), ""},
      {repeat("đ", 31), repeat("đ", 31)},
      {repeat("đ", 32), ""},
  };
  for (const auto& c : cases) {
    // The name is stored before the menu loads, because the page is checked without any further
    // input. The rows share one store, and each replaces the name left by the row before.
    Util::SetStringToStorage(Constant::STORE_LAST_LOGIN_SUCCESS, c.stored);
    LoadMenu();
    // The byte count in the message helps to tell a wrong count apart: 31 times "đ" is 62 bytes
    // and is shown, while 32 times "a" is only 32 bytes and is not.
    EXPECT_EQ(FieldText("inputUserLogin"), c.shown) << c.stored.size() << " bytes stored";
  }
}

}  // namespace
