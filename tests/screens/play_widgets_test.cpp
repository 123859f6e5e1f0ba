// The play screen's bar, popup, ticker and notice, as the shipped play scene builds them, driven by
// pointer input and frames.
#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/panel_mover.h"
#include "engine/preferences.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "play/game_update.h"
#include "play/player_controller.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "screens/auto_blink_text.h"
#include "screens/button_all_screen_controller.h"
#include "screens/camera_controler.h"
#include "screens/button_controller.h"
#include "screens/drag_controller.h"
#include "screens/gui_controller.h"
#include "screens/notification_effect_controller.h"
#include "screens/panel_confirm_quit_controller.h"
#include "screens/scrollable_text.h"
#include "screens/system_message_text_ctrl.h"
#include "screens/tab_button.h"
#include "screens/tabs_manager.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "state/util.h"
#include "tests/screens/play_scene_fixture.h"
#include "tests/support/test_world.h"

namespace {

using engine::Vector2;

// Runs the play screen's widgets in the loaded scene, frame by frame, and checks positions,
// scales, flags and texts after set numbers of frames. Most tests call Load, let the opening
// slides run out, press objects with Tap or call a controller directly, then wait with Frames
// before they look. The frame counts carry the timing: 60 frames stand for a second, so 30 cover a
// slide and 4 * 60 the toggle's pause. Some tests add objects of their own to the scene, and these
// need a frame to start before they are checked.
class PlayWidgets : public screentest::PlaySceneFixture {
 protected:
  // In screen pixels, as pointer input expects, while Anchored gives the position relative to the
  // element's anchors, as the slides and the dragging move it. The two are not interchangeable.
  Vector2 Centre(const char* name) {
    return Object(name).GetComponent<engine::RectTransform>()->ScreenRect().center();
  }
  Vector2 Anchored(const char* name) { return Object(name).GetComponent<engine::RectTransform>()->anchoredPosition; }
  // Where the bar part's slide puts it: in (shown) or out (away).
  float In(const char* name) { return Object(name).GetComponent<engine::PanelMover>()->endPoint().x; }
  float Out(const char* name) { return Object(name).GetComponent<engine::PanelMover>()->startPoint().x; }
  // Takes the centre at the moment of the call, so a sliding part must have come to rest on the
  // screen first. Uses up two frames, which count towards the waits around it.
  void Tap(const char* name) {
    const Vector2 p = Centre(name);
    engine.input().PointerDown(engine::Input::kMouse, p);
    engine.Step();
    engine.input().PointerUp(engine::Input::kMouse, p);
    engine.Step();
  }
  void Frames(int n) { engine.StepFrames(n); }
  ButtonController& bar() { return *Object("RightBar").GetComponent<ButtonController>(); }
  PanelConfirmQuitController& popup() { return *Object("PopupHolder").GetComponent<PanelConfirmQuitController>(); }
};

TEST_F(PlayWidgets, TheBarTogglesOpenAndAPressWithinFourSecondsFindsItsButtonsDisabled) {
  Load();
  // The slides must have ended, since the positions below are compared for exact equality with the
  // slide's end points.
  Frames(30);
  EXPECT_EQ(Anchored("RightBar_A").x, In("RightBar_A")) << "a user's bar starts closed: A in";
  EXPECT_EQ(Anchored("RightBar_B").x, Out("RightBar_B")) << "and B out";

  Tap("btnRightBar");
  Frames(30);
  EXPECT_TRUE(bar().m_RightBar_IsOn);
  EXPECT_EQ(Anchored("RightBar_B").x, In("RightBar_B")) << "the open bar slid in";
  EXPECT_EQ(Anchored("RightBar_A").x, Out("RightBar_A"));
  EXPECT_FALSE(Object("btnRightBar").GetComponent<engine::Button>()->interactable);

  // About 30 frames after the first click, half a second into the four, so this press must change
  // nothing.
  Tap("btnRightBar");  // within 4 s: the toggle is disabled
  Frames(10);
  EXPECT_TRUE(bar().m_RightBar_IsOn);

  // Since the first click 30 + 2 + 10 + 240 = 282 frames have passed, beyond the 240 of the pause.
  Frames(4 * 60);
  EXPECT_TRUE(Object("btnRightBar").GetComponent<engine::Button>()->interactable);
  Tap("btnRightBar");
  Frames(30);
  EXPECT_FALSE(bar().m_RightBar_IsOn);
  EXPECT_EQ(Anchored("RightBar_A").x, In("RightBar_A"));
}

TEST_F(PlayWidgets, EveryBarButtonClosesTheBarBeforeItActs) {
  Load();
  Frames(5);
  Tap("btnRightBar");
  Frames(30);
  // Two effects are expected from one press: the bar slides out and the button's own panel opens.
  Tap("btnBarIGM");
  Frames(30);
  EXPECT_FALSE(bar().m_RightBar_IsOn);
  EXPECT_EQ(Anchored("RightBar_B").x, Out("RightBar_B"));
  EXPECT_TRUE(Object("PanelOption").activeSelf()) << "then the options panel opens";
}

// The toggle's drawn mark says where its next click moves the bar: in from the right edge while
// the bar is closed, back out while it is open, whichever way the bar was closed.
TEST_F(PlayWidgets, TheBarsToggleShowsWhichWayItsNextClickMovesTheBar) {
  Load();
  Frames(5);
  // A function rather than a stored value, so that each check reads the mark as it is then.
  const auto mark = [this] { return Object("btnRightBar").GetComponent<engine::Button>()->mark; };
  EXPECT_EQ(mark(), "left") << "closed: the bar comes in leftwards";
  Tap("btnRightBar");
  Frames(30);
  ASSERT_TRUE(bar().m_RightBar_IsOn);
  EXPECT_EQ(mark(), "right") << "open: the bar goes back out to the right";
  Tap("btnBarIGM");
  Frames(30);
  ASSERT_FALSE(bar().m_RightBar_IsOn);
  EXPECT_EQ(mark(), "left") << "a bar button closed it";
  // The toggle is still off from its first click, about 62 frames ago; without this wait the next
  // tap would not open the bar.
  Frames(4 * 60);
  Tap("btnRightBar");
  Frames(30);
  Tap("btnGameIGM");  // the in-game menu's opener closes an open bar too
  Frames(30);
  ASSERT_FALSE(bar().m_RightBar_IsOn);
  EXPECT_EQ(mark(), "left");
}

TEST_F(PlayWidgets, AnotherUserTypeKeepsTheScenesLayout) {
  Load("demo");
  Frames(30);
  EXPECT_EQ(Anchored("RightBar_A").x, In("RightBar_A"));
  EXPECT_FALSE(bar().m_RightBar_IsOn);
}

TEST_F(PlayWidgets, ThePopupIsInvisibleUntilItSlidesInAndDisablesItsButtonsForHalfASecond) {
  Load();
  Frames(2);
  engine::GameObject& dialog = Object(PanelConfirmQuitController::kMiniGamePopup);
  // Hidden here means a horizontal scale of 0, and shown a scale of 1.
  EXPECT_EQ(dialog.localScale().x, 0.0f);
  popup().OnButton_Bar();
  // Checked before a frame has run: the close button must be off from the call itself, so that it
  // cannot be pressed during the slide.
  EXPECT_FALSE(Object("btnPopupClose").GetComponent<engine::Button>()->interactable);
  Frames(30);
  EXPECT_TRUE(popup().m_showPanelConfirmQuitGame);
  EXPECT_EQ(dialog.localScale().x, 1.0f);
  EXPECT_TRUE(Object("btnPopupClose").GetComponent<engine::Button>()->interactable);

  Tap("btnPopupClose");
  Frames(30);
  EXPECT_FALSE(popup().m_showPanelConfirmQuitGame);
  EXPECT_EQ(dialog.localScale().x, 0.0f) << "slid out and hidden again";
}

TEST_F(PlayWidgets, TheDraggedPopupStaysInsideTheScreenAndTheTouchFlagFollowsTheHandle) {
  Load();
  Frames(2);
  popup().ToggleBar();
  Frames(30);
  // Both taken after the slide has ended, because the handle moves with the popup.
  const Vector2 grip = Centre("DragBar");
  const Vector2 start = Anchored(PanelConfirmQuitController::kMiniGamePopup);
  auto& input = engine.input();
  input.PointerDown(engine::Input::kMouse, grip);
  engine.Step();
  EXPECT_EQ(GuiController::me->isTouchMiniGame, 1);
  // Pointer positions are measured from the grip, not from the last move, and the popup follows
  // one unit for a pixel.
  input.PointerMove(engine::Input::kMouse, grip + Vector2{100.0f, -50.0f});
  engine.Step();
  Vector2 moved = Anchored(PanelConfirmQuitController::kMiniGamePopup);
  EXPECT_FLOAT_EQ(moved.x, start.x + 100.0f);
  EXPECT_FLOAT_EQ(moved.y, start.y - 50.0f);
  // Far enough right that the right edge would leave the screen: refused as a whole.
  input.PointerMove(engine::Input::kMouse, grip + Vector2{300.0f, -60.0f});
  // The 10 further units down are dropped together with the move to the right: the popup stays at
  // +100, -50 and does not slide along the edge.
  engine.Step();
  moved = Anchored(PanelConfirmQuitController::kMiniGamePopup);
  EXPECT_FLOAT_EQ(moved.x, start.x + 100.0f);
  EXPECT_FLOAT_EQ(moved.y, start.y - 50.0f);
  EXPECT_EQ(GuiController::me->isTouchMiniGame, 1) << "still held";
  input.PointerUp(engine::Input::kMouse, grip + Vector2{300.0f, -60.0f});
  engine.Step();
  EXPECT_EQ(GuiController::me->isTouchMiniGame, 0);
}

TEST_F(PlayWidgets, APopupHiddenWhileItsHandleIsHeldLetsTheCannonFireAgain) {
  Load();
  Frames(2);
  popup().ToggleBar();
  Frames(30);
  engine.input().PointerDown(engine::Input::kMouse, Centre("DragBar"));
  engine.Step();
  ASSERT_EQ(GuiController::me->isTouchMiniGame, 1);
  // The pointer is still down and no release is sent, so the flag has to be cleared by the hiding
  // itself. Left at 1, it would keep the cannon from firing.
  Object(PanelConfirmQuitController::kMiniGamePopup).SetActive(false);
  engine.Step();
  EXPECT_EQ(GuiController::me->isTouchMiniGame, 0);
}

TEST_F(PlayWidgets, TheTickerScrollsTwoPassesThenHidesAndHidesAtOnceWithoutAMessage) {
  Load();
  Constant::m_MessageToUser = "Bảo trì lúc 22 giờ";  // after the start, which shows and empties it
  engine::GameObject& panel = Object("EventInfoNotification");
  panel.SetActive(true);
  engine.Step();
  EXPECT_EQ(Object("ScrollObject").GetComponent<engine::Text>()->text, "Bảo trì lúc 22 giờ");
  const float x0 = Anchored("ScrollObject").x;
  Frames(10);
  EXPECT_GT(Anchored("ScrollObject").x, x0) << "it moves right";
  auto& ticker = *Object("ScrollObject").GetComponent<ScrollableText>();
  // Allows 820 frames a pass, 1640 for both, after which the ticker has counted 2 and switched its
  // own panel off.
  Frames(2 * 820);
  EXPECT_EQ(ticker.count, 2);
  EXPECT_FALSE(panel.activeSelf());

  // With nothing to show, the panel must be gone again after one frame, without a pass.
  Constant::m_MessageToUser.clear();
  panel.SetActive(true);
  engine.Step();
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(PlayWidgets, TheNoticeRunsOncePerStartAndAFadeWithoutRiseDividesNothing) {
  Load();
  auto& notice = *Object("SystemMessageText").GetComponent<NotificationEffectController>();
  Frames(2);
  // The steps as seen below: 0 while moving out, 1 on the way back, 2 at rest.
  EXPECT_EQ(notice.m_currStep, 2) << "stopped until started";
  const float home = Anchored("SystemMessageText").x;
  notice.startEffect();
  int frames = 0;
  // The limit of 100 keeps a notice that does not advance from hanging the test. 200 units at 4 a
  // frame take 50 frames, and counts from 49 to 53 pass.
  for (; notice.m_currStep == 0 && frames < 100; ++frames) engine.Step();
  EXPECT_EQ(notice.m_currStep, 1);
  EXPECT_NEAR(frames, 51, 2) << "200 units at 4 a frame";
  EXPECT_EQ(Anchored("SystemMessageText").x, home + 200.0f);
  // The way back is as long as the way out, so 60 frames leave room for it to end at step 2.
  Frames(60);
  EXPECT_EQ(notice.m_currStep, 2) << "no loop: it stops at home";
  EXPECT_EQ(Anchored("SystemMessageText").x, home);

  // A fade-up notice of no height: no division by zero, the text empties and keeps its colour.
  engine::GameObject& o = engine.activeScene().CreateObject("fade", &Object("CanvasGP"));
  o.AddComponent<engine::RectTransform>(100.0f, 20.0f);
  auto& text = o.AddComponent<engine::Text>();
  text.text = "x";
  auto& fade = o.AddComponent<NotificationEffectController>();
  fade.m_effect = NotificationEffect::FadeUp;
  fade.IsLoop = true;
  // Looping is on, yet a fade with no height must come to rest at step 2 instead of starting over.
  Frames(3);
  EXPECT_EQ(fade.DeltaAlpha, 0.0f);
  EXPECT_EQ(text.text, "");
  EXPECT_EQ(text.color.a, 1.0f);
  EXPECT_EQ(fade.m_currStep, 2);
}

TEST_F(PlayWidgets, TheBlinkingTextChangesColourEveryFiveFramesInItsCycle) {
  Load();
  engine::GameObject& o = engine.activeScene().CreateObject("blink", &Object("CanvasGP"));
  o.AddComponent<engine::RectTransform>(100.0f, 20.0f);
  auto& text = o.AddComponent<engine::Text>();
  auto& blink = o.AddComponent<AutoBlinkText>();
  blink.m_autoBlinkText = text.ref<engine::Text>();
  blink.m_duration = 1.0f;
  // Black differs from the first colour of the cycle, so the first change can be seen.
  text.color = engine::Color::Black();
  engine.Step();  // start, and the first countdown step
  Frames(4);
  EXPECT_EQ(text.color, AutoBlinkText::ColorAt(0)) << "blue after five frames";
  Frames(4);
  // Frame 9: the colour has to hold until the tenth.
  EXPECT_EQ(text.color, AutoBlinkText::ColorAt(0));
  Frames(1);
  EXPECT_EQ(text.color, AutoBlinkText::ColorAt(1)) << "red five frames later";
  // Colour k appears at frame 5 * (k + 1). These 25 frames lead from frame 10 to 35, which gives k
  // = 6, and with six colours that is the first again.
  Frames(5 * 5);
  EXPECT_EQ(text.color, AutoBlinkText::ColorAt(0)) << "and round again after cyan";
}

TEST_F(PlayWidgets, TabButtonsFindTheirPageByTheLastDigitOfTheirName) {
  Load();
  engine::Scene& scene = engine.activeScene();
  // Page 3 is for the digit in "tab3"; page 0 is for "tabX", whose last character is no digit and
  // counts as 0.
  for (int n : {0, 3}) {
    engine::GameObject& page = scene.CreateObject("TabPanel" + std::to_string(n));
    page.AddComponent<engine::RectTransform>(10.0f, 10.0f);
    page.AddComponent<TabPanel>();
  }
  auto& three = scene.CreateObject("tab3").AddComponent<TabButton>();
  auto& letter = scene.CreateObject("tabX").AddComponent<TabButton>();
  // The tabs read their number and look up their page when they start, so the pages are made
  // before this frame.
  engine.Step();
  EXPECT_EQ(three.tabID, 3);
  EXPECT_EQ(letter.tabID, 0);
  ASSERT_TRUE(three.tabPanel);
  EXPECT_EQ(three.tabPanel->gameObject().name(), "TabPanel3");
  auto& tabs = scene.CreateObject("tabs").AddComponent<TabsManager>();
  // The second click has to undo the first: page 3 opens and is then hidden as page 0 takes its
  // place.
  tabs.OnClickTabButton(three);
  tabs.OnClickTabButton(letter);
  EXPECT_FALSE(three.tabPanel->gameObject().activeSelf());
  EXPECT_TRUE(letter.tabPanel->gameObject().activeSelf());
}

// The way between the main game and the mini-games knows both popups, and loads no scene over
// the play: the play goes on with its one interface controller and play state.
TEST_F(PlayWidgets, TheScreensControllerLoadsNoSceneOverThePlay) {
  Load();
  auto* screens = Object("CanvasGP").GetComponent<ButtonAllScreenController>();
  ASSERT_NE(screens, nullptr);
  EXPECT_EQ(screens->PopupMiniGameTaiXiu.get(), &Object(PanelConfirmQuitController::kMiniGamePopup));
  EXPECT_EQ(screens->PopupSlotGame.get(), &Object("PanelSlotGame"));
  // Kept as a plain address to compare later; a play scene loaded anew would bring another
  // controller.
  GuiController* gui = GuiController::me.get();
  // Has to exist before the two calls below, as it is their messages that are checked.
  engine::LogCapture log;
  screens->gotoMinigame();
  screens->gobackMainGame();
  // Gives a requested load time to happen, so that the checks below would notice it.
  Frames(5);
  EXPECT_FALSE(engine.sceneLoadPending());
  EXPECT_EQ(engine.activeScene().name(), "game");
  EXPECT_EQ(GuiController::me.get(), gui);
  int playStates = 0;
  // The comparison adds 1 for a matching name and 0 otherwise; a second play scene over this one
  // would raise the count to 2.
  engine.activeScene().Walk([&](engine::GameObject& o) { playStates += o.name() == "GameUpdate"; });
  EXPECT_EQ(playStates, 1);
  EXPECT_TRUE(log.contains("\"game\" (build index 1) is not loaded")) << log.text();
  EXPECT_TRUE(log.contains("\"MainMenu\" (build index 0) is not loaded")) << log.text();
}

// The camera's and the notice line's controllers sit on their objects and leave the camera and
// the notice to the engine and the notice effect.
TEST_F(PlayWidgets, TheCameraAndTheNoticeLineKeepTheirControllers) {
  Load();
  EXPECT_NE(Object("Main Camera").GetComponent<CameraControler>(), nullptr);
  engine::GameObject& line = Object("SystemMessageText");
  EXPECT_NE(line.GetComponent<SystemMessageTextCtrl>(), nullptr);
  // A copy taken before the wait, so that a camera moved during the 60 frames would differ from
  // it.
  const engine::Vector3 camera = engine.camera().Position();
  const float home = Anchored("SystemMessageText").x;
  Frames(60);
  EXPECT_EQ(engine.camera().Position().x, camera.x);
  EXPECT_EQ(engine.camera().Position().y, camera.y);
  EXPECT_EQ(Anchored("SystemMessageText").x, home) << "the notice waits for its start";
  // Shows that the notice stood still for want of a start, not because it cannot move.
  line.GetComponent<NotificationEffectController>()->startEffect();
  Frames(10);
  EXPECT_GT(Anchored("SystemMessageText").x, home) << "and then runs";
}

}  // namespace
