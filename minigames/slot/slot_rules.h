#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "minigames/slot/game_result.h"
#include "minigames/slot/line.h"
#include "minigames/slot/slot_enums.h"
#include "minigames/slot/slot_random.h"
#include "minigames/slot/symbol.h"
#include "minigames/slot/zor_choice.h"

namespace Zor {

// The rules of the slot machine, without the engine: its tables, the weighted draw of a deck, the
// evaluation of pay lines, wilds, multiplier wilds, full-column wilds, scatters and free spins, the
// line and bet selection, and the seat arithmetic of a spin's debit and credit. SlotGame (the
// machine's component) holds one and adds the reels, the ledger and the splashes.
//
// The deck is reel-major with rows bottom-up: the cell of reel r and row k is entry
// r * RowCount + k; it holds ReelCount * RowCount symbol ids.
//
// Use: fill the tables, call Prepare() once (it validates them and builds the weighted tables);
// while valid() is false nothing may be drawn or evaluated, and the machine stays disabled.
class SlotRules {
 public:
  // The seat scores are 32-bit: a debit or credit saturates at these limits.
  static constexpr std::int64_t kSeatMin = 0;
  static constexpr std::int64_t kSeatMax = std::numeric_limits<std::int32_t>::max();
  static constexpr int kMaxReels = 10;
  static constexpr int kMaxRows = 7;

  // Tables (the machine's scene data).
  std::vector<Symbol> Symbols;
  std::vector<Zor::Line> Lines;
  std::vector<float> BetTable;
  int LineMin = 0;
  int ReelCount = 5;  // the reels of the machine, 3..10
  int RowCount = 3;   // visible rows per reel, 1..7
  RNGType rngType = RNGType::EngineRandom;

  // Selection (LineSet, BetSet).
  int Line = 0;
  int Bet = 0;
  float RealBet = 0;
  float TotalBet = 0;

  // One weighted table per reel (CreateChoice).
  std::vector<ZorChoice> choice;

  // The first fault of the tables as a message for the log, "" when they are sound: a symbol text
  // that could not be read, a negative weight or reward, a reel without a positive weight (or whose
  // weights overflow 32 bits), a WildFC without a Wild, a reel or row count out of range, no lines,
  // a line with a row outside the grid or a faulty colour, LineMin outside [0, Lines.count], an
  // empty bet table or a bet that is not a positive finite number, an unknown random source.
  std::string Validate() const;
  // Validates and, when sound, builds the weighted tables and the lookups. Returns valid().
  bool Prepare();
  bool valid() const { return valid_; }
  // The fault found by the last Prepare; "" when valid.
  const std::string& fault() const { return fault_; }

  // One ZorChoice per reel: every symbol in id order with its weight on that reel.
  void CreateChoice();
  // Draws a new deck into `deck` (resized to ReelCount * RowCount), each cell independently from
  // its reel's table with the source rngType. Requires valid().
  void GetDeck(SlotRandom& random, std::vector<int>& deck) const;

  // Evaluates `deck` into `result` and returns it. A reel holding a WildFC becomes all Wild (the
  // deck is changed in place). Lines 0 .. result.Line - 1 are read from reel 0: wilds before the
  // first other symbol and that symbol, then that symbol or wilds, make the run; a run whose symbol
  // is Normal and whose reward entry is not 0 pays reward x result.RealBet, x3 with any Wild3X on
  // the line, else x4 with two or more Wild2X, else x2 with one. 3..ReelCount scatters anywhere
  // award the first Scatter's reward entry in free spins. A negative cell matches nothing.
  // Requires valid().
  GameResult& CheckSpinWin(std::vector<int>& deck, GameResult& result) const;

  // Cells of the deck whose symbol has that type.
  int GetResultSymbolCount(const std::vector<int>& deck, SymbolType type) const;
  // The id of the first symbol of that type, -1 when there is none.
  int GetSymbolIdxByType(SymbolType type) const;
  // That symbol, or nullptr.
  const Symbol* GetSymbolByType(SymbolType type) const;

  // Line = value; above Lines.count it wraps to LineMin, below LineMin to Lines.count. Then
  // TotalBet = Line x RealBet.
  void LineSet(int value);
  // Bet = value; at or above BetTable.count it wraps to 0, below 0 to the last. Then RealBet and
  // TotalBet. An empty bet table gives a bet of 0.
  void BetSet(int value);

  // The total bet the next spin of `result` plays: TotalBet for a paid spin; in a free-spin series
  // the lines times the bet of the spin that won it (result.Line x result.RealBet), so that a bet
  // raised during the series changes neither its spins nor their wins.
  double NextSpinBet(const GameResult& result) const;
  // The start of a spin for a seat score, without the reels: NoGold when the seat cannot pay
  // NextSpinBet (also in a free spin, which is not charged but needs the balance); else a paid
  // spin's result takes Line and RealBet (a free spin keeps those of the series), a finished
  // free-spin series is cleared, and a paid spin (FreeSpinCount 0) sets GameWin = 0 and charges
  // TotalBet. seatAfter is the seat score to write back.
  struct SpinStart {
    SlotReturnCode code = SlotReturnCode::Success;
    bool paid = false;
    std::int64_t seatAfter = 0;
  };
  SpinStart StartSpin(GameResult& result, std::int64_t seat) const;

  // seat - totalBet, the fraction truncated toward zero (so a bet of 12.5 takes 13 whole points),
  // saturated at [kSeatMin, kSeatMax].
  static std::int64_t SeatAfterDebit(std::int64_t seat, double totalBet);
  // seat + the win truncated toward zero, saturated at [kSeatMin, kSeatMax].
  static std::int64_t SeatAfterCredit(std::int64_t seat, double win);

  // The designer's statistics: `count` spins at every line and the first bet into a fresh result
  // with TestSymbols and TestLines filled; nothing is charged. Requires valid().
  GameResult Simulation(SlotRandom& random, int count) const;

 private:
  // Line evaluation of the cells `d` with their flags, one line at a time (any number of lines) or
  // by line masks (up to 64 lines, the fast path); both give the same wins in line order.
  void EvaluateByLine(const int* d, const unsigned char* flag, int lines, GameResult& result) const;
  static constexpr int kMaskLines = 64;
  static constexpr int kMaskSymbols = 64;
  // The last two columns of ReelRows::symbol: the rows of the wilds, and of the other cells that
  // are not a Normal symbol.
  static constexpr std::uint32_t kNoEntry = kMaskSymbols - 1;
  static constexpr std::uint32_t kWildEntry = kMaskSymbols - 2;
  // With fewer symbols than kFewSymbols - 2, ReelRows::symbol is read in its first kFewSymbols
  // columns only, the last two standing for the wilds and the other cells.
  static constexpr int kFewSymbols = 16;
  // The cells of a deck as the mask evaluation reads them: per reel the set of rows showing each
  // Normal symbol (a row bit per symbol id) and the set of rows showing a wild.
  struct ReelRows {
    unsigned char symbol[kMaxReels][kMaskSymbols];
    unsigned char wild[kMaxReels];
  };
  // rows(n, s): the rows of reel n that show s or a wild; wild0: the rows of reel 0 that show a wild.
  template <int kRows, int kReels, typename Rows>
  void EvaluateByMask(const int* d, const unsigned char* flag, const Rows& rows, unsigned wild0, int lines,
                      bool multipliers, GameResult& result) const;
  // Reels of three rows in tables of at most kTripleSymbols symbols are read a reel at a time:
  // per triple of cells (their ids, an id outside the table counting as Symbols.size(), at
  // (row 0 x ids + row 1) x ids + row 2 with ids = Symbols.size() + 1), what the evaluation
  // needs of the reel after a full-column wild has turned it all Wild: in bits 3s..3s+2 the rows
  // showing the Normal symbol s or a wild, in bits 40-42 the rows showing a wild, in bits 43-44
  // the scatters, bit 45 for a multiplier wild, bit 46 for a full-column wild; and in
  // triple_flags_ the three cells' flags, a byte each.
  static constexpr int kTripleSymbols = 13;
  std::vector<std::uint64_t> triples_;
  std::vector<std::uint32_t> triple_flags_;
  void PrepareTriples();
  // GetDeck into the cells from `cell` on with kRows rows per reel (0: RowCount) and kReels reels
  // (0: ReelCount).
  template <int kRows, int kReels>
  void Draw(SlotRandom& random, int* __restrict cell) const;
  template <int kReels>
  void DrawRows(SlotRandom& random, int* cell) const;
  // CheckSpinWin on the cells d with kRows rows per reel (0: RowCount) and kReels reels (0:
  // ReelCount).
  template <int kRows, int kReels>
  GameResult& Check(int* d, GameResult& result) const;
  template <int kReels>
  GameResult& CheckRows(int* d, GameResult& result) const;
  // The reel count the evaluation and the draw are also compiled for (the shipped machine's).
  static constexpr int kCompiledReels = 5;
  // The end of CheckSpinWin after the lines: the spin's win into the game's and the series', and
  // the free spins of `scatters` scatters.
  GameResult& Finish(GameResult& result, int scatters, int reels) const;
  static void AddWin(GameResult& result, int line, int paying, int run, int reward, int wild2x, int wild3x);

  // Per-symbol flags of the evaluation.
  enum Flag : unsigned char { kValid = 1, kWild = 2, kWild2X = 4, kWild3X = 8, kNormal = 16, kScatter = 32, kColumn = 64 };

  bool valid_ = false;
  std::string fault_;
  std::vector<unsigned char> flags_;   // per symbol id
  std::vector<int> rewards_;           // symbol id x 10 + matches - 1
  std::vector<int> line_cells_;        // line x ReelCount + reel: the deck index of the line's cell
  std::vector<std::uint64_t> row_lines_;  // per deck cell: the lines (of the first 64) through it
  // Per reel r and set of its rows (bit k for row k): the lines through those cells, at
  // (r << RowCount) | rows.
  std::vector<std::uint64_t> row_set_lines_;
  // Per symbol id, what reading a cell needs: the flags in bits 0-7, 1 in bit 8 for a scatter, in
  // bit 12 for a multiplier wild and in bit 16 for a full-column wild (so that a reel's cells add
  // up to its counts, 4 bits each), and in bits 24-29 its entry in ReelRows::symbol (the id of a
  // Normal symbol, wild_entry_ for a wild, else no_entry_).
  std::vector<std::uint32_t> cell_info_;
  std::uint32_t no_entry_ = kNoEntry;      // kFewSymbols - 1 for a table of few symbols
  std::uint32_t wild_entry_ = kWildEntry;  // kFewSymbols - 2 for a table of few symbols
  std::vector<std::uint64_t> pays_;  // symbol id x 10 + matches - 1: all ones when the reward is not 0
  // Per reel: its table's total and where its lookup (the id for each value, when the total is
  // small, then -1; size 0 otherwise) starts in lookup_ids_.
  struct ReelDraw {
    int total = 0;
    std::size_t offset = 0;
    unsigned size = 0;
  };
  std::vector<ReelDraw> reel_draws_;
  // The engine source's draws of a whole deck, RowCount values per reel from [0, its total),
  // with plan_rows_ the row count it was made for; 0 when a reel has nothing to draw from.
  engine::RangePlan engine_plan_;
  int plan_rows_ = 0;
  // The same totals for the draw of a whole deck from the other sources (with the same plan_rows_).
  std::vector<engine::FastRemainder> reel_totals_;
  std::vector<int> lookup_ids_;
  bool by_mask_ = false;  // at most kMaskLines lines and fewer than kWildEntry symbols
  int first_wild_ = -1;
  int first_scatter_ = -1;
};

}  // namespace Zor
