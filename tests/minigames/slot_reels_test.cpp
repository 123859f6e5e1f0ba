#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/slot_machine.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/ui_polyline.h"
#include "minigames/slot/slot_game.h"
#include "minigames/slot/uisg_reel.h"
#include "minigames/slot/zor_audio_manager.h"
#include "minigames/slot/zor_object_pool.h"
#include "minigames/slot/zor_setting.h"
#include "play/player_controller.h"
#include "state/constant.h"
#include "state/storage_local.h"
#include "tests/minigames/slot_deck.h"
#include "tests/support/test_world.h"

namespace {

using Zor::SlotGame;
using Zor::UISGReel;

// Symbol ids of the shipped table.
enum : int { CHERRY = 0, LEMON = 1, ORANGE = 2, PLUM = 3, BELL = 4, WILD = 7, SCATTER = 11, BONUS = 12 };

// The shipped slot machine under a canvas, the user in seat 0 with a balance, a preference store
// of the test's own, in a fresh test world.
class SlotMachine : public testsupport::WorldTest {
 protected:
  void SetUp() override {
    PlayerController::m_posShooter = 0;
    Constant::SetScoreUser(1000);
    content::RegisterSlotTemplates(engine);
    engine.resources().RegisterScene("slot", [this](engine::Scene& scene) {
      engine::GameObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<engine::Canvas>();
      machine = &content::BuildSlotMachine(canvas);
    });
    engine.LoadScene("slot");
    engine.Step();  // the machine starts: reels, markers, first line count and bet
    game().SplashShowCallback.Add("OnSplashShow", [this](int type) { shown.push_back(type); });
    game().SplashEndCallback.Add("OnSplashEnd", [this] { ended = true; });
    game().ReelStopCallback.Add("OnReelStop", [this](int reel) { stopped.push_back(reel); });
    game().SpinEndCallback.Add("OnSpinEnd", [this] { spinEndSeat = Constant::GetScoreByShooter(0); });
  }

  SlotGame& game() { return *machine; }
  UISGReel& reel(int r) { return *game().Reels[static_cast<std::size_t>(r)].get(); }


  // Steps until the deck is about to be drawn, then queues the draws of `deck` (reel-major, rows
  // bottom-up) for it, and steps that frame.
  void DrawDeck(const std::vector<int>& deck) {
    for (int frame = 0; game().ActiveReel == -1 && frame < 100; ++frame) {
      if (game().SpinAge + engine::Time::kFixedStep > 0.5f) {
        engine.random().Script(slottest::DrawsFor(game(), deck));
      }
      engine.Step();
    }
    ASSERT_EQ(game().Deck, deck);
  }

  // Steps until the spin has ended; false when it never does.
  bool RunSpin(int maxFrames = 2000) {
    for (int frame = 0; frame < maxFrames && game().InSpin; ++frame) engine.Step();
    return !game().InSpin;
  }

  // The symbol shown by cell j of reel r, by its picture's sprite.
  std::string Shown(int r, int j) {
    engine::GameObject* picture = reel(r).Symbols[static_cast<std::size_t>(j)].get();
    if (!picture) return "";
    return picture->GetComponent<engine::Image>()->sprite;
  }

  SlotGame* machine = nullptr;
  std::vector<int> shown;
  std::vector<int> stopped;
  bool ended = false;
  int spinEndSeat = -1;
};

// Cherries on reels 0..2, plums on 3 and 4: every line pays cherry for 3.
const std::vector<int> kCherries = {CHERRY, CHERRY, CHERRY, CHERRY, CHERRY, CHERRY, CHERRY, CHERRY, CHERRY,
                                    PLUM,   PLUM,   PLUM,   PLUM,   PLUM,   PLUM};

TEST_F(SlotMachine, ReelsAndCellsAreLaidOutOnThePitch) {
  ASSERT_EQ(game().Reels.size(), 5u);
  const std::vector<float> xs = {-370, -185, 0, 185, 370};
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(UISGReel::LocalOf(reel(r).gameObject()).x, xs[static_cast<std::size_t>(r)]);
    EXPECT_EQ(reel(r).gameObject().name(), "Reel" + std::to_string(r));
    ASSERT_EQ(reel(r).SymbolPos.size(), 4u);
    const std::vector<float> ys = {-185, 0, 185, 370};
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(reel(r).SymbolPos[static_cast<std::size_t>(j)].y, ys[static_cast<std::size_t>(j)]);
      engine::GameObject* picture = reel(r).Symbols[static_cast<std::size_t>(j)].get();
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(UISGReel::LocalOf(*picture).y, ys[static_cast<std::size_t>(j)]);
      EXPECT_EQ(picture->name(), "Symbol" + std::to_string(j));
    }
  }
  EXPECT_EQ(game().line->points.size(), 7u);
  EXPECT_EQ(game().line->color.a, 0.0f);
  // On the screen: the machine (scale 0.62) centred on the 960 x 560 canvas, reel 0's bottom cell
  // 370 left and 185 down of its centre in the machine's units, 160 x 0.62 pixels wide.
  const engine::Rect machine_rect = game().gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_FLOAT_EQ(machine_rect.x + machine_rect.width * 0.5f, 480.0f);
  const engine::Rect cell = reel(0).Symbols[0]->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_FLOAT_EQ(cell.x + cell.width * 0.5f, 480.0f - 370.0f * 0.62f);
  EXPECT_FLOAT_EQ(cell.y + cell.height * 0.5f, 280.0f - 185.0f * 0.62f);
  EXPECT_FLOAT_EQ(cell.width, 160.0f * 0.62f);
}

TEST_F(SlotMachine, MarkersStandInTwoColumnsAndFollowTheLineCount) {
  ASSERT_EQ(game().Markers.size(), 20u);
  std::multiset<float> left_y;
  std::multiset<float> right_y;
  for (std::size_t i = 0; i < 20; ++i) {
    const Zor::Marker& marker = game().Markers[i];
    char name[16];
    std::snprintf(name, sizeof name, "Marker %02d", static_cast<int>(i));
    EXPECT_EQ(marker.go->name(), name);
    EXPECT_EQ(marker.text->text, std::to_string(i + 1));
    const engine::Vector2 at = UISGReel::LocalOf(*marker.go.get());
    EXPECT_TRUE(std::fabs(at.x) == 489.0f || std::fabs(at.x) == 515.0f) << at.x;
    (at.x < 0 ? left_y : right_y).insert(at.y);
  }
  std::multiset<float> column;
  for (int k = 0; k < 10; ++k) column.insert(static_cast<float>(-110 + 22 * k));
  EXPECT_EQ(left_y, column);
  EXPECT_EQ(right_y, column);

  EXPECT_EQ(game().rules.Line, 1);  // LineMin
  game().LineSet(5);
  for (std::size_t i = 0; i < 20; ++i) {
    const Zor::Marker& marker = game().Markers[i];
    if (i < 5) {
      EXPECT_EQ(marker.image->color.a, 1.0f);
      EXPECT_NE(marker.image->color, (engine::Color{0.5f, 0.5f, 0.5f, 1.0f})) << i;
      EXPECT_EQ(marker.text->color, engine::Color::White());
    } else {
      EXPECT_EQ(marker.image->color, (engine::Color{0.5f, 0.5f, 0.5f, 1.0f})) << i;
      EXPECT_EQ(marker.text->color, (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    }
  }
}

TEST_F(SlotMachine, APaidSpinStopsTheReelsOneByOneOnTheDrawnRowsAndCreditsTheWin) {
  game().LineSet(3);
  game().BetSet(0);
  ASSERT_EQ(game().rules.TotalBet, 3.0f);
  ASSERT_EQ(game().Spin(), Zor::SlotReturnCode::Success);
  EXPECT_EQ(Constant::GetScoreByShooter(0), 997);  // the bet leaves at once
  EXPECT_EQ(game().Spin(), Zor::SlotReturnCode::InSpin);

  // Before 0.5 s nothing is drawn; then reel 0 gets its order, and each next reel only once the
  // one to its left has settled.
  DrawDeck(kCherries);
  EXPECT_TRUE(reel(0).InStop);
  for (int frame = 0; frame < 2000 && game().InSpin; ++frame) {
    for (int r = 1; r < 5; ++r) {
      if (reel(r).InStop) {
        ASSERT_TRUE(reel(r - 1).Completed()) << "reel " << r;
      }
    }
    engine.Step();
  }
  ASSERT_FALSE(game().InSpin);
  EXPECT_EQ(stopped, (std::vector<int>{0, 1, 2, 3, 4}));
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(UISGReel::LocalOf(reel(r).gameObject()).y, 0.0f);
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(Shown(r, j), r < 3 ? "slot/symbol_cherry" : "slot/symbol_plum") << r << "," << j;
    }
  }
  // Three lines of cherry for 3 at 4 each: credited before the spin's end is told.
  ASSERT_EQ(game().gameResult.Wins.size(), 3u);
  EXPECT_EQ(spinEndSeat, 997 + 12);
  EXPECT_EQ(Constant::GetScoreByShooter(0), 1009);
  EXPECT_EQ(game().Gold, 1009.0f);
  EXPECT_TRUE(game().InResult);
}

TEST_F(SlotMachine, AReelRunsItsDistanceFeedsFiveCellsOvershootsAndSettles) {
  ASSERT_EQ(game().Spin(), Zor::SlotReturnCode::Success);
  DrawDeck(kCherries);
  UISGReel& first = reel(0);
  ASSERT_TRUE(first.InStop);
  // The order came in this frame, which the reel already ran a step of.
  EXPECT_LT(first.MinimumRotateDistance, 640.0f);
  EXPECT_GT(first.MinimumRotateDistance, 600.0f);
  // The reel is at full speed by now (2000 after 2/3 s of 3000 per s^2)... or close to it.
  int feeds_at_stop = -1;
  float lowest = 0.0f;
  for (int frame = 0; frame < 600 && !first.Completed(); ++frame) {
    engine.Step();
    if (feeds_at_stop < 0 && first.MinimumRotateDistance <= 0.0f) feeds_at_stop = first.SpinCount;
    lowest = std::min(lowest, UISGReel::LocalOf(first.gameObject()).y);
  }
  ASSERT_TRUE(first.Completed());
  EXPECT_EQ(first.SpinCount - feeds_at_stop, 5);  // random, the three rows, random
  EXPECT_EQ(first.StopOffset, 3);
  EXPECT_LT(lowest, -64.0f);
  EXPECT_EQ(UISGReel::LocalOf(first.gameObject()).y, 0.0f);
  EXPECT_EQ(first.FinalValues, (std::vector<int>{CHERRY, CHERRY, CHERRY}));
}

TEST_F(SlotMachine, TwoShownScattersLengthenTheStopOfTheLaterReels) {
  struct Case {
    std::vector<int> deck;
    std::vector<float> distance;
  };
  const std::vector<Case> cases = {
      {{SCATTER, LEMON, ORANGE, LEMON, SCATTER, ORANGE, PLUM, PLUM, PLUM, PLUM, PLUM, PLUM, PLUM, PLUM, PLUM},
       {640, 640, 4000, 4000, 4000}},
      {{SCATTER, LEMON, ORANGE, LEMON, LEMON, ORANGE, PLUM, PLUM, PLUM, PLUM, PLUM, PLUM, PLUM, PLUM, PLUM},
       {640, 640, 640, 640, 640}},
      {{BONUS, LEMON, ORANGE, LEMON, LEMON, ORANGE, PLUM, BONUS, PLUM, PLUM, PLUM, PLUM, PLUM, PLUM, PLUM},
       {640, 640, 640, 4000, 4000}},
  };
  for (const Case& c : cases) {
    game().InResult = false;
    ASSERT_EQ(game().Spin(), Zor::SlotReturnCode::Success);
    DrawDeck(c.deck);
    // Reel 0 has its order and has run a step of it; the others wait with their full distance.
    EXPECT_GT(reel(0).MinimumRotateDistance, 600.0f);
    for (int r = 1; r < 5; ++r) {
      EXPECT_EQ(reel(r).MinimumRotateDistance, c.distance[static_cast<std::size_t>(r)]) << r;
    }
    ASSERT_TRUE(RunSpin(3000));
  }
}

TEST_F(SlotMachine, TheWinLineWalksThePayingLinesThenTheSplashesEnd) {
  game().LineSet(3);
  ASSERT_EQ(game().Spin(), Zor::SlotReturnCode::Success);
  DrawDeck(kCherries);
  ASSERT_TRUE(RunSpin());
  ASSERT_EQ(game().gameResult.Wins.size(), 3u);
  ASSERT_TRUE(game().InResult);
  // The Line splash is the win-line display: each line in its colour for 1.2 s.
  std::vector<int> lines_seen;
  int frames = 0;
  float pulse_max = 1.0f;
  bool was_showing = false;
  while (game().InResult && frames < 1000) {
    engine.Step();
    ++frames;
    // The display draws from the frame after the splash began.
    const bool showing = game().InSplashShow && game().SplashActive == static_cast<int>(Zor::SplashType::Line);
    if (showing && was_showing) {
      const int line = game().gameResult.Wins[static_cast<std::size_t>(game().WinOffset)].Line;
      if (lines_seen.empty() || lines_seen.back() != line) lines_seen.push_back(line);
      EXPECT_EQ(game().line->color.a, 1.0f);
      EXPECT_EQ(game().line->points.size(), 7u);
      pulse_max = std::max(pulse_max, reel(0).Symbols[1]->localScale().x);
    }
    was_showing = showing;
    // The screen's part for the other splashes: clear it and move on.
    if (game().InSplashShow && game().SplashActive != static_cast<int>(Zor::SplashType::Line)) {
      game().SplashCount[static_cast<std::size_t>(game().SplashActive)] = 0;
      ++game().SplashActive;
      game().InSplashShow = false;
    }
  }
  EXPECT_EQ(lines_seen, (std::vector<int>{0, 1, 2}));
  // Three periods of 1.2 s at 60 frames per second, and a frame for each splash type passed.
  EXPECT_GE(frames, 3 * 72);
  EXPECT_LE(frames, 3 * 72 + 8);
  EXPECT_NEAR(pulse_max, 1.2f, 0.01f);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(shown.empty());  // no other splash was due
  EXPECT_EQ(game().line->color.a, 0.0f);  // hidden after the last splash
  EXPECT_TRUE(game().Spinable());
}

TEST_F(SlotMachine, TheWinLineRunsThroughThePayingCells) {
  game().LineSet(3);
  ASSERT_EQ(game().Spin(), Zor::SlotReturnCode::Success);
  DrawDeck(kCherries);
  ASSERT_TRUE(RunSpin());
  for (int frame = 0; frame < 5 && !game().InSplashShow; ++frame) engine.Step();
  ASSERT_TRUE(game().InSplashShow);
  engine.Step();  // the first frame of the display
  // Line 0 is the middle row: the polyline's inner points sit on the middle cells, its ends at the
  // highlight (on line 0's marker) and on the last reel's cell.
  const auto& points = game().line->points;
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(points[static_cast<std::size_t>(r + 1)].x, static_cast<float>(-370 + 185 * r));
    EXPECT_EQ(points[static_cast<std::size_t>(r + 1)].y, 0.0f);
  }
  const engine::Vector2 marker = UISGReel::LocalOf(*game().Markers[0].go.get());
  if (marker.x >= 0) {
    EXPECT_EQ(points[0].x, points[1].x);
    EXPECT_EQ(points[6].x, marker.x);
  } else {
    EXPECT_EQ(points[0].x, marker.x);
    EXPECT_EQ(points[6].x, points[5].x);
  }
  EXPECT_EQ(game().line->color, game().imgSelection->color);
  EXPECT_EQ(game().line->ScreenPoints().size(), 7u);
}

TEST_F(SlotMachine, ASpinTheBalanceCannotPayIsRefused) {
  Constant::SetScoreUser(10);
  game().LineSet(20);
  game().BetSet(0);  // 20
  EXPECT_EQ(game().Spin(), Zor::SlotReturnCode::NoGold);
  EXPECT_EQ(Constant::GetScoreByShooter(0), 10);
  EXPECT_FALSE(game().InSpin);
  EXPECT_EQ(game().Gold, 10.0f);
}

TEST_F(SlotMachine, ThePoolNeverShowsOnePictureInTwoCells) {
  game().LineSet(20);
  for (int spin = 0; spin < 4; ++spin) {
    game().InResult = false;
    ASSERT_EQ(game().Spin(), Zor::SlotReturnCode::Success);
    for (int frame = 0; frame < 2000 && game().InSpin; ++frame) {
      engine.Step();
      if (frame % 7 != 0) continue;
      std::set<engine::GameObject*> pictures;
      int cells = 0;
      for (int r = 0; r < 5; ++r) {
        for (auto& cell : reel(r).Symbols) {
          if (!cell) continue;
          ++cells;
          pictures.insert(cell.get());
          ASSERT_TRUE(cell->activeSelf());
        }
      }
      ASSERT_EQ(static_cast<int>(pictures.size()), cells);
    }
    ASSERT_FALSE(game().InSpin);
  }
}

TEST_F(SlotMachine, ATableThatCannotBePlayedDisablesTheMachine) {
  engine::LogCapture log;
  engine.resources().RegisterScene("broken", [this](engine::Scene& scene) {
    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    machine = &content::BuildSlotMachine(canvas);
    machine->rules.Lines[4].Slots[2] = 3;  // below the grid
  });
  engine.LoadScene("broken");
  engine.Step();
  EXPECT_TRUE(log.contains("slot machine disabled: line 4 has row 3 on reel 2"));
  EXPECT_FALSE(game().enabledMachine());
  EXPECT_EQ(game().Spin(), Zor::SlotReturnCode::Disabled);
  EXPECT_EQ(game().Spin(), Zor::SlotReturnCode::Disabled);
  EXPECT_EQ(Constant::GetScoreByShooter(0), 1000);
  engine.StepFrames(5);
}

TEST(UiPolylineTest, PointsMapFromTheRectangleToTheScreen) {
  engine::Engine engine;
  engine.camera().SetScreenSize(1920, 1120);
  engine::GameObject& canvas = engine.activeScene().CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& holder = engine.activeScene().CreateObject("Line", &canvas);
  auto& rect = holder.AddComponent<engine::RectTransform>(200.0f, 100.0f);
  rect.SetAnchor({0.5f, 0.5f});
  rect.anchoredPosition = {10.0f, 20.0f};
  holder.SetLocalScale({0.5f, 0.5f, 1.0f});
  auto& line = holder.AddComponent<engine::UiPolyline>();
  line.points = {{0, 0}, {100, 0}, {100, -50}};
  const std::vector<engine::Vector2> screen = line.ScreenPoints();
  ASSERT_EQ(screen.size(), 3u);
  // The pivot at (490, 300) reference units; points scaled by 0.5, then by 2 to the screen.
  EXPECT_FLOAT_EQ(screen[0].x, 980.0f);
  EXPECT_FLOAT_EQ(screen[0].y, 600.0f);
  EXPECT_FLOAT_EQ(screen[1].x, 1080.0f);
  EXPECT_FLOAT_EQ(screen[2].y, 550.0f);
  // And back through the rectangle's own inverse.
  engine::Vector2 local;
  ASSERT_TRUE(engine::RectTransform::ScreenPointToLocalPointInRectangle(rect, screen[2], local));
  EXPECT_NEAR(local.x, 100.0f, 1e-3f);
  EXPECT_NEAR(local.y, -50.0f, 1e-3f);
  line.color.a = 0.0f;
  EXPECT_FALSE(line.Visible());
}

}  // namespace

namespace {

// Five cherries on the middle row and three scatters below them.
const std::vector<int> kFiveAndScatters = {SCATTER, CHERRY, LEMON, LEMON, CHERRY, LEMON, SCATTER, CHERRY, LEMON,
                                           LEMON,   CHERRY, LEMON, SCATTER, CHERRY, LEMON};

TEST_F(SlotMachine, TheDueSplashesComeInTypeOrder) {
  game().LineSet(1);
  ASSERT_EQ(game().Spin(), Zor::SlotReturnCode::Success);
  DrawDeck(kFiveAndScatters);
  ASSERT_TRUE(RunSpin());
  EXPECT_EQ(game().SplashCount, (std::array<int, 5>{1, 0, 1, 1, 0}));
  EXPECT_EQ(game().gameResult.NewFreeSpinCount, 10);
  std::vector<int> order;
  for (int frame = 0; frame < 1000 && game().InResult; ++frame) {
    engine.Step();
    const int active = game().SplashActive;
    if (!game().InSplashShow) continue;
    if (order.empty() || order.back() != active) order.push_back(active);
    if (active != static_cast<int>(Zor::SplashType::Line)) {
      // The screen shows the splash, then clears it and moves on.
      game().SplashCount[static_cast<std::size_t>(active)] = 0;
      ++game().SplashActive;
      game().InSplashShow = false;
    }
  }
  EXPECT_EQ(order, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(shown, (std::vector<int>{0, 3}));  // the Line splash is the machine's own display
  EXPECT_TRUE(ended);
  EXPECT_FALSE(game().InResult);
  // The next spin is free: no charge, and the series counts on.
  const int seat = Constant::GetScoreByShooter(0);
  ASSERT_EQ(game().Spin(), Zor::SlotReturnCode::Success);
  EXPECT_EQ(Constant::GetScoreByShooter(0), seat);
  EXPECT_TRUE(game().gameResult.InFreeSpin());
}

TEST_F(SlotMachine, SplashesWithNoHandlerAreSkipped) {
  game().SplashShowCallback.Clear();
  game().LineSet(1);
  ASSERT_EQ(game().Spin(), Zor::SlotReturnCode::Success);
  DrawDeck(kFiveAndScatters);
  ASSERT_TRUE(RunSpin());
  int frames = 0;
  while (game().InResult && frames < 100) {
    engine.Step();
    ++frames;
  }
  EXPECT_LE(frames, 6);
  EXPECT_EQ(game().SplashCount, (std::array<int, 5>{0, 0, 0, 0, 0}));
  EXPECT_TRUE(ended);
  EXPECT_TRUE(shown.empty());
}

// The tables can be edited while the machine is designed, before it starts; once it runs the
// editing changes nothing, and the look-ups stay inside the tables.
class SlotDesign : public testsupport::WorldTest {
 protected:
  engine::Engine engine;
};

TEST_F(SlotDesign, TheTablesAreEditedBeforeTheMachineStartsAndLeftAloneOnceItRuns) {
  content::RegisterSlotTemplates(engine);
  SlotGame* machine = nullptr;
  std::size_t symbols = 0, lines = 0, bets = 0;
  engine.resources().RegisterScene("slot", [&](engine::Scene& scene) {
    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    machine = &content::BuildSlotMachine(canvas);
    Zor::SlotRules& rules = machine->rules;
    symbols = rules.Symbols.size();
    lines = rules.Lines.size();
    bets = rules.BetTable.size();
    machine->SymbolInsert(1);
    machine->SymbolAdd();
    machine->SymbolInsert(static_cast<int>(rules.Symbols.size()) + 1);  // past the end: nothing
    machine->LineAdd();
    machine->LineInsert(0);
    machine->LineRemove();
    machine->BetInsert(0);
    machine->BetAdd();
    machine->BetRemove(1);
    machine->BetRemove(-1);  // nothing
  });
  ASSERT_TRUE(engine.LoadScene("slot"));
  ASSERT_NE(machine, nullptr);
  Zor::SlotRules& rules = machine->rules;
  ASSERT_EQ(rules.Symbols.size(), symbols + 2);
  for (const Zor::Symbol* s : {machine->GetSymbol(1), machine->GetSymbol(static_cast<int>(symbols) + 1)}) {
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->path, "Noname");
    EXPECT_EQ(s->type, Zor::SymbolType::Normal);
    EXPECT_EQ(s->frequency, (std::array<int, 10>{}));
    EXPECT_EQ(s->reward, (std::array<int, 10>{}));
  }
  ASSERT_EQ(rules.Lines.size(), lines + 1);
  EXPECT_EQ(machine->GetLine(0)->Slots, (std::array<int, 10>{}));
  EXPECT_EQ(machine->GetLine(0)->color, (Zor::Rgba{0.0f, 0.0f, 0.0f, 1.0f}));
  ASSERT_EQ(rules.BetTable.size(), bets + 1);
  EXPECT_EQ(rules.BetTable.front(), 1.0f);
  EXPECT_EQ(rules.BetTable.back(), 1.0f);
  EXPECT_EQ(machine->GetLine(-1), nullptr);
  EXPECT_EQ(machine->GetSymbol(static_cast<int>(rules.Symbols.size())), nullptr);

  engine.Step();  // the machine starts
  EXPECT_TRUE(machine->enabledMachine());
  machine->SymbolAdd();
  machine->SymbolRemove();
  machine->LineInsert(0);
  machine->BetRemove();
  EXPECT_EQ(rules.Symbols.size(), symbols + 2);
  EXPECT_EQ(rules.Lines.size(), lines + 1);
  EXPECT_EQ(rules.BetTable.size(), bets + 1);
}

}  // namespace
