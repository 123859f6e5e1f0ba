// The slot machine's rules alone: paid spins at the smallest bet on every line, each round's free
// spins played out as they come. For each random source one line: spins per second of the thread's
// CPU time, the return to
// player (won / staked) with its 95 % interval over the rounds, and the exact return to player
// worked out by enumeration from the shipped tables.

#include <benchmark/benchmark.h>

#include <ctime>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "content/slot_table.h"
#include "engine/random.h"
#include "minigames/slot/slot_rules.h"

namespace {

constexpr std::int64_t kSpins = 10'000'000;

class EngineDraw : public Zor::SlotRandom::EngineSource {
 public:
  int Range(int lo, int hi) override { return random.Range(lo, hi); }
  void RangeMany(int lo, int hi, int* out, int count) override { random.RangeMany(lo, hi, out, count); }
  void DrawPlan(const engine::RangePlan& plan, int* out) override { random.RangeMany(plan, out); }
  engine::Random random{20261227u};
};

Zor::SlotRules ShippedRules(Zor::RNGType source) {
  Zor::SlotRules rules;
  content::FillShippedSlotTable(rules);
  rules.rngType = source;
  rules.Prepare();
  rules.LineSet(static_cast<int>(rules.Lines.size()));
  rules.BetSet(0);
  return rules;
}

// The exact return to player of the rules' tables, when enumeration is small enough. Every pay line
// takes one cell per reel, and the cells of different reels are independent, so each line has the
// same expected win. A reel holding a WildFC reads as all Wild: a line's cell on reel r is the first
// Wild with probability 1 - (1 - q)^rows (q the reel's WildFC share), else symbol s with probability
// p_s (1 - q)^(rows - 1). By Wald's identity a round of a paid spin and its free spins averages
// 1 / (1 - f) spins, f the free spins one spin awards on average.
double ExactReturnToPlayer(const Zor::SlotRules& source) {
  const int reels = source.ReelCount;
  const int rows = source.RowCount;
  const int symbols = static_cast<int>(source.Symbols.size());
  if (std::pow(symbols, reels) > 5e7 || std::pow(symbols, rows) > 1e6) return NAN;
  const int fc = source.GetSymbolIdxByType(Zor::SymbolType::WildFC);
  const int wild = source.GetSymbolIdxByType(Zor::SymbolType::Wild);
  std::vector<std::vector<double>> line_cell(static_cast<std::size_t>(reels), std::vector<double>(symbols, 0.0));
  std::vector<std::vector<double>> scatters(static_cast<std::size_t>(reels));
  for (int r = 0; r < reels; ++r) {
    const Zor::ZorChoice& table = source.choice[static_cast<std::size_t>(r)];
    std::vector<double> p(symbols, 0.0);
    for (std::size_t i = 0; i < table.IDs.size(); ++i) p[table.IDs[i]] = double(table.Values[i]) / table.ValueTotal;
    const double q = fc >= 0 ? p[fc] : 0.0;
    for (int s = 0; s < symbols; ++s) {
      if (s != fc) line_cell[r][s] = p[s] * std::pow(1.0 - q, rows - 1);
    }
    if (fc >= 0) line_cell[r][wild] += 1.0 - std::pow(1.0 - q, rows);
    // Scatters shown by reel r: 0 when it holds a WildFC.
    scatters[r].assign(static_cast<std::size_t>(rows + 1), 0.0);
    std::vector<int> cells(static_cast<std::size_t>(rows), 0);
    while (true) {
      double prob = 1.0;
      int count = 0;
      bool column = false;
      for (int c : cells) {
        prob *= p[c];
        count += source.Symbols[c].type == Zor::SymbolType::Scatter;
        column = column || c == fc;
      }
      scatters[r][column ? 0 : count] += prob;
      int k = 0;
      while (k < rows && ++cells[k] == symbols) cells[k++] = 0;
      if (k == rows) break;
    }
  }
  // One line's expected win in bets per line: evaluate every combination on a one-row, one-line
  // copy of the rules.
  Zor::SlotRules one = source;
  one.RowCount = 1;
  one.Lines = {Zor::Line(std::vector<int>(static_cast<std::size_t>(reels), 0), "FFFFFF")};
  one.LineMin = 1;
  one.Prepare();
  Zor::GameResult result;
  result.Line = 1;
  result.RealBet = 1.0f;
  std::vector<int> combo(static_cast<std::size_t>(reels), 0);
  std::vector<int> deck;
  double line_win = 0.0;
  while (true) {
    double prob = 1.0;
    for (int r = 0; r < reels && prob > 0.0; ++r) prob *= line_cell[r][combo[r]];
    if (prob > 0.0) {
      deck = combo;
      result.FreeSpinCount = result.FreeSpinTotalCount = 0;
      one.CheckSpinWin(deck, result);
      line_win += prob * result.SpinWin;
    }
    int r = 0;
    while (r < reels && ++combo[r] == symbols) combo[r++] = 0;
    if (r == reels) break;
  }
  std::vector<double> total{1.0};
  for (int r = 0; r < reels; ++r) {
    std::vector<double> next(total.size() + static_cast<std::size_t>(rows), 0.0);
    for (std::size_t a = 0; a < total.size(); ++a) {
      for (std::size_t b = 0; b < scatters[r].size(); ++b) next[a + b] += total[a] * scatters[r][b];
    }
    total = next;
  }
  const Zor::Symbol* scatter = source.GetSymbolByType(Zor::SymbolType::Scatter);
  double awarded = 0.0;
  for (int s = 3; scatter && s <= reels && s < static_cast<int>(total.size()); ++s) {
    awarded += total[static_cast<std::size_t>(s)] * scatter->reward[static_cast<std::size_t>(s - 1)];
  }
  if (awarded >= 1.0) return NAN;
  return line_win / (1.0 - awarded);
}

void SlotSpins(benchmark::State& state, Zor::RNGType source) {
  Zor::SlotRules rules = ShippedRules(source);
  EngineDraw engine_draw;
  Zor::SlotRandom random(&engine_draw);
  Zor::GameResult result;
  result.ResetGame();
  std::vector<int> deck;
  for (auto _ : state) {
    std::int64_t spins = 0;
    std::int64_t rounds = 0;
    double staked = 0.0;
    double sum = 0.0;
    double sum_sq = 0.0;
    // Speed per core: the thread's own CPU time, so time waiting for a busy machine's cores is left out.
    const auto cpu_now = [] {
      timespec t{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
      return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const double start = cpu_now();
    while (spins < kSpins) {
      // One round: a paid spin and the free spins it brings.
      double round_win = 0.0;
      do {
        const Zor::SlotRules::SpinStart begun = rules.StartSpin(result, Zor::SlotRules::kSeatMax);
        if (begun.paid) staked += rules.TotalBet;
        rules.GetDeck(random, deck);
        rules.CheckSpinWin(deck, result);
        round_win += result.SpinWin;
        ++spins;
      } while (result.InFreeSpin());
      sum += round_win;
      sum_sq += round_win * round_win;
      ++rounds;
    }
    const double seconds = cpu_now() - start;
    const double bet = rules.TotalBet;
    const double mean = sum / static_cast<double>(rounds);
    const double variance = sum_sq / static_cast<double>(rounds) - mean * mean;
    const double half = 1.96 * std::sqrt(variance / static_cast<double>(rounds)) / bet;
    state.counters["spins_per_s"] = static_cast<double>(spins) / seconds;
    state.counters["spins"] = static_cast<double>(spins);
    state.counters["rtp"] = sum / staked;
    state.counters["rtp_ci95_lo"] = sum / staked - half;
    state.counters["rtp_ci95_hi"] = sum / staked + half;
    state.counters["rtp_exact"] = ExactReturnToPlayer(rules);
    std::fprintf(stderr, "%-14s %10.0f spins/s  RTP %.4f  95%% [%.4f, %.4f]  exact %.4f  (%lld spins)\n",
                 source == Zor::RNGType::EngineRandom    ? "EngineRandom"
                 : source == Zor::RNGType::LibraryRandom ? "LibraryRandom"
                                                         : "TwisterRandom",
                 static_cast<double>(spins) / seconds, sum / staked, sum / staked - half, sum / staked + half,
                 ExactReturnToPlayer(rules), static_cast<long long>(spins));
  }
}

BENCHMARK_CAPTURE(SlotSpins, EngineRandom, Zor::RNGType::EngineRandom)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(SlotSpins, LibraryRandom, Zor::RNGType::LibraryRandom)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(SlotSpins, TwisterRandom, Zor::RNGType::TwisterRandom)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
