// The slot panel's screen, dialogs and double-up game, as the shipped content builds them, driven
// by pointer taps, keys and frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/slot_machine.h"
#include "content/slot_panel.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/event_system.h"
#include "engine/rect_mask.h"
#include "engine/rect_transform.h"
#include "engine/text_measure.h"
#include "engine/text.h"
#include "engine/time.h"
#include "engine/toggle.h"
#include "minigames/slot/scene_slot_game.h"
#include "minigames/slot/slot_game.h"
#include "minigames/slot/uisg_reel.h"
#include "minigames/slot/ui_card.h"
#include "minigames/slot/ui_double_game.h"
#include "minigames/slot/uisg_message.h"
#include "minigames/slot/uisg_shop.h"
#include "minigames/slot/zor_setting.h"
#include "play/player_controller.h"
#include "screens/gui_controller.h"
#include "state/constant.h"
#include "tests/minigames/slot_deck.h"
#include "tests/support/test_world.h"

namespace {

using Zor::SceneSlotGame;
using Zor::SlotGame;
using Zor::UICard;
using Zor::UIDoubleGame;

// Symbol ids of the shipped table.
enum : int { CHERRY = 0, LEMON = 1, PLUM = 3, SCATTER = 11 };

// Cherries on reels 0..2, plums on 3 and 4: every line pays cherry for 3.
const std::vector<int> kCherries = {CHERRY, CHERRY, CHERRY, CHERRY, CHERRY, CHERRY, CHERRY, CHERRY, CHERRY,
                                    PLUM,   PLUM,   PLUM,   PLUM,   PLUM,   PLUM};

// Taps, keys and lookups over the active scene.
class PanelDriver : public testsupport::WorldTest {
 protected:
  // An object by its name, or by a path from a named object ("SGShop/Dialog/Notice").
  engine::GameObject& Object(const std::string& name) {
    // Only the first slash splits the name: "SGShop/Dialog/Notice" looks up "SGShop" in the scene,
    // then "Dialog/Notice" below it. Without a slash, substr gets npos as its length and takes the
    // whole name.
    const std::size_t slash = name.find('/');
    // Inactive objects are found too, so a test can ask about a closed dialog or a hidden button
    // without the lookup failing.
    engine::GameObject* o = engine.activeScene().FindIncludingInactive(name.substr(0, slash));
    if (o && slash != std::string::npos) o = o->Find(name.substr(slash + 1));
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // Counts the parents as well: a button whose own flag is on still reads as inactive while the
  // dialog around it is closed.
  bool Active(const std::string& name) { return Object(name).activeInHierarchy(); }
  void Tap(const std::string& name) {
    // The press goes to a point on the screen, not to the object, so whatever lies on top at that
    // point receives it. The object needs a RectTransform, and its position is read before the
    // press.
    const engine::Vector2 p = Object(name).GetComponent<engine::RectTransform>()->ScreenRect().center();
    engine.input().PointerDown(engine::Input::kMouse, p);
    // Press and release fall in separate frames, so a tap costs two steps. Tests that look at the
    // state right after a tap see it two frames on, for example with a spin already begun.
    engine.Step();
    engine.input().PointerUp(engine::Input::kMouse, p);
    engine.Step();
  }
  void Key(engine::Key key) {
    // Works like a tap, with one step while the key is down and one after its release, so a dialog
    // has had two frames to react when this returns.
    engine.input().PressKey(key);
    engine.Step();
    engine.input().ReleaseKey(key);
    engine.Step();
  }
  std::string Text(const std::string& name) { return Object(name).GetComponent<engine::Text>()->text; }
  std::string MessageText() {
    // A closed dialog gives an empty string, so text left over from an earlier message can't be
    // mistaken for a message on show.
    engine::GameObject& m = Object("SGMessage");
    return m.activeSelf() ? m.Find("Dialog/Info")->GetComponent<engine::Text>()->text : "";
  }
  SceneSlotGame& screen() { return *SceneSlotGame::instance.get(); }
  SlotGame& slot() { return *screen().Slot.get(); }
  // Reads the score of the seat the user holds, the same figure that bets are taken from and wins
  // are added to.
  std::int32_t Seat() { return Constant::GetScoreByShooter(PlayerController::m_posShooter); }
  // Steps until the machine is idle again (reels, lines and splashes done); false when it never is.
  bool RunToIdle(int maxFrames = 3000) {
    for (int f = 0; f < maxFrames; ++f) {
      // Both flags must be off: InSpin covers the running reels, InResult the lines and splashes
      // after them. An idle machine returns at once with no frame stepped, so call this only after
      // the spin has started.
      if (!slot().InSpin && !slot().InResult) return true;
      engine.Step();
    }
    return false;
  }
};

// The slot panel alone on a canvas, open, the user in seat 0 with 1000 points: no sea draws from
// the engine's random, so a test can script the reels.
class SlotPanel : public PanelDriver {
 protected:
  void SetUp() override {
    // Seat and score are set before the scene loads, so the panel finds 1000 points from its first
    // frame and the credit has a known start.
    PlayerController::m_posShooter = 0;
    Constant::SetScoreUser(1000);
    content::RegisterSlotTemplates(engine);
    // Only registers the builder under a name; the objects come into being when LoadScene runs it
    // below. The panel gets its RectTransform and Image first, and BuildSlotPanel then fills it.
    engine.resources().RegisterScene("slotpanel", [](engine::Scene& scene) {
      engine::GameObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<engine::Canvas>();
      engine::GameObject& panel = scene.CreateObject("PanelSlotGame", &canvas);
      panel.AddComponent<engine::RectTransform>(960.0f, 560.0f);
      panel.AddComponent<engine::Image>();
      content::BuildSlotPanel(panel);
    });
    ASSERT_TRUE(engine.LoadScene("slotpanel"));
    engine.StepFrames(2);
    // A fatal failure in SetUp makes gtest skip the test body, so the helpers that dereference the
    // screen's instance don't run without one.
    ASSERT_TRUE(SceneSlotGame::instance);
  }

  // A spin from the spin button whose deck (reel-major, rows bottom-up) is `deck`: its draws are
  // queued on the frame the deck is drawn.
  void SpinDeck(const std::vector<int>& deck) {
    // The tap itself steps two frames, so the spin has already aged a little when the loop below
    // starts watching it.
    Tap("btnSpin");
    ASSERT_TRUE(slot().InSpin);
    // ActiveReel stays at -1 until the deck is drawn, which is what ends the loop. The bound of
    // 100 frames turns a spin that draws no deck into a failed comparison below instead of a hang.
    for (int frame = 0; slot().ActiveReel == -1 && frame < 100; ++frame) {
      // Looks one step ahead, so the draws are queued just before the step that takes SpinAge past
      // 0.5. With a step of 0.02, an age of 0.49 leads to 0.51 and queues them, while 0.47 leads
      // to 0.49 and simply steps.
      if (slot().SpinAge + engine::Time::kFixedStep > 0.5f) {
        engine.random().Script(slottest::DrawsFor(slot(), deck));
      }
      engine.Step();
    }
    // Confirms that the scripted draws produced the wanted deck. Were the order of draws in the
    // machine to change, the test would stop here rather than at a puzzling win further on.
    ASSERT_EQ(slot().Deck, deck);
  }
  // A spin from the spin button whose reels show cherries on 0..2: every active line pays.
  void WinningSpin() {
    // An ASSERT inside SpinDeck returns only from SpinDeck. The wrapper makes this helper stop as
    // well, instead of waiting on a spin that went wrong.
    ASSERT_NO_FATAL_FAILURE(SpinDeck(kCherries));
    ASSERT_TRUE(RunToIdle());
  }
  // A spin whose reels show nothing that pays.
  void LosingSpin() {
    // Fifteen values are five reels of three rows, here all cherry, all plum, all cherry and so
    // on. Whatever rows a line passes through, it reads cherry, plum, cherry, plum, cherry, so its
    // run from the left is one symbol long.
    ASSERT_NO_FATAL_FAILURE(SpinDeck({CHERRY, CHERRY, CHERRY, PLUM, PLUM, PLUM, CHERRY, CHERRY, CHERRY, PLUM, PLUM,
                                      PLUM, CHERRY, CHERRY, CHERRY}));
    ASSERT_TRUE(RunToIdle());
  }
};

TEST_F(SlotPanel, TheCreditShowsTheSeatScoreFromTheStart) {
  // The shown credit runs towards its value over several frames, so the texts are read only after
  // it has had time to arrive.
  engine.StepFrames(120);
  EXPECT_EQ(Text("textGold"), "1,000.00");
  EXPECT_EQ(Text("textTotalWin"), "0.00");
  EXPECT_FALSE(Active("btnDouble"));
}

TEST_F(SlotPanel, APaidSpinRunsTheCreditDownByTheBetAndAWinRunsItUp) {
  const float bet = slot().rules.TotalBet;
  ASSERT_GT(bet, 0.0f);
  Tap("btnSpin");
  EXPECT_TRUE(slot().InSpin);
  // The bet leaves the seat when the spin starts, not when the reels stop, so the lower score is
  // checked while the machine still spins.
  EXPECT_EQ(Seat(), 1000 - static_cast<int>(bet));
  engine.StepFrames(10);
  ASSERT_TRUE(RunToIdle());
  engine.StepFrames(120);
  // This first spin isn't scripted and may win anything, so the text is compared with the seat's
  // present score and not with a fixed number.
  EXPECT_EQ(Text("textGold"), Zor::ZorNumber::Format(Seat(), "#,##0.00"));

  // Taken after the random spin, which keeps its outcome out of the sum checked below.
  const std::int32_t before = Seat();
  WinningSpin();
  engine.StepFrames(120);
  ASSERT_GT(slot().gameResult.SpinWin, 0.0f);
  // The seat holds whole points, so bet and win are each cut to an integer on their own. A bet of
  // 20 and a win of 37.5 would move the seat by -20 + 37 = 17.
  EXPECT_EQ(Seat(), before - static_cast<int>(bet) + static_cast<int>(slot().gameResult.SpinWin));
  EXPECT_EQ(Text("textGold"), Zor::ZorNumber::Format(Seat(), "#,##0.00"));
  // The win text shows the amount with its fraction, unlike the seat, which gets only the whole
  // part.
  EXPECT_EQ(Text("textTotalWin"), Zor::ZorNumber::Format(slot().gameResult.GameWin, "#,##0.00"));
  EXPECT_TRUE(Active("btnDouble")) << "shown after the splashes of a winning paid spin";
}

// The engine's refusals reach the user as one message each and change nothing.
TEST_F(SlotPanel, RefusalsAreMessagesAndChangeNothing) {
  struct Case {
    const char* what;
    std::int32_t seat;
    bool spinning;
    const char* message;
  };
  const Case cases[] = {
      {"a balance below the total bet", 0, false, "Không đủ tiền chơi!"},
      {"a spin that is running", 1000, true, "Đang quay số..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts on a new panel, so no message or running spin carries over. The score has
    // to be set after this, because setting up the panel writes 1000 to the seat.
    FreshWorld();
    Constant::SetScoreUser(c.seat);
    // In the spinning case this first tap is accepted and takes its bet. The seat and win are
    // noted afterwards, so the comparison covers only the second tap, the one that is refused.
    if (c.spinning) Tap("btnSpin");
    const std::int32_t seat = Seat();
    const float gameWin = slot().gameResult.GameWin;
    Tap("btnSpin");
    EXPECT_EQ(MessageText(), c.message);
    EXPECT_EQ(Object("SGMessage").Find("Dialog/Title")->GetComponent<engine::Text>()->text, "Lỗi");
    // uiState is 1 while a dialog is up and returns to 0 once it is closed; the automatic spins
    // and the back key behave differently by whether a dialog is open.
    EXPECT_EQ(SceneSlotGame::uiState, 1);
    EXPECT_EQ(Seat(), seat);
    EXPECT_EQ(slot().gameResult.GameWin, gameWin);
    Tap("btnMessageOk");
    engine.StepFrames(10);
    EXPECT_FALSE(Active("SGMessage"));
    EXPECT_EQ(SceneSlotGame::uiState, 0);
  }
}

TEST_F(SlotPanel, AutoSpinsRunOneAfterAnotherAndWaitWhileADialogIsUp) {
  // Enough points for many bets, so a balance that ran out can't be what stops the automatic
  // spins.
  Constant::SetScoreUser(100000);
  Tap("toggleAutoSpin");
  ASSERT_TRUE(screen().toggleAutoSpin->isOn());
  int started = 0;
  // The tap has already stepped two frames and may have started a spin. Beginning from the present
  // state leaves that spin out of the count.
  bool spinning = slot().InSpin;
  for (int f = 0; f < 1800; ++f) {
    engine.Step();
    // Adds one only where InSpin goes from off to on. The states off, on, on, off, on count as 2,
    // however many frames each spin lasts.
    started += slot().InSpin && !spinning;
    spinning = slot().InSpin;
  }
  EXPECT_GE(started, 3) << "each spin follows the result of the one before";

  // A dialog up: the running spin ends, and no other starts however long the dialog is up.
  Zor::UISGShop::Show();
  ASSERT_TRUE(RunToIdle());
  // Noted once the running spin has paid out, so from here a change in the seat could only come
  // from a new spin.
  const std::int32_t seat = Seat();
  for (int f = 0; f < 600; ++f) {
    engine.Step();
    ASSERT_FALSE(slot().InSpin) << "frame " << f;
  }
  EXPECT_EQ(Seat(), seat);
  EXPECT_EQ(SceneSlotGame::uiState, 1);
  // The two frames of the key press are enough for the dialog to close and the next automatic spin
  // to begin, which is why InSpin is checked without further steps.
  Key(engine::Key::Escape);
  EXPECT_FALSE(Active("SGShop"));
  EXPECT_TRUE(slot().InSpin) << "the auto spins go on once it is closed";

  Tap("toggleAutoSpin");
  EXPECT_FALSE(screen().toggleAutoSpin->isOn());
  // Switching the toggle off doesn't cut short the spin in progress. It is left to finish, and
  // only then must the machine stay still.
  ASSERT_TRUE(RunToIdle());
  for (int f = 0; f < 300; ++f) {
    engine.Step();
    ASSERT_FALSE(slot().InSpin) << "off: no more spins, frame " << f;
  }
}

TEST_F(SlotPanel, NoPaidSpinRunsBehindTheDoubleUp) {
  WinningSpin();
  Constant::SetScoreUser(100000);
  Tap("btnDouble");
  ASSERT_TRUE(Active("SGDoubleGame"));
  screen().toggleAutoSpin->SetIsOn(true);
  const float win = slot().gameResult.GameWin;
  const std::int32_t seat = Seat();
  EXPECT_EQ(seat, 100000 - static_cast<std::int32_t>(win)) << "the stake is taken as the game opens";
  engine.StepFrames(300);
  EXPECT_FALSE(slot().InSpin);
  EXPECT_EQ(Seat(), seat);
  Tap("btnDoubleTake");
  EXPECT_EQ(slot().gameResult.GameWin, win) << "taking at once hands over 0";
  EXPECT_EQ(Seat(), 100000) << "and gives the stake back";
  engine.StepFrames(30);
  EXPECT_FALSE(Active("SGDoubleGame"));
  engine.StepFrames(2);
  EXPECT_TRUE(slot().InSpin) << "the automatic spins go on after the game";
  screen().toggleAutoSpin->SetIsOn(false);
}

TEST_F(SlotPanel, TheDoubleUpButtonHidesWhenASpinStartsAndStaysHiddenAfterALoss) {
  WinningSpin();
  ASSERT_TRUE(Active("btnDouble"));
  // This spin isn't scripted, so only the hiding at its start is checked. Its result could bring
  // the button back, and the scripted loss that follows settles the second half.
  Tap("btnSpin");
  EXPECT_FALSE(Active("btnDouble"));
  ASSERT_TRUE(RunToIdle());
  LosingSpin();
  EXPECT_FALSE(Active("btnDouble"));
}

// A spin of 1 line at the first bet wins ten free spins; Max and the bet pressed five times while
// its reels turn select 20 lines at 50. The ten free spins still play 1 line at 1, charge nothing
// and credit what they win; the next paid spin plays the new selection.
TEST_F(SlotPanel, FreeSpinsKeepTheLinesAndBetOfTheSpinThatWonThem) {
  Constant::SetScoreUser(5000);
  ASSERT_EQ(slot().rules.Line, 1);
  ASSERT_FLOAT_EQ(slot().rules.TotalBet, 1.0f);
  // Three scatters; the middle row (line 1) pays nothing.
  ASSERT_NO_FATAL_FAILURE(SpinDeck({SCATTER, LEMON, PLUM, PLUM, CHERRY, SCATTER, SCATTER, LEMON, PLUM, PLUM, CHERRY,
                                    PLUM, PLUM, LEMON, PLUM}));
  Tap("btnMaxLine");
  for (int i = 0; i < 5; ++i) Tap("btnBet");
  ASSERT_TRUE(slot().InSpin) << "pressed while the reels turn";
  ASSERT_FLOAT_EQ(slot().rules.TotalBet, 1000.0f);
  for (int f = 0; f < 3000 && slot().InSpin; ++f) engine.Step();
  ASSERT_EQ(slot().gameResult.NewFreeSpinCount, 10);
  EXPECT_EQ(Seat(), 4999);

  int freeSpins = 0;
  std::int32_t seat = Seat();
  std::int32_t credited = 0;
  bool spinning = false;
  for (int f = 0; f < 60 * 200 && (slot().InSpin || slot().InResult || slot().gameResult.InFreeSpin()); ++f) {
    engine.Step();
    if (slot().InSpin && !spinning) {
      SCOPED_TRACE(freeSpins);
      ++freeSpins;
      EXPECT_EQ(slot().gameResult.Line, 1);
      EXPECT_FLOAT_EQ(slot().gameResult.RealBet, 1.0f);
      EXPECT_EQ(Seat(), seat) << "a free spin charges nothing";
    }
    if (!slot().InSpin && spinning) {
      credited += static_cast<std::int32_t>(slot().gameResult.SpinWin);
      seat = Seat();
    }
    spinning = slot().InSpin;
  }
  EXPECT_EQ(freeSpins, 10);
  EXPECT_EQ(Seat(), 4999 + credited);
  EXPECT_LE(credited, 10 * 3 * 1000) << "ten spins of one line at 1 point";

  const std::int32_t before = Seat();
  Tap("btnSpin");
  EXPECT_EQ(Seat(), before - 1000);
  EXPECT_EQ(slot().gameResult.Line, 20);
  EXPECT_FLOAT_EQ(slot().gameResult.RealBet, 50.0f);
}

// What the player reads above the buttons follows each press at once: the lines, the bet per
// line and what the next spin takes.
TEST_F(SlotPanel, TheShownLinesBetAndTotalFollowTheButtons) {
  Constant::SetScoreUser(100000);
  engine.Step();
  EXPECT_EQ(Text("textLine"), "Lines: 1");
  EXPECT_EQ(Text("textBet"), "Bet: 1");
  EXPECT_EQ(Text("textTotalBet"), "Total Bet: 1");
  struct Press {
    const char* button;
    const char* line;
    const char* bet;
    const char* total;
  };
  const Press presses[] = {
      {"btnLines", "Lines: 2", "Bet: 1", "Total Bet: 2"},     {"btnBet", "Lines: 2", "Bet: 2", "Total Bet: 4"},
      {"btnBet", "Lines: 2", "Bet: 5", "Total Bet: 10"},      {"btnMaxLine", "Lines: 20", "Bet: 5", "Total Bet: 100"},
      {"btnLines", "Lines: 1", "Bet: 5", "Total Bet: 5"},     {"btnBet", "Lines: 1", "Bet: 10", "Total Bet: 10"},
      {"btnBet", "Lines: 1", "Bet: 20", "Total Bet: 20"},     {"btnBet", "Lines: 1", "Bet: 50", "Total Bet: 50"},
      {"btnBet", "Lines: 1", "Bet: 1", "Total Bet: 1"},
  };
  for (const Press& p : presses) {
    Tap(p.button);
    SCOPED_TRACE(p.button);
    EXPECT_EQ(Text("textLine"), p.line);
    EXPECT_EQ(Text("textBet"), p.bet);
    EXPECT_EQ(Text("textTotalBet"), p.total);
  }
  Tap("btnMaxLine");
  Tap("btnBet");
  const std::int32_t before = Seat();
  Tap("btnSpin");
  EXPECT_EQ(Text("textTotalBet"), "Total Bet: 40");
  EXPECT_EQ(Seat(), before - 40) << "the spin takes what the panel showed";
}

// The credit is the seat's score each time the panel is shown, also when the play changed the
// balance while it was closed.
TEST_F(SlotPanel, TheCreditIsTheSeatScoreAgainAfterThePanelIsReopened) {
  engine.StepFrames(120);
  ASSERT_EQ(Text("textGold"), "1,000.00");
  Tap("btnHide");
  ASSERT_FALSE(Object("PanelSlotGame").activeSelf());
  struct Case {
    std::int32_t seat;
    const char* shown;
  };
  for (const Case c : {Case{0, "0.00"}, Case{25, "25.00"}, Case{123456, "123,456.00"}}) {
    Constant::SetScoreUser(c.seat);
    Object("PanelSlotGame").SetActive(true);
    engine.StepFrames(120);
    EXPECT_EQ(Text("textGold"), c.shown) << c.seat;
    Tap("btnHide");
  }
}

// Both lists of the pay table scroll under the wheel and a drag, and every row of each comes
// whole into its view on the way from the first row to the last, its texts readable.
TEST_F(SlotPanel, EveryPayTableRowComesIntoItsViewByTheWheelAndTheLastByADrag) {
  Tap("btnPayTable");
  ASSERT_TRUE(Active("SGPayTable"));
  engine.StepFrames(10);
  const auto box = [](engine::GameObject& o) { return o.GetComponent<engine::RectTransform>()->ScreenRect(); };
  const auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
           inner.x + inner.width <= outer.x + outer.width + 0.01f && inner.y + inner.height <= outer.y + outer.height + 0.01f;
  };
  struct List {
    const char* view;
    const char* content;
    std::size_t rows;
  };
  const std::size_t lineRows = (slot().rules.Lines.size() + 1) / 2;
  std::size_t normals = 0;
  for (const auto& symbol : slot().rules.Symbols) normals += symbol.type == Zor::SymbolType::Normal ? 1 : 0;
  for (const List list : {List{"SymbolScroll", "SymbolContent", normals}, List{"LineScroll", "LineContent", lineRows}}) {
    SCOPED_TRACE(list.view);
    engine::GameObject& view = Object(list.view);
    engine::GameObject& content = Object(list.content);
    ASSERT_EQ(content.children().size(), list.rows);
    const engine::Rect shownIn = box(view);
    ASSERT_GT(box(content).height, shownIn.height) << "the list is longer than its view";
    EXPECT_TRUE(inside(box(*content.children()[0]), shownIn)) << "the first row shows at the start";
    EXPECT_FALSE(inside(box(*content.children()[list.rows - 1]), shownIn));
    std::vector<bool> seen(list.rows, false);
    for (int notch = 0; notch < 60; ++notch) {
      for (std::size_t r = 0; r < list.rows; ++r) seen[r] = seen[r] || inside(box(*content.children()[r]), shownIn);
      engine.input().PointerMove(engine::Input::kMouse, shownIn.center());
      engine.input().Scroll({0.0f, -1.0f});
      engine.Step();
    }
    for (std::size_t r = 0; r < list.rows; ++r) EXPECT_TRUE(seen[r]) << "row " << r;
    EXPECT_TRUE(inside(box(*content.children()[list.rows - 1]), shownIn)) << "the wheel stops at the last row";
    // The wheel back to the top, then a drag up past the end brings the last row.
    for (int notch = 0; notch < 60; ++notch) {
      engine.input().PointerMove(engine::Input::kMouse, shownIn.center());
      engine.input().Scroll({0.0f, 1.0f});
      engine.Step();
    }
    EXPECT_TRUE(inside(box(*content.children()[0]), shownIn));
    const engine::Vector2 from = shownIn.center();
    engine.input().PointerDown(engine::Input::kMouse, from);
    engine.Step();
    for (int step = 1; step <= 20; ++step) {
      engine.input().PointerMove(engine::Input::kMouse, {from.x, from.y + 60.0f * static_cast<float>(step)});
      engine.Step();
    }
    engine.input().PointerUp(engine::Input::kMouse, {from.x, from.y + 1200.0f});
    engine.Step();
    EXPECT_TRUE(inside(box(*content.children()[list.rows - 1]), shownIn)) << "dragged to the last row";
  }
  // A symbol row's pays are written on it, inside the row.
  engine::GameObject& row = *Object("SymbolContent").children()[0];
  const engine::GameObject* pays = row.Find("Text3");
  ASSERT_NE(pays, nullptr);
  EXPECT_FALSE(pays->GetComponent<engine::Text>()->text.empty());
  EXPECT_TRUE(inside(box(const_cast<engine::GameObject&>(*pays)), box(row)));
  Tap("btnPayTableBack");
  EXPECT_FALSE(Active("SGPayTable"));
}

// A win left in the panel is not offered for a double-up once the panel has hidden, and a
// double-up never stakes more than the seat holds: after the win was spent it is refused.
TEST_F(SlotPanel, TheDoubleUpStakesOnlyWhatTheSeatHolds) {
  WinningSpin();
  ASSERT_TRUE(Active("btnDouble"));
  Tap("btnHide");
  ASSERT_FALSE(Object("PanelSlotGame").activeSelf());
  Object("PanelSlotGame").SetActive(true);
  engine.StepFrames(2);
  EXPECT_FALSE(Active("btnDouble")) << "hidden with the panel";

  WinningSpin();
  ASSERT_TRUE(Active("btnDouble"));
  const float win = slot().gameResult.GameWin;
  ASSERT_GE(win, 2.0f);
  Constant::SetScoreUser(static_cast<std::int32_t>(win) - 1);  // the win spent elsewhere
  Tap("btnDouble");
  EXPECT_FALSE(Active("SGDoubleGame"));
  EXPECT_EQ(MessageText(), "Không đủ tiền chơi!");
  EXPECT_EQ(Seat(), static_cast<std::int32_t>(win) - 1);
  EXPECT_FALSE(Active("btnDouble"));
  Tap("btnMessageOk");
  engine.StepFrames(10);
  UIDoubleGame::Show(win);
  EXPECT_FALSE(Active("SGDoubleGame")) << "nor opened by a call";

  // A seat that holds the stake exactly plays for it all.
  Constant::SetScoreUser(static_cast<std::int32_t>(win));
  UIDoubleGame::Show(win);
  ASSERT_TRUE(Active("SGDoubleGame"));
  EXPECT_EQ(Seat(), 0);
  const UIDoubleGame& game = *UIDoubleGame::instance.get();
  const bool red = UICard::isRedColor(static_cast<int>(game.CardCenter->Symbol));
  Tap(red ? "btnDoubleBlack" : "btnDoubleRed");
  EXPECT_EQ(Seat(), 0) << "a wrong guess loses the stake";
}

TEST_F(SlotPanel, TheInformationLineCountsThePayingLines) {
  WinningSpin();
  // Set at the end of the reels; the end of the splashes empties it again.
  EXPECT_EQ(Text("textInfo"), "");
  // Wins has one entry per paying line. The same deck is spun again below, so the same count is
  // expected in the text.
  const std::size_t lines = slot().gameResult.Wins.size();
  ASSERT_GT(lines, 0u);
  ASSERT_NO_FATAL_FAILURE(SpinDeck(kCherries));
  // Stops as soon as the reels do. RunToIdle would go on through the splashes, at whose end the
  // text is already empty again.
  for (int f = 0; f < 2000 && slot().InSpin; ++f) engine.Step();
  EXPECT_EQ(Text("textInfo"), "Win " + std::to_string(lines) + " Lines ");
}

TEST_F(SlotPanel, TheShopSaysPurchasesAreNotAvailableAndChangesNoBalance) {
  engine.StepFrames(60);
  Tap("btnBuy");
  ASSERT_TRUE(Active("SGShop"));
  EXPECT_EQ(Text("SGShop/Dialog/toggleItem0/LabelGold"), "300,000");
  EXPECT_EQ(Text("SGShop/Dialog/toggleItem0/LabelBonus"), "30 % Bonus");
  // Each total is the gold plus its bonus: the first item offers 300,000 with 30 %, so 300,000 +
  // 90,000 = 390,000.
  const std::vector<int> totals = {390000, 144000, 34500, 13200, 5250, 1530};
  for (std::size_t k = 0; k < totals.size(); ++k) {
    EXPECT_EQ(Zor::UISGShop::instance->ItemList[k].total, totals[k]) << k;
  }
  Tap("toggleItem5");
  EXPECT_EQ(Zor::UISGShop::instance->Selected, 5);
  Tap("btnShopBuy");
  engine.StepFrames(120);
  EXPECT_EQ(Text("Notice"), Zor::UISGShop::kNotAvailable);
  EXPECT_EQ(Seat(), 1000);
  EXPECT_EQ(Text("textGold"), "1,000.00");
  // The text alone could still be on its way to a new value. The target shows that the purchase
  // didn't set the credit running at all.
  EXPECT_DOUBLE_EQ(Zor::ZorSetting::Gold.Target(), 1000.0);
}

TEST_F(SlotPanel, TheBackKeyClosesTheOpenDialogOrAsksToQuit) {
  for (const char* button : {"btnPayTable", "btnBuy", "btnMenu"}) {
    SCOPED_TRACE(button);
    Tap(button);
    EXPECT_EQ(SceneSlotGame::uiState, 1);
    // With a dialog open the key closes it and does nothing else. The same key with no dialog
    // open, further down, raises the quit question.
    Key(engine::Key::Escape);
    engine.StepFrames(10);
    EXPECT_EQ(SceneSlotGame::uiState, 0);
    EXPECT_FALSE(Active("SGMessage")) << "closing a dialog asks nothing";
  }
  // The content's height comes from the rows placed in it, so a height of zero would mean that
  // opening the pay table had filled in nothing.
  EXPECT_GT(Object("SymbolContent").GetComponent<engine::RectTransform>()->height, 0.0f) << "the pay table was filled";
  Key(engine::Key::Escape);
  EXPECT_EQ(MessageText(), "Do you want to quit this program ?");
  Tap("btnMessageCancel");
  engine.StepFrames(10);
  EXPECT_FALSE(Active("SGMessage"));
  // Cancel has to leave the quit flag alone. The question is then raised a second time to show
  // that only OK sets it.
  EXPECT_FALSE(engine.quitRequested());
  Key(engine::Key::Escape);
  Tap("btnMessageOk");
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SlotPanel, TheOptionsMenuButtonClosesThePanel) {
  Tap("btnMenu");
  ASSERT_TRUE(Active("SGOption"));
  Tap("btnOptionMenu");
  // Asks for the panel's own flag, since it is the panel itself that is switched off here and not
  // just the dialog inside it.
  EXPECT_FALSE(Object("PanelSlotGame").activeSelf());
  EXPECT_EQ(SceneSlotGame::uiState, 0);
}

// ---- The double-up card game ----

class DoubleUp : public SlotPanel {
 protected:
  UIDoubleGame& game() { return *UIDoubleGame::instance.get(); }
  // Opens the game on a win of `win` shown by the screen.
  void Open(float win) {
    // Writes the win straight into the result and refreshes the screen, which brings up the button
    // without a spin having to be played.
    slot().gameResult.GameWin = win;
    screen().UpdateUI();
    Tap("btnDouble");
    ASSERT_FALSE(Active("btnDouble")) << "the button hides as the game opens";
    btnShown_ = true;
  }
  // With viaCall the game is opened directly and the button is left out of it, so a test can pick
  // any win. The result's GameWin is set to the same amount, as it would be after a real spin.
  void Open(float win, bool viaCall) {
    if (!viaCall) return Open(win);
    slot().gameResult.GameWin = win;
    UIDoubleGame::Show(win);
    engine.Step();
  }
  const UICard& center() { return *game().CardCenter.get(); }
  // Looks at the suit of the centre card itself, so a guess can be made right or wrong on purpose
  // whatever the shuffle has dealt.
  bool CenterRed() { return UICard::isRedColor(static_cast<int>(center().Symbol)); }
  // A colour guess, right or wrong, by the button.
  void GuessColour(bool right) { Tap(CenterRed() == right ? "btnDoubleRed" : "btnDoubleBlack"); }
  void GuessSuit(bool right) {
    // The order must match the numeric values of CardType, because the card's suit is used as the
    // index. A wrong guess takes the next name and wraps round: suit 3 gives (3 + 1) % 4 = 0, the
    // clover button.
    const char* names[] = {"btnQuadClover", "btnQuadHeart", "btnQuadSpade", "btnQuadDiamond"};
    const int suit = static_cast<int>(center().Symbol);
    Tap(names[right ? suit : (suit + 1) % 4]);
  }
  // Turns the move time into frames at 60 per second, with four to spare, so the next card is in
  // place and guesses are accepted again.
  void NextDeal() { engine.StepFrames(static_cast<int>(UIDoubleGame::kMoveTime * 60) + 4); }
  bool btnShown_ = false;
};

TEST_F(DoubleUp, TheTextsShowTheWinAndBothChoices) {
  Open(100.0f, true);
  EXPECT_EQ(Text("SGDoubleGame/Dialog/Title"), "Win <color=yellow>100.0</color> Credits");
  EXPECT_EQ(Text("DoubleText"), "Double to \n<color=yellow>200.0</color> credits");
  EXPECT_EQ(Text("QuadText"), "Quadruple to \n<color=yellow>400.0</color> credits");
  EXPECT_EQ(SceneSlotGame::uiState, 1);
}

// The chain of the game: each case a win, the guesses (colour or suit, right or wrong) and an
// optional take, then what the seat and the shown win end on.
TEST_F(DoubleUp, GuessesPayDoubleOrFourTimesAndTheSeatGetsTheTruncatedOutcome) {
  struct Guess {
    bool suit;
    bool right;
  };
  struct Case {
    const char* what;
    float win;
    std::vector<Guess> guesses;
    bool take;
    float amount;      // the final amount
    int seatDelta;     // what the seat gains (truncated toward zero)
  };
  const Case cases[] = {
      {"right colour, right suit, take", 100.0f, {{false, true}, {true, true}}, true, 800.0f, 700},
      {"a wrong first guess", 100.0f, {{false, false}}, false, 0.0f, -100},
      {"right suit then wrong colour", 100.0f, {{true, true}, {false, false}}, false, 0.0f, -100},
      {"37.5 lost at the first guess", 37.5f, {{true, false}}, false, 0.0f, -37},
      {"37.5 doubled and taken", 37.5f, {{false, true}}, true, 75.0f, 37},
      {"five right colours end by themselves", 10.0f,
       {{false, true}, {false, true}, {false, true}, {false, true}, {false, true}}, false, 320.0f, 310},
      {"five right suits", 1.0f, {{true, true}, {true, true}, {true, true}, {true, true}, {true, true}}, false,
       1024.0f, 1023},
      {"taking at once", 50.0f, {}, true, 50.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshWorld();
    const std::int32_t seat = Seat();
    Open(c.win, true);
    EXPECT_EQ(Seat(), seat - static_cast<std::int32_t>(c.win)) << "the stake, the win's whole part";
    std::set<int> dealt;
    std::size_t dealtAfter = 0;
    for (const auto& card : game().CardsRight) dealt.insert(card->GetIndexof52());
    dealt.insert(center().GetIndexof52());
    dealt.insert(game().CardDeck->GetIndexof52());
    for (std::size_t g = 0; g < c.guesses.size(); ++g) {
      if (c.guesses[g].suit) GuessSuit(c.guesses[g].right);
      else GuessColour(c.guesses[g].right);
      // A second press while the result is shown is ignored.
      Tap("btnDoubleRed");
      const bool goesOn = c.guesses[g].right && g + 1 < static_cast<std::size_t>(game().SelectCountMax);
      if (goesOn) {
        NextDeal();
        EXPECT_FALSE(game().InShowResult);
        dealt.insert(game().CardDeck->GetIndexof52());
        ++dealtAfter;
      }
    }
    if (c.take) Tap("btnDoubleTake");
    EXPECT_FLOAT_EQ(game().CoinWins, c.amount);
    EXPECT_EQ(Seat(), seat + c.seatDelta);
    EXPECT_FLOAT_EQ(slot().gameResult.GameWin, c.amount) << "the shown win gets the exact outcome";
    EXPECT_EQ(dealt.size(), 7u + dealtAfter) << "no card dealt twice";
    if (c.guesses.size() == 5) {
      EXPECT_EQ(Text("DoubleText"), "");
      EXPECT_EQ(Text("QuadText"), "");
    }
    // The outcome is handed over once: the take and every guess are off now, and stay so.
    Tap("btnDoubleTake");
    Tap("btnDoubleRed");
    EXPECT_EQ(Seat(), seat + c.seatDelta);
    engine.StepFrames(static_cast<int>((UIDoubleGame::kHideDelay + UIDoubleGame::kHideTime) * 60) + 10);
    EXPECT_FALSE(Active("SGDoubleGame"));
    EXPECT_EQ(SceneSlotGame::uiState, 0);
    EXPECT_EQ(Seat(), seat + c.seatDelta);
    engine.StepFrames(120);
    EXPECT_EQ(Text("textTotalWin"), Zor::ZorNumber::Format(c.amount, "#,##0.00"));
  }
}

TEST_F(DoubleUp, TheDeckIsAPermutationOfFiftyTwoCards) {
  Open(10.0f, true);
  for (int round = 0; round < 20; ++round) {
    // Shuffles again and again on the same deck, so an error that builds up from one shuffle to
    // the next would show as well.
    game().Shuffle();
    std::vector<int> sorted = game().Deck;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(52);
    std::iota(all.begin(), all.end(), 0);
    // The sorted deck must equal 0 to 51. A repeated card necessarily pushes another one out, so
    // one comparison finds both.
    ASSERT_EQ(sorted, all);
  }
}

TEST(UICardValues, MapToSuitAndNumberAndBack) {
  struct Case {
    int value;
    Zor::CardType suit;
    int number;
    const char* text;
    bool red;
  };
  // A value is suit * 13 + number - 1, with clover 0, heart 1, spade 2 and diamond 3. So 44 = 3 *
  // 13 + 5 is the six of diamonds, and 24 = 13 + 11 is the queen of hearts. The rows include the
  // first and last card of a suit, where an error of one would show.
  const Case cases[] = {
      {0, Zor::CardType::Clover, 1, "A", false},    {10, Zor::CardType::Clover, 11, "J", false},
      {12, Zor::CardType::Clover, 13, "K", false},  {13, Zor::CardType::Heart, 1, "A", true},
      {24, Zor::CardType::Heart, 12, "Q", true},    {38, Zor::CardType::Spade, 13, "K", false},
      {44, Zor::CardType::Diamond, 6, "6", true},   {51, Zor::CardType::Diamond, 13, "K", true},
  };
  for (const Case& c : cases) {
    // The card stands alone, without a scene or pictures, so setting its value must work on a card
    // that isn't attached to anything.
    UICard card;
    card.SetSymbolNumber(c.value);
    EXPECT_EQ(card.Symbol, c.suit) << c.value;
    EXPECT_EQ(card.Number, c.number) << c.value;
    EXPECT_EQ(UICard::NumberText(card.Number), c.text) << c.value;
    EXPECT_EQ(UICard::isRedColor(static_cast<int>(card.Symbol)), c.red) << c.value;
    EXPECT_EQ(card.GetIndexof52(), c.value);
  }
}

// ---- In the play scene ----

class SlotInPlay : public PanelDriver {
 protected:
  void SetUp() override {
    content::RegisterContent(engine);
    Constant::m_UserType = "user";
    ASSERT_TRUE(engine.LoadScene("game"));
    engine.Step();
    ASSERT_TRUE(GuiController::me);
    // Written once the scene is up and while the panel is still closed, so the slot's credit has
    // to take its figure from the seat when it is opened.
    Constant::SetScoreUser(5000);
  }
};

TEST_F(SlotInPlay, TheOpenerShowsThePanelAndItsCloseReturnsToThePlay) {
  EXPECT_FALSE(Active("PanelSlotGame"));
  Tap("btnSlotGame");
  ASSERT_TRUE(Active("PanelSlotGame"));
  engine.StepFrames(120);
  EXPECT_EQ(Text("textGold"), "5,000.00") << "the user's seat score";
  // The play scene relies on this answer to know that something covers it, so opening the slot has
  // to count as a screen of its own.
  EXPECT_TRUE(GuiController::me->isGuiOnScreen()) << "the panel covers the sea";
  Tap("btnHide");
  EXPECT_FALSE(Active("PanelSlotGame"));
}

TEST_F(SlotInPlay, OneBackKeyPressInThePanelRaisesOnlyTheSlotsQuestion) {
  Tap("btnSlotGame");
  engine.StepFrames(5);
  // The slot panel and the play scene both react to this key. With the panel open, one press must
  // be answered by the slot alone.
  Key(engine::Key::Escape);
  EXPECT_EQ(MessageText(), "Do you want to quit this program ?");
  EXPECT_EQ(GuiController::m_MessageCurrent, 0) << "the play scene's own question stays off";
  Tap("btnMessageCancel");
  engine.StepFrames(10);
  Tap("btnHide");
  // The same key once the panel is hidden: now it has to reach the play scene, which shows that
  // the panel holds it back only while open.
  Key(engine::Key::Escape);
  EXPECT_NE(GuiController::m_MessageCurrent, 0) << "out of the panel the play scene asks";
}

// How much of each cell of reel r shows inside the machine's clip, bottom row first.
std::vector<engine::RectMask::Shown> CellsShown(const SlotGame& game, int r) {
  std::vector<engine::RectMask::Shown> shown;
  const Zor::UISGReel& reel = *game.Reels[static_cast<std::size_t>(r)].get();
  for (const auto& cell : reel.Symbols) {
    // An empty cell is recorded as None and not skipped, so an index in the result is still the
    // row number.
    shown.push_back(cell ? engine::RectMask::ShownPart(*cell.get()) : engine::RectMask::Shown::None);
  }
  return shown;
}

TEST_F(SlotInPlay, EachReelShowsExactlyItsRowsAndClipsTheCellsThatScrollOutOfThem) {
  Tap("btnSlotGame");
  engine.StepFrames(5);
  const int rows = slot().rules.RowCount;
  using Shown = engine::RectMask::Shown;
  auto atRest = [&] {
    for (int r = 0; r < static_cast<int>(slot().Reels.size()); ++r) {
      SCOPED_TRACE(r);
      const std::vector<Shown> cells = CellsShown(slot(), r);
      // Each reel keeps one cell more than it has rows, waiting above the top to scroll in. ASSERT
      // leaves only this lambda, so the calling test runs on after a failure.
      ASSERT_EQ(cells.size(), static_cast<std::size_t>(rows + 1));
      for (int j = 0; j < rows; ++j) EXPECT_EQ(cells[static_cast<std::size_t>(j)], Shown::Whole) << "row " << j;
      EXPECT_EQ(cells.back(), Shown::None) << "the cell above the top row is clipped away";
    }
  };
  atRest();
  Tap("btnSpin");
  ASSERT_TRUE(slot().InSpin);
  // While the reels run, cells cross the window's edges: some show in part, and never more than
  // the rows' worth of a reel shows at once.
  int crossing = 0;
  // Forty frames of the running spin are sampled, in which at least one cell must be caught
  // halfway across an edge.
  for (int f = 0; f < 40; ++f) {
    engine.Step();
    for (int r = 0; r < static_cast<int>(slot().Reels.size()); ++r) {
      int whole = 0;
      for (Shown s : CellsShown(slot(), r)) {
        crossing += s == Shown::Part;
        whole += s == Shown::Whole;
      }
      // With three rows there are four cells. At rest three are whole and one is hidden; halfway
      // through a step two are whole and two show in part. Four whole cells would mean the clip
      // isn't cutting.
      EXPECT_LE(whole, rows);
    }
  }
  EXPECT_GT(crossing, 0) << "no cell ever ran across the window's edge";
  ASSERT_TRUE(RunToIdle());
  // The same check after the spin: the reels must stop exactly on the rows, not a fraction away
  // from them.
  atRest();
}

TEST_F(SlotInPlay, MarkersStandBesideTheReelsInsideTheClipAndNameTheirLines) {
  Tap("btnSlotGame");
  engine.StepFrames(5);
  const engine::Rect window = Object("ReelWindow").GetComponent<engine::RectTransform>()->ScreenRect();
  ASSERT_EQ(slot().Markers.size(), slot().rules.Lines.size());
  std::vector<engine::Rect> tabs;
  for (const Zor::Marker& marker : slot().Markers) {
    SCOPED_TRACE(marker.index);
    engine::GameObject& go = *marker.go.get();
    EXPECT_EQ(engine::RectMask::ShownPart(go), engine::RectMask::Shown::Whole);
    const engine::Rect tab = go.GetComponent<engine::RectTransform>()->ScreenRect();
    // True when the tab ends at or before the window's left edge, or starts at or after its right
    // edge.
    EXPECT_TRUE(tab.x + tab.width <= window.x || tab.x >= window.x + window.width) << "a tab over the reels";
    // Indexes start at 0 and the printed numbers at 1, so the marker with index 0 reads "1".
    EXPECT_EQ(marker.text->text, std::to_string(marker.index + 1));
    // Its number is written at its own size, at least 16 pixels of the 960 x 560 screen (a text is
    // written at the scales of the objects it stands in), in a line that fits the tab's width.
    const float written = static_cast<float>(marker.text->fontSize) * slot().gameObject().localScale().y;
    // Half a pixel below 16, which leaves room for rounding in the scale.
    EXPECT_GE(written, 15.5f);
    EXPECT_LE(engine::TextMeasure::PreferredWidth(marker.text->text, written),
              marker.text->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().width);
    tabs.push_back(tab);
  }
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    // Starting at i + 1 compares each pair of tabs once and no tab with itself.
    for (std::size_t k = i + 1; k < tabs.size(); ++k) {
      const engine::Rect both = engine::RectMask::Intersect(tabs[i], tabs[k]);
      // An overlap needs both width and height. Tabs that merely touch along an edge share no
      // area, and the 0.01 absorbs rounding.
      EXPECT_FALSE(both.width > 0.01f && both.height > 0.01f) << "tabs " << i << " and " << k << " overlap";
    }
  }
}

TEST_F(SlotInPlay, EverySymbolCarriesALabelThatTellsItsKindInAnInkThatReadsOnItsFace) {
  Tap("btnSlotGame");
  engine.StepFrames(2);
  // Brightness as the eye weighs it, with green counting most and blue least. The weights add up
  // to 1, so for channels from 0 to 1 black gives 0 and white gives 1.
  auto light = [](engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; };
  std::set<std::string> labels;
  const float scale = slot().gameObject().localScale().x;
  // The width of a cell as it appears on the screen. The text is measured at the same scale below,
  // so the two can be compared.
  const float cell = static_cast<float>(slot().SymbolSize) * scale;
  for (const Zor::Symbol& symbol : slot().rules.Symbols) {
    SCOPED_TRACE(symbol.path);
    engine::GameObject* picture = engine.Instantiate(symbol.path, &slot().gameObject());
    ASSERT_NE(picture, nullptr);
    engine::GameObject* label = picture->Find("Label");
    ASSERT_NE(label, nullptr);
    const engine::Text& text = *label->GetComponent<engine::Text>();
    EXPECT_FALSE(text.text.empty());
    labels.insert(text.text);
    const engine::Color face = picture->GetComponent<engine::Image>()->color;
    // Compares brightness and not hue: a red ink on a green face of equal brightness would fail,
    // although the colours differ.
    EXPECT_GT(std::abs(light(text.color) - light(face)), 0.35f) << text.text;
    // Each line of it fits across the cell at the size it is written.
    std::size_t from = 0;
    while (from <= text.text.size()) {
      // For the last line find returns npos, and min brings it back to the length. "AB\nCD" has
      // length 5: the lines are 0 to 2 and 3 to 5, then from becomes 6 and the loop ends.
      const std::size_t to = std::min(text.text.find('\n', from), text.text.size());
      EXPECT_LE(engine::TextMeasure::PreferredWidth(text.text.substr(from, to - from),
                                                    static_cast<float>(text.fontSize) * scale),
                cell)
          << text.text;
      from = to + 1;
    }
    const std::string& l = text.text;
    switch (symbol.type) {
      case Zor::SymbolType::Wild: EXPECT_EQ(l, "WILD"); break;
      case Zor::SymbolType::Wild2X: EXPECT_NE(l.find("×2"), std::string::npos); break;
      case Zor::SymbolType::Wild3X: EXPECT_NE(l.find("×3"), std::string::npos); break;
      case Zor::SymbolType::WildFC: EXPECT_NE(l.find("FULL"), std::string::npos); break;
      case Zor::SymbolType::Scatter: EXPECT_EQ(l, "SCATTER"); break;
      case Zor::SymbolType::Bonus: EXPECT_EQ(l, "BONUS"); break;
      // An ordinary symbol may carry any label as long as it can't be taken for a wild.
      case Zor::SymbolType::Normal: EXPECT_EQ(l.find("WILD"), std::string::npos); break;
    }
    // Removed before the next symbol is made, so the pictures don't pile up on the machine.
    engine.Destroy(*picture);
  }
  // A set keeps equal labels once, so its size matches the number of symbols only if no two labels
  // are the same.
  EXPECT_EQ(labels.size(), slot().rules.Symbols.size()) << "two symbols share a label";
}

TEST_F(SlotInPlay, TheOpenPanelTakesEveryPointerMeantForThePlayScreenBelowIt) {
  engine::GameObject& panel = Object("PanelSlotGame");
  const engine::Rect area = panel.GetComponent<engine::RectTransform>()->ScreenRect();
  // The points where a pointer reaches one of the play screen's own buttons or toggles while the
  // panel is closed.
  std::vector<std::pair<std::string, engine::Vector2>> below;
  engine.activeScene().Walk([&](engine::GameObject& o) {
    // The panel's own controls are left out, as are hidden ones, which can't take a pointer
    // anyway.
    if (!o.activeInHierarchy() || o.IsDescendantOf(panel)) return;
    if (!o.GetComponent<engine::Button>() && !o.GetComponent<engine::Toggle>()) return;
    const auto* rect = o.GetComponent<engine::RectTransform>();
    if (!rect || !area.Contains(rect->ScreenRect().center())) return;
    const engine::Vector2 at = rect->ScreenRect().center();
    engine::GameObject* hit = engine::EventSystem::Raycast(engine, at);
    // The ray may hit a child such as a label, so HandlerOf finds the object that would handle it.
    // Only controls that really receive the pointer at their own centre are kept; one already
    // covered would prove nothing.
    if (hit && engine::EventSystem::HandlerOf(*hit) == &o) below.emplace_back(o.name(), at);
  });
  // Guards the loop below, which would pass without checking anything if the list were empty.
  ASSERT_GE(below.size(), 5u);
  Tap("btnSlotGame");
  engine.StepFrames(5);
  for (const auto& [name, at] : below) {
    SCOPED_TRACE(name);
    engine::GameObject* hit = engine::EventSystem::Raycast(engine, at);
    ASSERT_NE(hit, nullptr);
    // The panel's bare background counts as much as its controls: either way the pointer stops
    // there and doesn't reach the play screen.
    EXPECT_TRUE(hit == &panel || hit->IsDescendantOf(panel)) << "reached " << hit->name();
  }
  // A tap where the market's opener lies opens no market behind the slot machine.
  Tap("btnTradeMarket");
  EXPECT_FALSE(Active("PanelTradeMarket"));
  EXPECT_TRUE(Active("PanelSlotGame"));
}

}  // namespace
