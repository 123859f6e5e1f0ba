#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "content/slot_table.h"
#include "engine/random.h"
#include "minigames/slot/mersenne_twister.h"
#include "minigames/slot/slot_rules.h"

namespace {

using Zor::GameResult;
using Zor::SlotRules;
using Zor::Symbol;
using Zor::SymbolType;

// Symbol ids of the fixture table.
enum : int { A = 0, B = 1, W = 2, W2 = 3, W3 = 4, S = 5, FC = 6, BO = 7 };

// Five reels; rows and lines given per test. A pays 1..5 of a kind as 0,0,5,10,20 (B: 0,2,4,8,16),
// the scatter gives 0,0,10,15,20 free spins.
SlotRules FixtureRules(int rows, std::vector<Zor::Line> lines) {
  SlotRules rules;
  rules.Symbols = {
      Symbol("A", SymbolType::Normal, 10, "0,0,5,10,20"), Symbol("B", SymbolType::Normal, 10, "0,2,4,8,16"),
      Symbol("W", SymbolType::Wild, 2, "0"),              Symbol("W2", SymbolType::Wild2X, 1, "0"),
      Symbol("W3", SymbolType::Wild3X, 1, "0"),           Symbol("S", SymbolType::Scatter, 2, "0,0,10,15,20"),
      Symbol("FC", SymbolType::WildFC, 1, "0"),           Symbol("BO", SymbolType::Bonus, 1, "5,5,5,5,5"),
  };
  rules.Lines = std::move(lines);
  rules.LineMin = 1;
  rules.BetTable = {1.0f, 2.5f, 10.0f, 20.0f};
  rules.RowCount = rows;
  rules.ReelCount = 5;
  EXPECT_TRUE(rules.Prepare()) << rules.fault();
  rules.LineSet(static_cast<int>(rules.Lines.size()));
  rules.BetSet(0);
  return rules;
}

// One row, one line across it.
SlotRules OneLineRules() { return FixtureRules(1, {Zor::Line(0, 0, 0, 0, 0, "FF0000")}); }

GameResult Evaluate(const SlotRules& rules, std::vector<int> deck, float bet = 1.0f) {
  GameResult result;
  result.Line = rules.Line;
  result.RealBet = bet;
  rules.CheckSpinWin(deck, result);
  return result;
}

TEST(SlotRulesTest, MersenneTwisterGivesTheReferenceOutputsOfTheArraySeeding) {
  Zor::MersenneTwister raw;
  const std::vector<std::uint32_t> expected = {1067595299u, 955945823u,  477289528u, 4107218783u, 4228976476u,
                                               3344332714u, 3355579695u, 227628506u, 810200273u,  2591290167u};
  for (std::uint32_t value : expected) EXPECT_EQ(raw.Next(), value);

  Zor::MersenneTwister ranged;
  const std::vector<int> draws = {99, 23, 28, 13, 20, 82, 1, 6, 73, 29};
  for (int value : draws) EXPECT_EQ(ranged.Range(0, 99), value);
}

TEST(SlotRulesTest, MersenneTwisterRangeDraws) {
  struct Case {
    int lo, hi;
  };
  // Each draw lands in its closed range; an empty range gives lo without dividing by zero.
  Zor::MersenneTwister twister;
  for (const Case c : {Case{0, 0}, Case{5, 7}, Case{-3, 3}, Case{std::numeric_limits<int>::min(), -1},
                       Case{0, std::numeric_limits<int>::max()}}) {
    for (int i = 0; i < 200; ++i) {
      const int v = twister.Range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LE(v, c.hi);
    }
  }
  EXPECT_EQ(twister.Range(4, 3), 4);
  EXPECT_EQ(twister.Range(0, -1), 0);
}

TEST(SlotRulesTest, TheFixedSourcesDrawTheSameDecksAtEveryLaunch) {
  for (Zor::RNGType source : {Zor::RNGType::TwisterRandom, Zor::RNGType::LibraryRandom}) {
    SlotRules rules = OneLineRules();
    rules.rngType = source;
    Zor::SlotRandom first;
    Zor::SlotRandom second;
    std::vector<int> a, b;
    for (int spin = 0; spin < 50; ++spin) {
      rules.GetDeck(first, a);
      rules.GetDeck(second, b);
      ASSERT_EQ(a, b);
      for (int id : a) ASSERT_TRUE(id >= 0 && id < static_cast<int>(rules.Symbols.size()));
    }
  }
}

TEST(SlotRulesTest, TheEngineSourceDrawsHalfOpenFromItsReelTable) {
  struct Source : Zor::SlotRandom::EngineSource {
    int Range(int lo, int hi) override { return random.Range(lo, hi); }
    engine::Random random{1};
  } source;
  SlotRules rules = OneLineRules();  // every reel: A 10, B 10, W 2, W2 1, W3 1, S 2, FC 1, BO 1 = 28
  Zor::SlotRandom random(&source);
  // Scripted values are clamped into [0, 28): 27 is the last entry, 99 clamps to it too.
  source.random.Script({0, 9, 10, 27, 99});
  std::vector<int> deck;
  rules.GetDeck(random, deck);
  EXPECT_EQ(deck, (std::vector<int>{A, A, B, BO, BO}));

  // Without an engine source the engine draw gives cells that match nothing.
  Zor::SlotRandom none;
  rules.GetDeck(none, deck);
  EXPECT_EQ(deck, (std::vector<int>(5, -1)));
  EXPECT_EQ(Evaluate(rules, deck).SpinWin, 0.0f);

  // A source that answers outside [0, 28) gives cells that match nothing.
  struct Outside : Zor::SlotRandom::EngineSource {
    int Range(int lo, int hi) override { return values[next++ % 5]; }
    int values[5] = {28, -1, INT_MAX, INT_MIN, 27};
    int next = 0;
  } outside;
  Zor::SlotRandom stray(&outside);
  rules.GetDeck(stray, deck);
  EXPECT_EQ(deck, (std::vector<int>{-1, -1, -1, -1, BO}));
}

TEST(SlotRulesTest, ChoicePicksByWeightAndRefusesValuesOutsideTheTotal) {
  Zor::ZorChoice choice;
  choice.Add(7, 2);
  choice.Add(8, 0);
  choice.Add(9, 3);
  EXPECT_EQ(choice.IDs, (std::vector<int>{7, 9}));
  EXPECT_EQ(choice.ValueTotal, 5);
  const std::vector<std::pair<int, int>> cases = {{0, 7}, {1, 7}, {2, 9}, {4, 9}, {-1, -1}, {5, -1}};
  for (const auto& [value, id] : cases) EXPECT_EQ(choice.Choice(value), id) << value;
}

TEST(SlotRulesTest, LineEvaluationWithWildsAndMultiplierWilds) {
  const SlotRules rules = OneLineRules();
  struct Case {
    std::vector<int> line;
    int symbol;  // -1: no win
    int matches;
    float win;  // at a bet of 1 per line
  };
  const std::vector<Case> cases = {
      {{W, W, A, A, B}, A, 4, 10.0f},    // wilds lead the run
      {{W, W, W, W, W}, -1, 0, 0.0f},    // wilds only pay nothing
      {{A, W, B, A, A}, -1, 0, 0.0f},    // A for 2: its reward entry is 0
      {{B, W, A, B, B}, B, 2, 2.0f},     // B for 2
      {{A, A, A, A, A}, A, 5, 20.0f},    // five of a kind
      {{A, A, B, A, A}, -1, 0, 0.0f},    // A for 2 pays nothing
      {{S, S, S, A, A}, -1, 0, 0.0f},    // a scatter never pays on a line
      {{W, S, S, S, B}, -1, 0, 0.0f},    // nor as the first non-wild
      {{BO, BO, BO, BO, BO}, -1, 0, 0.0f},  // nor a bonus
      {{A, W2, A, B, W2}, A, 3, 20.0f},  // two Wild2X, one after the run: x4
      {{A, W2, W3, B, B}, A, 3, 15.0f},  // Wild3X with Wild2X: x3 only
      {{A, W2, A, B, B}, A, 3, 10.0f},   // one Wild2X: x2
      {{A, A, A, B, W3}, A, 3, 15.0f},   // a Wild3X after the run counts
      {{W2, W2, W2, W2, W2}, -1, 0, 0.0f},
      {{A, A, -1, A, A}, -1, 0, 0.0f},   // a missing cell ends the run (A for 2)
      {{-1, A, A, A, A}, -1, 0, 0.0f},   // and matches nothing
      {{A, A, A, 99, A}, A, 3, 5.0f},    // an id outside the table too
  };
  for (const Case& c : cases) {
    const GameResult r = Evaluate(rules, c.line);
    if (c.symbol < 0) {
      EXPECT_TRUE(r.Wins.empty()) << ::testing::PrintToString(c.line);
      EXPECT_EQ(r.SpinWin, 0.0f);
      continue;
    }
    ASSERT_EQ(r.Wins.size(), 1u) << ::testing::PrintToString(c.line);
    EXPECT_EQ(r.Wins[0].SymbolIdx, c.symbol);
    EXPECT_EQ(r.Wins[0].Matches, c.matches);
    EXPECT_FLOAT_EQ(r.Wins[0].WinGold, c.win) << ::testing::PrintToString(c.line);
    EXPECT_FLOAT_EQ(r.SpinWin, c.win);
  }
  // The win is the reward times the bet per line.
  EXPECT_FLOAT_EQ(Evaluate(rules, {A, A, A, B, B}, 2.5f).SpinWin, 12.5f);
}

// Three rows; line 0 the middle row, line 1 the bottom, line 2 the top.
SlotRules ThreeRowRules() {
  return FixtureRules(3, {Zor::Line(1, 1, 1, 1, 1, "FF0000"), Zor::Line(0, 0, 0, 0, 0, "00FF00"),
                          Zor::Line(2, 2, 2, 2, 2, "0000FF")});
}

// A deck of five reels of three rows, bottom row first in each.
std::vector<int> Deck(std::vector<std::vector<int>> reels) {
  std::vector<int> deck;
  for (const auto& reel : reels) deck.insert(deck.end(), reel.begin(), reel.end());
  return deck;
}

TEST(SlotRulesTest, LinesAreReadThroughTheirRowsAndPaidInLineOrder) {
  const SlotRules rules = ThreeRowRules();
  const GameResult r = Evaluate(rules, Deck({{B, A, A}, {B, A, A}, {B, A, A}, {B, B, B}, {B, A, B}}));
  ASSERT_EQ(r.Wins.size(), 3u);
  EXPECT_EQ(r.Wins[0].Line, 0);  // middle: A A A B A -> A for 3
  EXPECT_EQ(r.Wins[0].Matches, 3);
  EXPECT_EQ(r.Wins[1].Line, 1);  // bottom: five B
  EXPECT_EQ(r.Wins[1].Matches, 5);
  EXPECT_EQ(r.Wins[2].Line, 2);  // top: A A A B B
  EXPECT_FLOAT_EQ(r.SpinWin, 5.0f + 16.0f + 5.0f);
  EXPECT_FLOAT_EQ(r.GameWin, r.SpinWin);

  // Only the selected lines are read.
  SlotRules one_line = ThreeRowRules();
  one_line.LineSet(1);
  EXPECT_EQ(Evaluate(one_line, Deck({{B, A, A}, {B, A, A}, {B, A, A}, {B, B, B}, {B, A, B}})).Wins.size(), 1u);
}

TEST(SlotRulesTest, AFullColumnWildTurnsItsReelWild) {
  const SlotRules rules = ThreeRowRules();
  std::vector<int> deck = Deck({{A, B, A}, {S, FC, B}, {A, B, S}, {S, A, B}, {B, B, A}});
  GameResult result;
  result.Line = 3;
  result.RealBet = 1.0f;
  rules.CheckSpinWin(deck, result);
  // The deck is changed in place: reel 1 is all Wild, its scatter gone.
  EXPECT_EQ(std::vector<int>(deck.begin() + 3, deck.begin() + 6), (std::vector<int>{W, W, W}));
  // Bottom: A W A S B -> A for 3; middle: B W B A -> B for 3; top: A W S -> A for 2 (0).
  ASSERT_EQ(result.Wins.size(), 2u);
  EXPECT_FLOAT_EQ(result.SpinWin, 5.0f + 4.0f);
  EXPECT_EQ(result.NewFreeSpinCount, 0);  // two scatters left
}

TEST(SlotRulesTest, ScattersAnywhereAwardFreeSpins) {
  const SlotRules rules = ThreeRowRules();
  struct Case {
    std::vector<int> deck;
    int freeSpins;
  };
  const std::vector<Case> cases = {
      {Deck({{S, A, B}, {A, B, A}, {B, A, S}, {A, A, B}, {B, S, A}}), 10},  // 3, on any row
      {Deck({{S, A, B}, {A, S, A}, {B, A, S}, {A, S, B}, {B, A, A}}), 15},  // 4
      {Deck({{S, A, B}, {S, S, A}, {B, A, B}, {A, A, B}, {B, A, A}}), 10},  // 3 on two reels
      {Deck({{S, A, B}, {A, S, A}, {B, A, B}, {A, A, B}, {B, A, A}}), 0},   // 2
      {Deck({{S, S, B}, {S, S, A}, {B, S, B}, {A, S, B}, {B, A, A}}), 0},   // 6 on five reels: none
      {Deck({{S, S, S}, {S, S, A}, {B, A, B}, {A, A, B}, {B, A, A}}), 20},  // 5
  };
  for (const Case& c : cases) {
    const GameResult r = Evaluate(rules, c.deck);
    EXPECT_EQ(r.NewFreeSpinCount, c.freeSpins) << ::testing::PrintToString(c.deck);
    EXPECT_EQ(r.FreeSpinAccumCount, c.freeSpins);
    EXPECT_EQ(r.FreeSpinTotalCount, c.freeSpins);
    EXPECT_EQ(r.FreeSpinCount, c.freeSpins > 0 ? 1 : 0);
  }
}

TEST(SlotRulesTest, AFreeSpinSeriesTriggersRetriggersAndEnds) {
  SlotRules rules = ThreeRowRules();
  rules.LineSet(1);  // middle line only
  rules.BetSet(0);   // total bet 1
  const std::vector<int> trigger = Deck({{S, A, B}, {A, A, A}, {B, A, S}, {A, B, B}, {B, S, A}});  // 10 spins, A for 3
  const std::vector<int> four = Deck({{S, A, B}, {A, A, S}, {B, A, S}, {A, B, B}, {B, S, A}});     // 15 spins, A for 3
  const std::vector<int> win = Deck({{B, A, B}, {A, A, A}, {B, A, B}, {A, A, B}, {B, B, A}});      // A for 4
  const std::vector<int> blank = Deck({{B, A, B}, {A, B, A}, {B, A, B}, {A, A, B}, {B, B, A}});

  GameResult result;
  result.ResetGame();
  std::int64_t seat = 100;
  struct Step {
    const std::vector<int>* deck;
    int count, total;  // after the evaluation
    bool paid;
  };
  // A paid trigger, nine free spins, a retrigger on free spin 10, fifteen more.
  std::vector<Step> steps = {{&trigger, 1, 10, true}};
  for (int i = 1; i <= 9; ++i) steps.push_back({&win, i + 1, 10, false});
  steps.push_back({&four, 11, 25, false});
  for (int i = 11; i <= 25; ++i) steps.push_back({&blank, i + 1, 25, false});
  float series_wins = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const SlotRules::SpinStart begun = rules.StartSpin(result, seat);
    ASSERT_EQ(begun.code, Zor::SlotReturnCode::Success);
    EXPECT_EQ(begun.paid, steps[i].paid) << i;
    seat = begun.seatAfter;
    std::vector<int> deck = *steps[i].deck;
    const bool in_series = result.InFreeSpin();
    rules.CheckSpinWin(deck, result);
    if (in_series) series_wins += result.SpinWin;
    seat = SlotRules::SeatAfterCredit(seat, result.SpinWin);
    EXPECT_EQ(result.FreeSpinCount, steps[i].count) << i;
    EXPECT_EQ(result.FreeSpinTotalCount, steps[i].total) << i;
  }
  // The series has ended: count = total + 1.
  EXPECT_FALSE(result.InFreeSpin());
  EXPECT_GT(result.FreeSpinCount, result.FreeSpinTotalCount);
  // The trigger spin's win is not a win of the series; the shown win is all of them.
  EXPECT_FLOAT_EQ(result.FreeSpinTotalWins, 9 * 10.0f + 5.0f);
  EXPECT_FLOAT_EQ(series_wins, result.FreeSpinTotalWins);
  EXPECT_FLOAT_EQ(result.GameWin, 5.0f + result.FreeSpinTotalWins);
  EXPECT_EQ(result.FreeSpinAccumCount, 25);
  EXPECT_EQ(seat, 100 - 1 + 5 + 95);  // one charge, every win credited

  // The next spin clears the series and charges.
  const SlotRules::SpinStart next = rules.StartSpin(result, seat);
  EXPECT_TRUE(next.paid);
  EXPECT_EQ(next.seatAfter, seat - 1);
  EXPECT_EQ(result.FreeSpinCount, 0);
  EXPECT_EQ(result.FreeSpinTotalCount, 0);
  EXPECT_EQ(result.FreeSpinTotalWins, 0.0f);
  EXPECT_EQ(result.GameWin, 0.0f);
}

TEST(SlotRulesTest, AFreeSpinIsNotChargedButNeedsTheBalance) {
  SlotRules rules = ThreeRowRules();
  rules.LineSet(3);
  rules.BetSet(2);  // 10 per line, total 30
  GameResult result;
  result.ResetGame();
  result.FreeSpinCount = 1;
  result.FreeSpinTotalCount = 10;
  result.Line = 3;  // won by a spin of 3 lines at 10
  result.RealBet = 10.0f;
  SlotRules::SpinStart free = rules.StartSpin(result, 30);
  EXPECT_EQ(free.code, Zor::SlotReturnCode::Success);
  EXPECT_FALSE(free.paid);
  EXPECT_EQ(free.seatAfter, 30);
  EXPECT_EQ(rules.StartSpin(result, 29).code, Zor::SlotReturnCode::NoGold);
}

TEST(SlotRulesTest, DebitAndCreditAtTheSeatLimits) {
  struct Case {
    std::int64_t seat;
    double bet;
    double win;
    std::int64_t afterDebit;
    std::int64_t afterCredit;  // the credit on the seat after the debit
  };
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::vector<Case> cases = {
      {1000, 25.0, 37.5, 975, 1012},
      {1000, 12.5, 0.0, 987, 987},                     // a fractional bet takes its whole part and more
      {25, 25.0, 0.0, 0, 0},                           // the whole balance
      {kMax, 1.0, 1e12, kMax - 1, kMax},               // a credit saturates at the seat's top
      {kMax, 0.5, 0.9, kMax - 1, kMax - 1},            // no float rounding of a large balance
      {16777217, 1.0, 2.0, 16777216, 16777218},        // above 2^24, still exact
      {3000000000LL, 10.0, 0.0, kMax, kMax},           // above the seat's top: the limit
  };
  for (const Case& c : cases) {
    const std::int64_t debited = SlotRules::SeatAfterDebit(c.seat, c.bet);
    EXPECT_EQ(debited, c.afterDebit) << c.seat << " - " << c.bet;
    EXPECT_EQ(SlotRules::SeatAfterCredit(debited, c.win), c.afterCredit) << debited << " + " << c.win;
  }
  EXPECT_EQ(SlotRules::SeatAfterDebit(5, 10.0), 0);
  EXPECT_EQ(SlotRules::SeatAfterCredit(-5, 1.0), 0);

  // A spin the balance cannot pay is refused and changes nothing.
  SlotRules rules = ThreeRowRules();
  rules.LineSet(3);
  rules.BetSet(1);  // 2.5 x 3 = 7.5
  GameResult result;
  result.ResetGame();
  result.GameWin = 40;
  const SlotRules::SpinStart refused = rules.StartSpin(result, 7);
  EXPECT_EQ(refused.code, Zor::SlotReturnCode::NoGold);
  EXPECT_EQ(refused.seatAfter, 7);
  EXPECT_EQ(result.GameWin, 40.0f);
  const SlotRules::SpinStart paid = rules.StartSpin(result, 8);
  EXPECT_EQ(paid.code, Zor::SlotReturnCode::Success);
  EXPECT_EQ(paid.seatAfter, 0);
  EXPECT_EQ(result.Line, 3);
  EXPECT_EQ(result.RealBet, 2.5f);
}

TEST(SlotRulesTest, LineAndBetSelectionWrapAround) {
  SlotRules rules;
  content::FillShippedSlotTable(rules);
  ASSERT_TRUE(rules.Prepare()) << rules.fault();
  rules.BetSet(0);
  const std::vector<std::pair<int, int>> lines = {{21, 1}, {0, 20}, {20, 20}, {1, 1}, {7, 7}};
  for (const auto& [value, line] : lines) {
    rules.LineSet(value);
    EXPECT_EQ(rules.Line, line) << value;
  }
  const std::vector<std::pair<int, int>> bets = {{6, 0}, {-1, 5}, {3, 3}};
  for (const auto& [value, bet] : bets) {
    rules.BetSet(value);
    EXPECT_EQ(rules.Bet, bet) << value;
  }
  rules.LineSet(20);
  rules.BetSet(2);
  EXPECT_EQ(rules.RealBet, 5.0f);
  EXPECT_EQ(rules.TotalBet, 100.0f);
}

TEST(SlotRulesTest, TablesThatCannotBePlayedAreRefused) {
  struct Case {
    const char* what;
    void (*spoil)(SlotRules&);
    const char* fault;
  };
  const std::vector<Case> cases = {
      {"short frequency text",
       [](SlotRules& r) { r.Symbols[0] = Symbol("A", SymbolType::Normal, std::string("1,2,3"), "0,0,5"); },
       "fewer than 10 parts"},
      {"frequency text not numbers",
       [](SlotRules& r) { r.Symbols[0] = Symbol("A", SymbolType::Normal, std::string("1,2,x,4,5,6,7,8,9,10"), "0"); },
       "not a list of integers"},
      {"reward text not numbers", [](SlotRules& r) { r.Symbols[1] = Symbol("B", SymbolType::Normal, 3, "0,,5"); },
       "not a list of integers"},
      {"eleven rewards", [](SlotRules& r) { r.Symbols[1] = Symbol("B", SymbolType::Normal, 3, "0,0,0,0,0,0,0,0,0,0,1"); },
       "more than 10 parts"},
      {"negative weight", [](SlotRules& r) { r.Symbols[1].frequency[2] = -4; }, "negative weight"},
      {"all-zero reel",
       [](SlotRules& r) {
         for (Symbol& s : r.Symbols) s.frequency[3] = 0;
       },
       "reel 3 has no symbol"},
      {"WildFC without Wild", [](SlotRules& r) { r.Symbols[W].type = SymbolType::Normal; }, "needs a Wild"},
      {"line above the grid", [](SlotRules& r) { r.Lines[1].Slots[4] = 3; }, "line 1 has row 3 on reel 4"},
      {"line below the grid", [](SlotRules& r) { r.Lines[0].Slots[0] = -1; }, "line 0 has row -1"},
      {"bad line colour", [](SlotRules& r) { r.Lines[2] = Zor::Line(0, 0, 0, 0, 0, "12345G"); }, "not RRGGBB"},
      {"no lines", [](SlotRules& r) { r.Lines.clear(); }, "line table is empty"},
      {"LineMin above the lines", [](SlotRules& r) { r.LineMin = 4; }, "LineMin 4"},
      {"no bets", [](SlotRules& r) { r.BetTable.clear(); }, "bet table is empty"},
      {"zero bet", [](SlotRules& r) { r.BetTable[1] = 0.0f; }, "bet 1"},
      {"eleven reels", [](SlotRules& r) { r.ReelCount = 11; }, "reel count 11"},
      {"no rows", [](SlotRules& r) { r.RowCount = 0; }, "row count 0"},
      {"unknown source", [](SlotRules& r) { r.rngType = static_cast<Zor::RNGType>(7); }, "random source 7"},
      {"no symbols", [](SlotRules& r) { r.Symbols.clear(); }, "symbol table is empty"},
  };
  for (const Case& c : cases) {
    SlotRules rules = ThreeRowRules();
    ASSERT_TRUE(rules.valid());
    c.spoil(rules);
    EXPECT_FALSE(rules.Prepare()) << c.what;
    EXPECT_FALSE(rules.valid()) << c.what;
    EXPECT_NE(rules.fault().find(c.fault), std::string::npos) << c.what << ": " << rules.fault();
    EXPECT_TRUE(rules.choice.empty()) << c.what;
  }
}

TEST(SlotRulesTest, TheShippedTableIsSoundAndDrawsOnlyItsSymbols) {
  SlotRules rules;
  content::FillShippedSlotTable(rules);
  ASSERT_TRUE(rules.Prepare()) << rules.fault();
  EXPECT_EQ(rules.Lines.size(), 20u);
  EXPECT_GE(rules.GetSymbolIdxByType(SymbolType::WildFC), 0);
  EXPECT_GE(rules.GetSymbolIdxByType(SymbolType::Scatter), 0);
  rules.rngType = Zor::RNGType::TwisterRandom;
  rules.LineSet(20);
  rules.BetSet(0);
  Zor::SlotRandom random;
  const GameResult stats = rules.Simulation(random, 2000);
  int hits = 0;
  for (const Zor::TestItem& item : stats.TestLines) hits += item.Hit;
  EXPECT_GT(hits, 0);
  ASSERT_EQ(stats.TestSymbols.size(), rules.Symbols.size());
  // Only Normal symbols ever pay.
  for (std::size_t id = 0; id < rules.Symbols.size(); ++id) {
    if (rules.Symbols[id].type != SymbolType::Normal) {
      EXPECT_EQ(stats.TestSymbols[id].Hit, 0) << id;
    }
  }
}

}  // namespace

namespace {

// A deck of 15 cells leaning on the wilds (ids wildLo to wildHi), with now and then a cell of -1
// and one of `outside`, an id past the table.
std::vector<int> WildHeavyDeck(engine::Random& random, int symbols, int wildLo, int wildHi, int outside) {
  std::vector<int> deck(15);
  for (int& cell : deck) {
    const int pick = random.Range(0, symbols + 8);
    cell = pick < symbols ? pick : (pick < symbols + 6 ? random.Range(wildLo, wildHi) : (pick == symbols + 6 ? -1 : outside));
  }
  return deck;
}

// The same paying lines in the same order, with the same wins and the same free spins awarded.
void ExpectSameWins(const GameResult& a, const GameResult& b, int spin) {
  ASSERT_EQ(a.Wins.size(), b.Wins.size()) << spin;
  for (std::size_t i = 0; i < a.Wins.size(); ++i) {
    ASSERT_EQ(a.Wins[i].Line, b.Wins[i].Line) << spin;
    ASSERT_EQ(a.Wins[i].SymbolIdx, b.Wins[i].SymbolIdx) << spin;
    ASSERT_EQ(a.Wins[i].Matches, b.Wins[i].Matches) << spin;
    ASSERT_EQ(a.Wins[i].WinGold, b.Wins[i].WinGold) << spin;
  }
  ASSERT_EQ(a.SpinWin, b.SpinWin) << spin;
  ASSERT_EQ(a.NewFreeSpinCount, b.NewFreeSpinCount) << spin;
}

// Tables of more than 64 lines are read one line at a time, smaller ones by line masks: both must
// pay the same on any deck, including cells outside the table.
TEST(SlotRulesTest, TheMaskEvaluationPaysAsTheLineByLineOne) {
  SlotRules fast;
  content::FillShippedSlotTable(fast);
  SlotRules slow = fast;
  for (int i = 0; i < 50; ++i) slow.Lines.push_back(fast.Lines[static_cast<std::size_t>(i % 20)]);
  ASSERT_TRUE(fast.Prepare());
  ASSERT_TRUE(slow.Prepare());
  engine::Random random(77);
  const int symbols = static_cast<int>(fast.Symbols.size());
  for (int lines : {20, 7, 1}) {
    fast.LineSet(lines);
    slow.LineSet(lines);
    for (int spin = 0; spin < 20000; ++spin) {
      // Lean on the wilds so long runs and multipliers come often.
      std::vector<int> deck = WildHeavyDeck(random, symbols, 7, 10, 99);
      std::vector<int> deck_slow = deck;
      GameResult a;
      a.Line = lines;
      a.RealBet = 2.0f;
      GameResult b = a;
      fast.CheckSpinWin(deck, a);
      slow.CheckSpinWin(deck_slow, b);
      ASSERT_NO_FATAL_FAILURE(ExpectSameWins(a, b, spin));
    }
  }
}

}  // namespace

namespace {

TEST(SlotRulesTest, TheTwistersRunOfDrawsMatchesItsSingleDraws) {
  struct Case {
    int lo, hi;
  };
  for (const Case c : {Case{0, 99}, Case{0, 0}, Case{0, 1}, Case{0, 133}, Case{-5, 6}, Case{0, 2147483646},
                       Case{std::numeric_limits<int>::min(), -2}, Case{3, 2}}) {
    Zor::MersenneTwister one;
    Zor::MersenneTwister many;
    std::vector<int> run(1000);
    many.RangeMany(c.lo, c.hi, run.data(), static_cast<int>(run.size()));
    for (int v : run) ASSERT_EQ(v, one.Range(c.lo, c.hi)) << c.lo << ".." << c.hi;
  }
}

}  // namespace

namespace {

// What a run of spins played: every drawn deck, every paying line and every free spin folded into
// a few numbers, so that a change anywhere in the draw or the evaluation shows.
struct PlayedSpins {
  std::uint64_t deck_hash = 14695981039346656037ull;  // FNV-1a over the drawn cells
  std::uint64_t win_hash = 14695981039346656037ull;   // over each paying line's line, symbol, matches
  double won = 0.0;  // the sum of the spins' wins
  std::int64_t paid = 0;
  std::int64_t free_spins = 0;  // awarded
  std::uint64_t after = 0;      // the source's next output after the run
};

void Fold(std::uint64_t& hash, std::int64_t value) {
  for (int i = 0; i < 8; ++i) {
    hash ^= static_cast<std::uint64_t>(value >> (8 * i)) & 0xffu;
    hash *= 1099511628211ull;
  }
}

PlayedSpins PlaySpins(const SlotRules& rules, int spins) {
  struct Source : Zor::SlotRandom::EngineSource {
    int Range(int lo, int hi) override { return random.Range(lo, hi); }
    void RangeMany(int lo, int hi, int* out, int count) override { random.RangeMany(lo, hi, out, count); }
    engine::Random random{20261227u};
  } source;
  Zor::SlotRandom random(&source);
  GameResult result;
  result.ResetGame();
  PlayedSpins played;
  std::vector<int> deck;
  for (int spin = 0; spin < spins; ++spin) {
    played.paid += rules.StartSpin(result, SlotRules::kSeatMax).paid;
    rules.GetDeck(random, deck);
    for (int cell : deck) Fold(played.deck_hash, cell);
    rules.CheckSpinWin(deck, result);
    for (const Zor::WinItem& w : result.Wins) {
      Fold(played.win_hash, w.Line);
      Fold(played.win_hash, w.SymbolIdx);
      Fold(played.win_hash, w.Matches);
    }
    played.won += result.SpinWin;
    played.free_spins += result.NewFreeSpinCount;
  }
  switch (rules.rngType) {
    case Zor::RNGType::EngineRandom: played.after = static_cast<std::uint64_t>(source.random.Range(0, 1 << 30)); break;
    case Zor::RNGType::LibraryRandom: played.after = random.library()(); break;
    case Zor::RNGType::TwisterRandom: played.after = random.twister().Next(); break;
  }
  return played;
}

// The shipped table on six reels of four rows, with lines of its own: a shape the shipped machine
// does not have.
SlotRules WideRules() {
  SlotRules rules;
  content::FillShippedSlotTable(rules);
  rules.ReelCount = 6;
  rules.RowCount = 4;
  rules.Lines.clear();
  for (int l = 0; l < 30; ++l) {
    std::vector<int> rows;
    for (int r = 0; r < 6; ++r) rows.push_back((l * 7 + r * (l % 3 + 1)) % 4);
    rules.Lines.emplace_back(rows, "FFFFFF");
  }
  return rules;
}

// Each source, from its fixed seed, plays the same decks, wins and free spins at every build.
TEST(SlotRulesTest, EverySourcePlaysTheSameSpinsFromItsSeed) {
  struct Case {
    const char* what;
    bool wide;
    Zor::RNGType source;
    int lines, bet;
    PlayedSpins expected;
  };
  const std::vector<Case> cases = {
      {"engine", false, Zor::RNGType::EngineRandom, 20, 0,
        {12526317587170229899ull, 3487451539189085518ull, 1669133, 90965, 9035, 77626881ull}},
      {"library", false, Zor::RNGType::LibraryRandom, 20, 0,
        {3518847704990547623ull, 13570820578766197262ull, 1702440, 90650, 9350, 351107472ull}},
      {"twister", false, Zor::RNGType::TwisterRandom, 20, 0,
        {13298150142413610150ull, 5289612308212860473ull, 1665504, 90235, 9765, 3814603271ull}},
      {"engine, 7 lines", false, Zor::RNGType::EngineRandom, 7, 2,
        {12526317587170229899ull, 14207407801883104071ull, 2945650, 90965, 9035, 77626881ull}},
      {"twister, 1 line", false, Zor::RNGType::TwisterRandom, 1, 5,
        {13298150142413610150ull, 12602902658970484100ull, 4102300, 90235, 9765, 3814603271ull}},
      {"engine, wide", true, Zor::RNGType::EngineRandom, 30, 1,
        {6723603218541379307ull, 3456814524736359787ull, 5047562, 63764, 36245, 71148470ull}},
      {"library, wide", true, Zor::RNGType::LibraryRandom, 13, 0,
        {12386684354744170881ull, 6937382307254038762ull, 1119930, 63885, 36115, 2885475622ull}},
      {"twister, wide", true, Zor::RNGType::TwisterRandom, 30, 0,
        {2504547843221294214ull, 1208515825896599561ull, 2516971, 64720, 35280, 567738804ull}},
  };
  for (const Case& c : cases) {
    SlotRules rules;
    if (c.wide) {
      rules = WideRules();
    } else {
      content::FillShippedSlotTable(rules);
    }
    rules.rngType = c.source;
    ASSERT_TRUE(rules.Prepare()) << rules.fault();
    rules.LineSet(c.lines);
    rules.BetSet(c.bet);
    const PlayedSpins p = PlaySpins(rules, 100000);
    EXPECT_EQ(p.deck_hash, c.expected.deck_hash) << c.what;
    EXPECT_EQ(p.win_hash, c.expected.win_hash) << c.what;
    EXPECT_EQ(p.won, c.expected.won) << c.what;
    EXPECT_EQ(p.paid, c.expected.paid) << c.what;
    EXPECT_EQ(p.free_spins, c.expected.free_spins) << c.what;
    EXPECT_EQ(p.after, c.expected.after) << c.what;
  }
}

}  // namespace

namespace {

// Reel tables of a large total are read by walking their weights, small ones through a lookup:
// either way a cell is the table's pick for the value drawn.
TEST(SlotRulesTest, EveryReelCellIsItsTablesPickForTheValueDrawn) {
  for (const int scale : {1, 1000}) {
    SlotRules rules;
    content::FillShippedSlotTable(rules);
    for (Symbol& s : rules.Symbols) {
      for (int& w : s.frequency) w *= scale;
    }
    rules.rngType = Zor::RNGType::TwisterRandom;
    ASSERT_TRUE(rules.Prepare()) << rules.fault();
    ASSERT_EQ(rules.choice[0].ValueTotal > (1 << 16), scale > 1);
    Zor::SlotRandom random;
    Zor::SlotRandom values;
    std::vector<int> deck;
    for (int spin = 0; spin < 2000; ++spin) {
      rules.GetDeck(random, deck);
      for (int r = 0; r < rules.ReelCount; ++r) {
        const Zor::ZorChoice& table = rules.choice[static_cast<std::size_t>(r)];
        for (int k = 0; k < rules.RowCount; ++k) {
          ASSERT_EQ(deck[static_cast<std::size_t>(r * rules.RowCount + k)],
                    table.Choice(values.Draw(rules.rngType, table.ValueTotal)))
              << scale << ", spin " << spin;
        }
      }
    }
  }
}

}  // namespace

namespace {

// The engine source draws a whole deck in one call: the decks, the words spent, the scripted
// values and the count of draws are those of its draws reel by reel.
TEST(SlotRulesTest, TheEnginesWholeDeckDrawPlaysTheDecksOfItsReelByReelDraw) {
  struct ByReel : Zor::SlotRandom::EngineSource {
    int Range(int lo, int hi) override { return random.Range(lo, hi); }
    void RangeMany(int lo, int hi, int* out, int count) override { random.RangeMany(lo, hi, out, count); }
    engine::Random random{20261227u};
  };
  struct WholeDeck : ByReel {
    void DrawPlan(const engine::RangePlan& plan, int* out) override { random.RangeMany(plan, out); }
  };
  for (const bool wide : {false, true}) {
    SlotRules rules;
    if (wide) {
      rules = WideRules();
    } else {
      content::FillShippedSlotTable(rules);
    }
    rules.rngType = Zor::RNGType::EngineRandom;
    ASSERT_TRUE(rules.Prepare()) << rules.fault();
    ByReel by_reel;
    WholeDeck whole;
    // Scripted values run over the first reel's rows into the next; 900 is clamped into the range.
    for (ByReel* source : {static_cast<ByReel*>(&by_reel), static_cast<ByReel*>(&whole)}) {
      source->random.Script({1, 2, 3, 4, 900});
    }
    Zor::SlotRandom by_reel_random(&by_reel);
    Zor::SlotRandom whole_random(&whole);
    std::vector<int> expected;
    std::vector<int> deck;
    for (int spin = 0; spin < 20000; ++spin) {
      rules.GetDeck(by_reel_random, expected);
      rules.GetDeck(whole_random, deck);
      ASSERT_EQ(deck, expected) << (wide ? "wide" : "shipped") << ", spin " << spin;
      ASSERT_EQ(whole.random.DrawCount(), by_reel.random.DrawCount());
      if (spin == 0) {
        EXPECT_EQ(whole.random.ScriptedLeft(), 0u);
      }
    }
    EXPECT_EQ(whole.random.Range(0, INT_MAX), by_reel.random.Range(0, INT_MAX)) << "the same words were spent";
  }
}

}  // namespace

namespace {

// A whole deck drawn in one call gives the draws of the same source reel by reel: the same values
// and the same words spent, for totals whose words are often rejected (2^30 + 1 rejects about one
// word in four from the library source) and for decks too large to draw at once.
TEST(SlotRulesTest, AWholeDeckDrawGivesTheDrawsOfItsReelsOneAfterAnother) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> totals;
    int rows;
  };
  const std::vector<Case> cases = {
      {"shipped", {135, 138, 139, 138, 135}, 3},
      {"one row", {135, 138, 139}, 1},
      {"often rejected", {(1u << 30) + 1, 3, (1u << 30) + 1, 0x7fffffffu, 1}, 3},
      {"large", std::vector<std::uint32_t>(20, (1u << 30) + 1), 20},
      {"long reels", {7, (1u << 30) + 1}, 300},
  };
  for (const Case& c : cases) {
    std::vector<engine::FastRemainder> totals;
    for (std::uint32_t t : c.totals) totals.emplace_back(t);
    const int reels = static_cast<int>(totals.size());
    for (const Zor::RNGType source : {Zor::RNGType::LibraryRandom, Zor::RNGType::TwisterRandom}) {
      Zor::SlotRandom by_reel;
      Zor::SlotRandom whole;
      std::vector<int> expected(static_cast<std::size_t>(reels * c.rows));
      std::vector<int> deck(expected.size());
      for (int round = 0; round < 300; ++round) {
        for (int r = 0; r < reels; ++r) {
          by_reel.DrawMany(source, static_cast<int>(c.totals[static_cast<std::size_t>(r)]), expected.data() + r * c.rows, c.rows);
        }
        if (c.rows == 3 && reels == 5) {
          whole.DrawDeck<3, 5>(source, totals.data(), reels, c.rows, deck.data());
        } else {
          whole.DrawDeck(source, totals.data(), reels, c.rows, deck.data());
        }
        ASSERT_EQ(deck, expected) << c.what << ", source " << static_cast<int>(source) << ", round " << round;
      }
      EXPECT_EQ(whole.library()(), by_reel.library()()) << c.what << ": the same words were spent";
      EXPECT_EQ(whole.twister().Next(), by_reel.twister().Next()) << c.what << ": the same words were spent";
    }
  }
}

}  // namespace

namespace {

// The library source maps std::mt19937's words (default seed) by multiply and shift, drawing again
// for a word whose low half falls below 2^32 mod total.
TEST(SlotRulesTest, TheLibrarySourceMultipliesAndShiftsRejectingTheLowWords) {
  for (const std::uint32_t total : {135u, (1u << 30) + 1, 1u, 0x7fffffffu}) {
    std::mt19937 standard;
    const auto expected = [&]() {
      const std::uint32_t threshold = (0u - total) % total;
      std::uint64_t product = static_cast<std::uint64_t>(standard()) * total;
      while (static_cast<std::uint32_t>(product) < threshold) product = static_cast<std::uint64_t>(standard()) * total;
      return static_cast<int>(product >> 32);
    };
    Zor::SlotRandom random;
    std::vector<int> run(700);
    for (int round = 0; round < 4; ++round) {
      random.DrawMany(Zor::RNGType::LibraryRandom, static_cast<int>(total), run.data(), static_cast<int>(run.size()));
      for (int v : run) ASSERT_EQ(v, expected()) << total << ", round " << round;
      ASSERT_EQ(random.Draw(Zor::RNGType::LibraryRandom, static_cast<int>(total)), expected()) << total;
    }
  }
}

}  // namespace

namespace {

// Reels of three rows read a reel at a time (tables of up to 13 symbols) evaluate as when their
// cells are read one by one: the shipped table against the same with a fourteenth symbol that is
// never drawn, on decks leaning on wilds, full-column wilds and scatters, with ids outside the table.
TEST(SlotRulesTest, AReelReadAtOnceEvaluatesAsItsCellsReadOneByOne) {
  SlotRules by_reel;
  content::FillShippedSlotTable(by_reel);
  SlotRules by_cell = by_reel;
  by_cell.Symbols.push_back(Symbol("slot/unused", SymbolType::Bonus, "0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0"));
  ASSERT_TRUE(by_reel.Prepare());
  ASSERT_TRUE(by_cell.Prepare());
  engine::Random random(2027);
  const int symbols = static_cast<int>(by_reel.Symbols.size());
  for (int lines : {20, 9, 1}) {
    by_reel.LineSet(lines);
    by_cell.LineSet(lines);
    GameResult a;
    a.ResetGame();
    GameResult b = a;
    for (int spin = 0; spin < 20000; ++spin) {
      std::vector<int> deck = WildHeavyDeck(random, symbols, 7, 12, 13);
      std::vector<int> deck_by_cell = deck;
      a.Line = b.Line = lines;
      a.RealBet = b.RealBet = 2.0f;
      by_reel.CheckSpinWin(deck, a);
      by_cell.CheckSpinWin(deck_by_cell, b);
      ASSERT_EQ(deck, deck_by_cell) << spin;
      ASSERT_NO_FATAL_FAILURE(ExpectSameWins(a, b, spin));
      ASSERT_EQ(a.FreeSpinCount, b.FreeSpinCount) << spin;
      ASSERT_EQ(a.FreeSpinTotalCount, b.FreeSpinTotalCount) << spin;
    }
  }
}

}  // namespace
