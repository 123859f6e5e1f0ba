#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "engine/audio_source.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/preferences.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "engine/text_mesh.h"
#include "engine/toggle.h"
#include "engine/ports.h"
#include "play/game_update.h"
#include "play/player_controller.h"
#include "screens/auto_fade.h"
#include "screens/chat_new_gui.h"
#include "screens/gui_controller.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"
#include "tests/support/test_world.h"

namespace {

// The play scene as the game builds it, offline, with an in-memory preference store.
class GuiPlayScene : public testsupport::WorldTest {
 protected:
  // Loads the play scene and runs a frame, then requires a live controller, because the helpers
  // below dereference its static pointer unchecked. Messages recorded so far are forgotten, so a
  // test counts only its own.
  void SetUp() override {
    content::RegisterContent(engine);
    ASSERT_TRUE(engine.LoadScene("game"));
    engine.Step();
    ASSERT_TRUE(GuiController::me);
    GuiController::ForgetMessagesShown();
  }

  // Goes through the static pointer on each call, so tests that rebuild the world in a loop hold
  // no reference to an old controller.
  GuiController& gui() { return *GuiController::me; }
  engine::GameObject& panel() { return *gui().guiMessage; }
  // Finds inactive objects too, and prefers an interface text to a text mesh. A missing object or
  // component yields a placeholder, so a failed comparison names the problem instead of crashing.
  std::string Text(const char* path) {
    engine::GameObject* object = engine.activeScene().FindIncludingInactive(path);
    if (!object) return "<missing " + std::string(path) + ">";
    if (auto* ui = object->GetComponent<engine::Text>()) return ui->text;
    auto* mesh = object->GetComponent<engine::TextMesh>();
    return mesh ? mesh->text : "<no text>";
  }
  std::string MessageText() {
    engine::GameObject* text = panel().Find("Panel/Text");
    auto* ui = text ? text->GetComponent<engine::Text>() : nullptr;
    return ui ? ui->text : "<no text>";
  }
  // The seats' score texts share the path "gunBar/txtScore" and differ only in the block above it,
  // so the search starts from the block.
  std::string SeatScore(const char* block) {
    engine::GameObject* seat = engine.activeScene().FindIncludingInactive(block);
    engine::GameObject* text = seat ? seat->Find("gunBar/txtScore") : nullptr;
    auto* mesh = text ? text->GetComponent<engine::TextMesh>() : nullptr;
    return mesh ? mesh->text : "<none>";
  }
  // The key is down for one frame and up for the next, so a second Press counts as a new key
  // stroke.
  void Press(engine::Key key) {
    engine.input().PressKey(key);
    engine.Step();
    engine.input().ReleaseKey(key);
    engine.Step();
  }

  // The play scene's chat panel is on: connected by the play state's start, and not yet
  // disconnected and disabled by the interface controller.
  bool ChatOn() {
    auto* chat = engine.activeScene().FindObjectOfType<ChatNewGui>(true);
    return chat && chat->enabled();
  }
};

// One row of the button table: the message type shown, the button used and the effects expected.
// Rows are filled by position, so the order of the fields matters.
struct ButtonCase {
  std::int32_t type;
  bool ok;  // the OK button, else the close button
  // The type left current once the panel is closed. In the table only closing type 9 changes it,
  // back to 0.
  std::int32_t typeAfter;
  bool leaves;  // "MainMenu" through the fader
  bool opensStore;
  // Set only for OK on type 9: one score submission is made and the chat panel is switched off.
  bool submitsAndDisconnects;
};

TEST_F(GuiPlayScene, MessagePanelButtonsActOnTheCurrentType) {
  GuiController::storeURL = "https://store.example/app";
  const ButtonCase cases[] = {
      {0, false, 0, false, false, false}, {0, true, 0, false, false, false},
      {1, false, 1, true, false, false},  {1, true, 1, true, false, false},
      {2, false, 2, true, false, false},  {2, true, 2, true, false, false},
      {6, false, 6, true, false, false},  {6, true, 6, true, false, false},
      {7, false, 7, false, false, false}, {7, true, 7, false, false, false},
      {8, false, 8, false, true, false},  {8, true, 8, false, true, false},
      {9, false, 0, false, false, false}, {9, true, 9, true, false, true},
      {5, false, 5, false, false, false}, {5, true, 5, false, false, false},
  };
  for (const ButtonCase& c : cases) {
    // Each row needs a new world, since a row that leaves for the menu would take the play scene
    // away from the next.
    FreshWorld();
    SCOPED_TRACE("type " + std::to_string(c.type) + (c.ok ? " OK" : " close"));
    // Set after the new world is made, so that the address is in place whatever the rebuilding
    // does to it.
    GuiController::storeURL = "https://store.example/app";
    GuiController::showMessage(c.type, false, "tin nhắn", c.type == 9);
    ASSERT_TRUE(panel().activeSelf());
    // The counters are read after the message is shown, and the checks below look at the
    // differences, so only the button's own effect counts.
    const std::int64_t submissions = GuiController::submissionsSent;
    const std::size_t urls = engine.device().openedUrls().size();
    if (c.ok) {
      gui().onClickMessageOK();
    } else {
      gui().onClickMessageClose();
    }
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_EQ(GuiController::m_MessageCurrent, c.typeAfter);
    EXPECT_EQ(engine.device().openedUrls().size(), urls + (c.opensStore ? 1 : 0));
    if (c.opensStore) {
      EXPECT_EQ(engine.device().openedUrls().back(), "https://store.example/app");
    }
    EXPECT_EQ(GuiController::submissionsSent, submissions + (c.submitsAndDisconnects ? 1 : 0));
    EXPECT_EQ(ChatOn(), !c.submitsAndDisconnects);
    // The request to leave goes through the fader, so the scene's name is checked only after two
    // frames.
    engine.Step();
    engine.Step();
    EXPECT_EQ(engine.activeScene().name(), c.leaves ? "MainMenu" : "game");
  }
}

TEST_F(GuiPlayScene, ANewMessageReplacesTheOneOnScreen) {
  // The first message shows the loading sign and no close button, the second the reverse, so
  // anything left over from the first would be noticed.
  GuiController::showMessage(7, true, "Đang chuyển điểm", false);
  GuiController::showMessage(9, false, "Thoát?", true);
  EXPECT_EQ(GuiController::m_MessageCurrent, 9);
  EXPECT_EQ(MessageText(), "Thoát?");
  EXPECT_FALSE(gui().guiLoading->activeSelf());
  EXPECT_TRUE(panel().Find("Panel/btnClose")->activeSelf());
  EXPECT_EQ(GuiController::lastMessage().type, 9);
  EXPECT_EQ(GuiController::lastMessage().text, "Thoát?");
}

// The back key asks the type-9 question only while no message type is current (a plain message
// is type 0): after a cancelled question it works again; after types 7 and 8 it stays off.
TEST_F(GuiPlayScene, BackKeyIsGatedByTheMessageType) {
  struct Case {
    std::int32_t type;
    bool keysWorkWhileShown;
    bool keysWorkAfterClose;
  };
  // Type 0 leaves the key free throughout. Types 7 and 8 stay current after their panel is closed,
  // as the button table shows, so the key stays off. Type 9 blocks the key while shown, and
  // closing it returns the type to 0, which frees the key again.
  for (const Case c : {Case{0, true, true}, Case{7, false, false}, Case{8, false, false}, Case{9, false, true}}) {
    FreshWorld();
    SCOPED_TRACE("type " + std::to_string(c.type));
    GuiController::showMessage(c.type, false, "m", c.type == 9);
    // Forgets the message just shown, so the count after the key press covers only what the key
    // brought up.
    GuiController::ForgetMessagesShown();
    Press(engine::Key::Escape);
    EXPECT_EQ(GuiController::messagesShown().size(), c.keysWorkWhileShown ? 1u : 0u);
    gui().onClickMessageClose();
    GuiController::ForgetMessagesShown();
    Press(engine::Key::Escape);
    if (c.keysWorkAfterClose) {
      // Has to be an ASSERT, since the next line reads the first element.
      ASSERT_EQ(GuiController::messagesShown().size(), 1u);
      EXPECT_EQ(GuiController::messagesShown()[0].type, GuiController::m_MessageReturnToMM);
      EXPECT_EQ(MessageText(), GameUpdate::kReturnToMenuText);
      EXPECT_TRUE(panel().activeSelf());
    } else {
      EXPECT_TRUE(GuiController::messagesShown().empty());
    }
  }
}

TEST_F(GuiPlayScene, SeatScoreTextsFollowTheSeatNumber) {
  // Seats 0 to 2 have blocks of their own; 3 and the out-of-range 7 and -1 end up at "TopRight".
  const std::pair<std::int32_t, const char*> seats[] = {
      {0, "DownLeft"}, {1, "DownRight"}, {2, "TopLeft"}, {3, "TopRight"}, {7, "TopRight"}, {-1, "TopRight"}};
  std::int32_t value = 1000;
  for (auto [pos, block] : seats) {
    // The value grows with each row, from 1001 to 1006, so the three rows that share "TopRight"
    // cannot pass on a text left by the row before.
    GuiController::ScoreUpdateOnGui(pos, ++value);
    EXPECT_EQ(SeatScore(block), std::to_string(value)) << "seat " << pos;
  }
}

// No scene is loaded, so there is no controller for these statics to act on. They must return
// quietly, yet showMessage still records its type.
TEST(GuiWithoutScene, StaticsDoNothingWithoutALiveController) {
  const testsupport::TestWorld world;
  GuiController::ScoreUpdateOnGui(0, 5);
  GuiController::closeAllGui();
  GuiController::SetBackgroundBlack(engine::Color::Black());
  GuiController::showMessage(1, false, "mất kết nối");
  EXPECT_EQ(GuiController::m_MessageCurrent, 1);
}

TEST_F(GuiPlayScene, MusicSwitchStopsAndRestartsTheMusic) {
  // Counts the sources actually playing among the objects tagged "music", so it would also notice
  // a second track started on top of the first.
  auto playing = [&] {
    int count = 0;
    for (engine::GameObject* music : engine.FindGameObjectsWithTag("music")) {
      if (auto* source = music->GetComponent<engine::AudioSource>(); source && source->isPlaying()) ++count;
    }
    return count;
  };
  auto toggle = [&](const char* name) {
    return engine.activeScene().FindIncludingInactive(name)->GetComponent<engine::Toggle>();
  };
  ASSERT_EQ(playing(), 1) << "the play scene starts with one track";
  gui().onClickOptionOpen();
  EXPECT_TRUE(toggle("cbMusic")->isOn()) << "a missing preference counts as on";
  toggle("cbMusic")->Click();
  // The stored value is 1 for off and 2 for on; a preference that was never written counts as on.
  EXPECT_EQ(StorageLocal::getInt(StorageLocal::music), 1);
  EXPECT_EQ(playing(), 0);
  // Closing and reopening the page shows that the switch is set from the stored preference.
  gui().onClickOptionClose();
  gui().onClickOptionOpen();
  EXPECT_FALSE(toggle("cbMusic")->isOn());
  toggle("cbMusic")->Click();
  EXPECT_EQ(StorageLocal::getInt(StorageLocal::music), 2);
  EXPECT_EQ(playing(), 1);
  toggle("cbSound")->Click();
  EXPECT_EQ(StorageLocal::getInt(StorageLocal::sound), 1);
  EXPECT_EQ(playing(), 1) << "the sound switch leaves the music alone";
  gui().onClickOptionOpen();
  EXPECT_FALSE(toggle("cbSound")->isOn());
  EXPECT_TRUE(toggle("cbMusic")->isOn());
}

TEST_F(GuiPlayScene, IsGuiOnScreenCountsThePanelsOwnFlag) {
  EXPECT_FALSE(gui().isGuiOnScreen());
  // The play scene has no login page; give it one.
  gui().guiLogin = engine.activeScene().CreateObject("PanelLogin").ref();
  gui().guiLogin->SetActive(true);
  EXPECT_FALSE(gui().isGuiOnScreen()) << "the login page counts only in the menu";
  // Turned off again, so that the checks below depend on the option panel alone.
  gui().guiLogin->SetActive(false);
  gui().onClickOptionOpen();
  EXPECT_TRUE(gui().isGuiOnScreen());
  // Hidden under an inactive parent, the panel still counts by its own flag.
  gui().guiOption->parent()->SetActive(false);
  EXPECT_TRUE(gui().isGuiOnScreen());
  gui().guiOption->parent()->SetActive(true);
  gui().onClickCloseGui();
  EXPECT_FALSE(gui().isGuiOnScreen());
}

TEST_F(GuiPlayScene, BackgroundsWrapAndTheNamedSwitchAdvancesTheNumber) {
  // Reads the sprite's path from the scene object itself, since the number and the picture can
  // part ways when a picture is named.
  auto shown_sprite = [&] {
    return engine.activeScene().FindIncludingInactive("background")->GetComponent<engine::SpriteRenderer>()->sprite;
  };
  EXPECT_EQ(GuiController::m_currenBackground, 13);
  EXPECT_EQ(shown_sprite(), "Background/GuiGP13");
  // Left counts upwards: from 13, the last number, it wraps to 1, and right then wraps back from 1
  // to 13.
  gui().onClickOptionLeft();
  EXPECT_EQ(GuiController::m_currenBackground, 1);
  EXPECT_EQ(shown_sprite(), "Background/GuiGP1");
  gui().onClickOptionRight();
  EXPECT_EQ(shown_sprite(), "Background/GuiGP13");
  GuiController::m_currenBackground = 5;
  // A named picture is shown instead of the numbered one, but the number still moves on, from 5 to
  // 6.
  gui().onClickOptionLeft("GuiGPMoney");
  EXPECT_EQ(GuiController::m_currenBackground, 6);
  EXPECT_EQ(shown_sprite(), "Background/GuiGPMoney");
  gui().onClickOptionLeft("NoSuchPicture");
  EXPECT_EQ(shown_sprite(), "") << "a path that loads nothing clears the picture";
}

TEST_F(GuiPlayScene, CausticsTurnToEdgeFramesInFullPowerMode) {
  // Starts at 15 so that one call shows the wrap: the index comes back to 1, in full power mode as
  // well.
  gui().frameIndex = 15;
  GameUpdate::Instance().ChangeFullPowerModeForShooter(2, true);
  gui().NextFrame();
  EXPECT_EQ(gui().frameIndex, 1);
  EXPECT_EQ(gui().backgroundEffect->GetComponent<engine::Image>()->sprite, "Background/EgdeDeepBlue");
  GameUpdate::Instance().ChangeFullPowerModeForShooter(2, false);
  // With the mode off, the next call returns to the caustics series, so the edge picture does not
  // stick.
  gui().NextFrame();
  EXPECT_EQ(gui().backgroundEffect->GetComponent<engine::Image>()->sprite,
            "Background/BackgroundEffect/CausticsRender_03");
}

TEST_F(GuiPlayScene, InterfacePassScalesToTheReferenceScreen) {
  // Twice the 960 by 560 reference in both directions, so each scale factor must come out as 2.
  engine.camera().SetScreenSize(1920, 1120);
  // The scale is worked out during a frame, so one has to run after the screen size changes.
  engine.Step();
  EXPECT_FLOAT_EQ(gui().guiScale.x, 2.0f);
  EXPECT_FLOAT_EQ(gui().guiScale.y, 2.0f);
}

TEST_F(GuiPlayScene, CannonButtonsMoveTheGunTypeWithinItsRange) {
  // The gun type is a static with the range 0 to 13. Down at 0 and up at 13 leave it alone, and
  // two steps up from 0 give 2.
  PlayerController::typeGun = 0;
  gui().onClickCannonDown();
  EXPECT_EQ(PlayerController::typeGun, 0);
  gui().onClickCannonUp();
  gui().onClickCannonUp();
  EXPECT_EQ(PlayerController::typeGun, 2);
  PlayerController::typeGun = 13;
  gui().onClickCannonUp();
  EXPECT_EQ(PlayerController::typeGun, 13);
}

TEST_F(GuiPlayScene, HomeSubmitsLeavesThroughTheFaderAndDisconnectsTheChat) {
  PlayerController::setPlayerScore(5000);  // a positive balance: no submission lock
  const std::int64_t submissions = GuiController::submissionsSent;
  ASSERT_TRUE(ChatOn());
  gui().onClickHome();
  EXPECT_FALSE(ChatOn());
  // Both calls submit the score, hence the two extra submissions, but the fader is asked for only
  // one load, as checked at the end.
  gui().onClickHome();  // the second request meets a running fade
  EXPECT_EQ(GuiController::submissionsSent, submissions + 2);
  engine.Step();
  engine.Step();
  EXPECT_EQ(engine.activeScene().name(), "MainMenu");
  EXPECT_EQ(AutoFade::m_Instance->loadsRequested(), 1);
}

// The page uses 20 x the whole part of width / 960 as its font size, and 20 below 960 pixels,
// where 0 could not be read.
TEST_F(GuiPlayScene, StatisticsFontSizeFollowsTheScreenWidth) {
  auto font = [&] {
    return engine.activeScene().FindIncludingInactive("txt20x")->GetComponent<engine::Text>()->fontSize;
  };
  for (auto [width, size] : {std::pair{800, 20}, std::pair{960, 20}, std::pair{1920, 40}}) {
    engine.camera().SetScreenSize(width, 560);
    gui().onClickStatictisOpen();
    EXPECT_EQ(font(), size) << width << " pixels";
  }
  EXPECT_EQ(Text("txt2x"), "0");
}

// The in-game menu's statistics and fish-type buttons show their pages; the fish-type page shows
// each fish type's figure with the score range the tables give it.
TEST_F(GuiPlayScene, TheMenusStatisticsAndFishTypeButtonsShowTheirPages) {
  engine::Scene& scene = engine.activeScene();
  for (const auto& [button, page] : {std::pair{"btnStatictisOpen", "PanelStatictis"}, std::pair{"btnFishTypeOpen", "PanelFishType"}}) {
    SCOPED_TRACE(button);
    engine::GameObject* object = scene.FindIncludingInactive(button);
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(scene.FindIncludingInactive(page)->activeSelf());
    object->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(scene.FindIncludingInactive(page)->activeInHierarchy());
  }
  EXPECT_EQ(Text("txt20x"), "0");
  engine::GameObject* types = scene.FindIncludingInactive("FishTypes");
  ASSERT_NE(types, nullptr);
  ASSERT_EQ(types->children().size(), Constant::fishTypeScore.size() / 2);
  for (std::size_t k = 0; k < types->children().size(); ++k) {
    engine::GameObject* cell = types->children()[k];
    const std::int32_t low = Constant::fishTypeScore[2 * k], high = Constant::fishTypeScore[2 * k + 1];
    const std::string range = low == high ? "x" + std::to_string(low) : "x" + std::to_string(low) + " - x" + std::to_string(high);
    EXPECT_EQ(cell->Find("Score")->GetComponent<engine::Text>()->text, range) << k;
    const auto* figure = scene.FindIncludingInactive(cell->name() + "Figure")->GetComponent<engine::SpriteRenderer>();
    ASSERT_EQ(figure->interfaceElement.get(), cell->Find("Figure")) << k << ": drawn on its place in the page";
    const std::string sprite = figure->sprite;
    EXPECT_EQ(sprite.rfind("fish/", 0), 0u) << k << ": " << sprite;
    EXPECT_NE(engine.resources().FindFigure(sprite), nullptr) << k << ": " << sprite << " is drawn";
  }
}

// A social app link that cannot be opened (an unknown scheme fails at once) opens the web page.
TEST_F(GuiPlayScene, SocialPageOpensTheWebPageWhenTheAppLinkFails) {
  GuiController::facebookAppURL = "fishapp://profile/1";
  GuiController::facebookURL = "https://social.example/page";
  gui().onClickMainMenuGotoFacebook();
  // The web page may open some frames after the click, so up to 30 frames are allowed; the loop
  // ends as soon as an address is opened.
  for (int i = 0; i < 30 && engine.device().openedUrls().empty(); ++i) engine.Step();
  // Exactly one address: the app link that failed must not be listed as opened.
  ASSERT_EQ(engine.device().openedUrls().size(), 1u);
  EXPECT_EQ(engine.device().openedUrls()[0], "https://social.example/page");
}

// The scene's buttons reach their handlers by the handlers' names.
TEST_F(GuiPlayScene, SceneButtonsAreBoundByHandlerName) {
  // Walks the scene and keeps the first button that has the handler, or returns null if there is
  // none.
  auto button = [&](const char* handler) {
    engine::Button* found = nullptr;
    engine.activeScene().Walk([&](engine::GameObject& object) {
      auto* b = object.GetComponent<engine::Button>();
      if (!found && b && b->HasHandler(handler)) found = b;
    });
    return found;
  };
  // Handlers are matched by their text, so renaming one in the controller without changing the
  // scene would leave its button without effect; this list catches that.
  for (const char* handler :
       {"onClickMessageOK", "onClickMessageClose", "onClickOptionOpen", "onClickOptionClose", "onClickOptionLeft",
        "onClickOptionRight", "onClickFishTypeOpen", "onClickFishTypeClose", "onClickStatictisOpen",
        "onClickStatictisClose", "onClickLuckyWheelOpen", "onClickLuckyWheelClose", "onClickHome", "onClickGameExit",
        "onClickGameIGM", "onClickCannonUp", "onClickCannonDown"}) {
    EXPECT_NE(button(handler), nullptr) << handler;
  }
  // Clicking a few of the buttons shows that the names also lead to the right methods, not merely
  // that they are registered.
  button("onClickOptionOpen")->Click();
  EXPECT_TRUE(gui().guiOption->activeSelf());
  button("onClickOptionClose")->Click();
  EXPECT_FALSE(gui().guiOption->activeSelf());
  GuiController::showMessage(9, false, GameUpdate::kReturnToMenuText, true);
  button("onClickMessageClose")->Click();
  EXPECT_FALSE(panel().activeSelf());
  EXPECT_EQ(GuiController::m_MessageCurrent, 0);
}

}  // namespace
