#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/named_handlers.h"
#include "engine/vector.h"
#include "engine/ref.h"
#include "minigames/slot/game_result.h"
#include "minigames/slot/marker.h"
#include "minigames/slot/slot_random.h"
#include "minigames/slot/slot_rules.h"
#include "play/pending_win.h"

namespace engine {
class GameObject;
class Image;
class UiPolyline;
}  // namespace engine

namespace Zor {

class UISGReel;

// An event whose handlers take an int, bound by name.
using IntEvent = engine::NamedHandlers<int>;
using Event = engine::NamedHandlers<>;

// The slot machine: a component on the machine's interface object (a RectTransform under a canvas).
// Its tables and selection (Symbols, Lines, LineMin, Line, BetTable, Bet, RealBet, TotalBet,
// RowCount, the reel count and rngType) are in `rules`, set by the scene before the machine starts.
//
// Start: validates the tables (a table that cannot be played is reported in the log once and
// disables the machine: Spin answers Disabled), pools 20 pictures of each symbol's template, makes
// the reels (children "Reel0".. with the pictures) and the line markers, selects LineMin lines and
// the first bet, and resets the game.
//
// A spin (Spin): the user's seat score is read (Gold); a paid spin takes TotalBet from the seat at
// once through Constant::SetScoreUser; free spins charge nothing, play the lines and bet of the spin
// that won them, and need Gold to cover that bet. Over the frames that follow: after more than
// 0.5 s the deck is drawn and reel 0 is told to stop; each next reel is told only once the one to
// its left has settled (ReelStopCallback with its index); after the last, InSpin goes false,
// CheckWin credits the win to the seat and sets the splashes due, and SpinEndCallback is raised.
// A spin still turning when the play is left (the panel hidden or not) is settled at once as a
// pending win: its deck is drawn if it was not yet, and its win credited, once. Then, while InResult, the due splashes are handled in type
// order: SplashShowCallback(type) is raised for each (the screen shows it, then clears
// SplashCount[type], advances SplashActive and clears InSplashShow); the Line splash is the win-line
// display, which walks the paying lines one WinShowPeriod each, drawing each as a polyline in its
// colour with its symbols pulsing; a splash with no handler bound is skipped. SplashEndCallback
// comes last, and InResult goes false.
//
// The screen (the slot panel) calls Spin, LineSet and BetSet, reads Gold, rules.TotalBet, InSpin,
// InResult and gameResult, and binds the four events.
class SlotGame : public engine::Component, public PendingWin {
 public:
  static constexpr int kSplashTypes = 5;
  // The ledger kind the machine's bets and wins are tallied under.
  static constexpr std::string_view kOtherSlot = "slot";

  // The live machine; empty when there is none.
  static engine::Ref<SlotGame> instance;

  SlotRules rules;

  std::string prefMarker;                   // the marker template's path
  engine::Ref<engine::UiPolyline> line;     // the drawn win line
  engine::Ref<engine::Image> imgSelection;  // the highlight of the shown line's marker
  engine::Ref<engine::GameObject> tr;
  std::vector<Marker> Markers;
  // The balance as the machine sees it: the user's seat score at the last spin, less a paid spin's
  // bet, plus the wins credited since. For display and the screen's automatic spins; the seat's
  // score itself is moved in whole points.
  float Gold = 2000.0f;
  int SymbolSize = 160;
  int MarginSize = 25;
  float SymbolSizePlusMargin = 185.0f;
  float DampingHeight = 64.0f;
  std::vector<engine::Ref<UISGReel>> Reels;
  bool InSpin = false;
  float SpinAge = 0.0f;
  int ActiveReel = -1;
  float BoundSpeed = 30.0f;
  float Acceleration = 3000.0f;
  float SpeedMax = 2000.0f;
  float MinimumRotateDistance = 640.0f;
  float MinimumRotateDistancePredict = 4000.0f;
  bool InResult = false;
  std::array<int, kSplashTypes> SplashCount{};
  int SplashActive = -1;
  bool InSplashShow = false;
  int WinOffset = 0;
  float WinShowAge = 0.0f;
  int WinShowBlinkCount = 2;
  float WinShowPeriod = 1.2f;
  IntEvent ReelStopCallback;
  Event SpinEndCallback;
  IntEvent SplashShowCallback;
  Event SplashEndCallback;
  std::vector<int> Deck;
  GameResult gameResult;
  GameResult resultTest;
  int SimulationCount = 10;

  SlotReturnCode Spin();
  // The line count and bet (SlotRules::LineSet, BetSet); LineSet also tints the markers: the
  // line's colour and a white number for the active lines, grey for the others.
  void LineSet(int value);
  void BetSet(int value);
  // Gold covers the next spin's bet (SlotRules::NextSpinBet) and neither InSpin nor InResult.
  bool Spinable() const;
  // False once the tables were refused at start.
  bool enabledMachine() const { return rules.valid(); }

  // Draws the deck, hands each reel its rows and lengthens the stop of the reels after two shown
  // scatters or two shown bonuses.
  void ApplyResult();
  // Evaluates the deck, credits the win to the user's seat and sets the splashes due.
  void CheckWin();
  // A spin still turning ends at once: the deck drawn if it was not yet, the reels left as they
  // are, the win credited (CheckWin) and SpinEndCallback raised. Nothing while no spin turns.
  void CreditPending() override;
  // The designer's statistics into resultTest (nothing charged, no reel moves).
  void Simulation();

  void MarkerCreate();
  // The win line and the highlight become fully transparent.
  void MatchLineHide();
  void SetRandomSymbolToReel();
  // Rebuilds the reels (n clamped to 3..10) or their cells (rows clamped to 1..7), or lays them
  // out again: reel i at x = (n - 1) p (-0.5) + i p, cell j at y = (rows - 1) p (-0.5) + j p.
  void SetReelCount(int n);
  void SetRowCount(int n);
  void SetSymbolSize(int n);
  void SetMarginSize(int n);
  void RepositionSymbols();

  // Designing the machine's tables, before it starts (once the game runs they do nothing): insert
  // at i (0 .. count) a symbol "Noname" of type Normal, weight 0 and rewards "0,0,0,0,0", a line
  // with every row 0 and the colour "000000", or the bet 1; add the same at the end; remove entry
  // i, or the last without an index. An index outside the table changes nothing.
  void SymbolInsert(int i);
  void SymbolAdd();
  void SymbolRemove(int i);
  void SymbolRemove();
  void LineInsert(int i);
  void LineAdd();
  void LineRemove(int i);
  void LineRemove();
  void BetInsert(int i);
  void BetAdd();
  void BetRemove(int i);
  void BetRemove();
  // Entry i of the lines or the symbols; nullptr outside the table.
  const Zor::Line* GetLine(int i) const;
  const Symbol* GetSymbol(int i) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The engine's integer draw lent to the rules.
  class EngineDraw : public SlotRandom::EngineSource {
   public:
    explicit EngineDraw(SlotGame& game) : game_(game) {}
    int Range(int lo, int hi) override;
    void RangeMany(int lo, int hi, int* out, int count) override;
    void DrawPlan(const engine::RangePlan& plan, int* out) override;

   private:
    SlotGame& game_;
  };

  void ShowWinLine();
  void StepSplashes();
  void StepSpin();
  engine::Vector2 MachineLocal(const engine::GameObject& object) const;

  EngineDraw engine_draw_{*this};
  SlotRandom random_{&engine_draw_};
  bool reported_disabled_ = false;
};

}  // namespace Zor
