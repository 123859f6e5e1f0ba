/*
 * Checks the design tables of a slot machine, compiles them into flat lookup tables, draws decks
 * from them and pays the lines of a deck. Prepare has to succeed after a table changes and before
 * GetDeck or CheckSpinWin, because both read the compiled tables and not only the design ones. A
 * spin runs from StartSpin, which settles lines, bet and debit, through GetDeck to CheckSpinWin,
 * which adds wins and free spins to the GameResult. A deck is stored reel after reel, so row k of
 * reel r is cell r * RowCount + k, and the masks and line tables rely on that layout.
 */
#include "minigames/slot/slot_rules.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Zor {
namespace {

// The sum is formed in 64 bits, where two ints cannot overflow, and then held to the int range:
// the largest int plus 1 stays the largest int.
int SaturatingAdd(int a, int b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// NaN and values at or past the limits are settled before the cast, since converting a double that
// does not fit the integer type is undefined.
std::int64_t ClampSeat(double value) {
  if (std::isnan(value)) return SlotRules::kSeatMin;
  if (value <= static_cast<double>(SlotRules::kSeatMin)) return SlotRules::kSeatMin;
  if (value >= static_cast<double>(SlotRules::kSeatMax)) return SlotRules::kSeatMax;
  return static_cast<std::int64_t>(value);
}

std::string SymbolName(std::size_t id, const Symbol& s) {
  return "symbol " + std::to_string(id) + " (\"" + s.path.substr(0, 64) + "\")";
}

}  // namespace

// Returns the first fault found, or an empty string, which Prepare takes as valid. The reel and
// row counts are checked first because the later loops use ReelCount to index the weights and the
// line slots.
std::string SlotRules::Validate() const {
  if (ReelCount < 3 || ReelCount > kMaxReels) return "reel count " + std::to_string(ReelCount) + " is not 3..10";
  if (RowCount < 1 || RowCount > kMaxRows) return "row count " + std::to_string(RowCount) + " is not 1..7";
  if (Symbols.empty()) return "the symbol table is empty";
  bool has_wild = false;
  bool has_fc = false;
  for (std::size_t id = 0; id < Symbols.size(); ++id) {
    const Symbol& s = Symbols[id];
    if (!s.fault.empty()) return SymbolName(id, s) + ": " + s.fault;
    const int t = static_cast<int>(s.type);
    if (t < 0 || t > static_cast<int>(SymbolType::WildFC)) return SymbolName(id, s) + ": unknown type " + std::to_string(t);
    for (int w : s.frequency) {
      if (w < 0) return SymbolName(id, s) + ": negative weight " + std::to_string(w);
    }
    for (int r : s.reward) {
      if (r < 0) return SymbolName(id, s) + ": negative reward " + std::to_string(r);
    }
    has_wild = has_wild || s.type == SymbolType::Wild;
    has_fc = has_fc || s.type == SymbolType::WildFC;
  }
  // A WildFC reel is rewritten as the first Wild symbol. Without one, first_wild_ would be -1 and
  // the reel would be filled with cells that match nothing.
  if (has_fc && !has_wild) return "a WildFC symbol needs a Wild symbol in the table";
  for (int r = 0; r < ReelCount; ++r) {
    // The weights are summed in 64 bits so the sum cannot wrap before it is compared; the draws
    // take the total as an int, hence the 32-bit limit.
    std::int64_t total = 0;
    for (const Symbol& s : Symbols) total += s.frequency[static_cast<std::size_t>(r)];
    if (total <= 0) return "reel " + std::to_string(r) + " has no symbol with a weight above 0";
    if (total > std::numeric_limits<std::int32_t>::max()) return "the weights of reel " + std::to_string(r) + " overflow";
  }
  if (Lines.empty()) return "the line table is empty";
  for (std::size_t l = 0; l < Lines.size(); ++l) {
    const Zor::Line& line = Lines[l];
    if (!line.fault.empty()) return "line " + std::to_string(l) + ": " + line.fault;
    for (int r = 0; r < ReelCount; ++r) {
      const int row = line.Slots[static_cast<std::size_t>(r)];
      // A row outside the reel would make the cell index r * RowCount + row point into a
      // neighbouring reel or past the deck.
      if (row < 0 || row >= RowCount) {
        return "line " + std::to_string(l) + " has row " + std::to_string(row) + " on reel " + std::to_string(r) +
               ", outside the " + std::to_string(RowCount) + " rows";
      }
    }
  }
  if (LineMin < 0 || LineMin > static_cast<int>(Lines.size())) {
    return "LineMin " + std::to_string(LineMin) + " is outside 0.." + std::to_string(Lines.size());
  }
  if (BetTable.empty()) return "the bet table is empty";
  for (std::size_t b = 0; b < BetTable.size(); ++b) {
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too.
    if (!(BetTable[b] > 0.0f) || !std::isfinite(BetTable[b])) {
      return "bet " + std::to_string(b) + " is not a positive number";
    }
  }
  const int source = static_cast<int>(rngType);
  if (source < 0 || source > static_cast<int>(RNGType::TwisterRandom)) {
    return "unknown random source " + std::to_string(source);
  }
  return "";
}

// Rebuilds all derived tables from the design tables. They are emptied before the validity test,
// so a failed call leaves no tables of an earlier design behind, only fault_ with the reason.
bool SlotRules::Prepare() {
  fault_ = Validate();
  valid_ = fault_.empty();
  flags_.clear();
  rewards_.clear();
  line_cells_.clear();
  row_lines_.clear();
  row_set_lines_.clear();
  cell_info_.clear();
  pays_.clear();
  reel_draws_.clear();
  lookup_ids_.clear();
  engine_plan_.Clear();
  reel_totals_.clear();
  triples_.clear();
  triple_flags_.clear();
  plan_rows_ = 0;
  by_mask_ = false;
  first_wild_ = first_scatter_ = -1;
  choice.clear();
  if (!valid_) return false;
  for (const Symbol& s : Symbols) {
    unsigned char f = kValid;
    if (s.IsWild()) f |= kWild;
    if (s.type == SymbolType::Wild2X) f |= kWild2X;
    if (s.type == SymbolType::Wild3X) f |= kWild3X;
    if (s.type == SymbolType::Normal) f |= kNormal;
    if (s.type == SymbolType::Scatter) f |= kScatter;
    if (s.type == SymbolType::WildFC) f |= kColumn;
    flags_.push_back(f);
    // Rewards lie end to end, Symbol::kReels per symbol, so the reward of symbol id for a run of n
    // is at id * Symbol::kReels + n - 1.
    rewards_.insert(rewards_.end(), s.reward.begin(), s.reward.end());
  }
  row_lines_.assign(static_cast<std::size_t>(ReelCount * RowCount), 0);
  for (std::size_t l = 0; l < Lines.size(); ++l) {
    for (int r = 0; r < ReelCount; ++r) {
      // With 3 rows, a line that takes row 1 on reel 2 gets cell 2 * 3 + 1 = 7. Its bit is also
      // set in row_lines_[7], which thus holds the lines through that cell.
      const int cell = r * RowCount + Lines[l].Slots[static_cast<std::size_t>(r)];
      line_cells_.push_back(cell);
      if (l < 64) row_lines_[static_cast<std::size_t>(cell)] |= 1ull << l;
    }
  }
  // All ones or all zeros, so EvaluateByMask can drop the lines of an unpaid run with an AND
  // instead of a branch.
  for (int reward : rewards_) pays_.push_back(reward != 0 ? ~0ull : 0ull);
  by_mask_ = Lines.size() <= static_cast<std::size_t>(kMaskLines) && Symbols.size() < static_cast<std::size_t>(kWildEntry);
  // A small symbol table puts its two special entries, wild and none, directly under kFewSymbols.
  // Check then has only kFewSymbols bytes per reel to clear.
  const bool few = Symbols.size() < static_cast<std::size_t>(kFewSymbols - 2);
  no_entry_ = few ? kFewSymbols - 1 : kNoEntry;
  wild_entry_ = few ? kFewSymbols - 2 : kWildEntry;
  for (std::size_t id = 0; id < Symbols.size(); ++id) {
    const unsigned char f = flags_[id];
    std::uint32_t entry = no_entry_;
    if (by_mask_ && (f & kNormal)) entry = static_cast<std::uint32_t>(id);
    if (by_mask_ && (f & kWild)) entry = wild_entry_;
    // One word per symbol: flags in the low byte, a scatter count at bit 8, a multiplier count at
    // bit 12, a column count at bit 16 and the row-table entry in the top byte. Check adds these
    // words over a reel; with at most 7 rows, no 4-bit count can carry into the next.
    cell_info_.push_back(f | ((f & kScatter) ? 1u << 8 : 0u) | ((f & (kWild2X | kWild3X)) ? 1u << 12 : 0u) |
                         ((f & kColumn) ? 1u << 16 : 0u) | (entry << 24));
  }
  if (by_mask_) {
    const int sets = 1 << RowCount;
    // For each reel and each set of its rows, the union of the lines through those rows. With 3
    // rows, reel 1 and rows 0 and 2 (set 5) use index 1 * 8 + 5 = 13, which holds row_lines_[3] |
    // row_lines_[5].
    row_set_lines_.assign(static_cast<std::size_t>(ReelCount * sets), 0);
    for (int r = 0; r < ReelCount; ++r) {
      for (int set = 0; set < sets; ++set) {
        std::uint64_t lines = 0;
        for (int k = 0; k < RowCount; ++k) {
          if (set & (1 << k)) lines |= row_lines_[static_cast<std::size_t>(r * RowCount + k)];
        }
        row_set_lines_[static_cast<std::size_t>(r * sets + set)] = lines;
      }
    }
  }
  // Both ids must be known before PrepareTriples, which reads the flags of the first Wild for
  // reels that turn wild.
  first_wild_ = GetSymbolIdxByType(SymbolType::Wild);
  first_scatter_ = GetSymbolIdxByType(SymbolType::Scatter);
  // The triple tables grow with the cube of the symbol count, so they are built only for 3 rows
  // and a small table. An empty triples_ sends Check down its general path.
  if (by_mask_ && RowCount == 3 && Symbols.size() <= static_cast<std::size_t>(kTripleSymbols)) PrepareTriples();
  CreateChoice();
  // A reel table of a modest total is read through a flat lookup: the same pick as Choice, in one step.
  constexpr int kLookupLimit = 1 << 16;
  for (const ZorChoice& table : choice) {
    ReelDraw draw;
    draw.total = table.ValueTotal;
    draw.offset = lookup_ids_.size();
    // Each id is repeated as often as its value: ids 0 and 4 with values 2 and 3 give 0, 0, 4, 4,
    // 4 and then the closing -1, so a draw of 3 reads id 4. Reels share one vector, and offset
    // marks where each begins.
    if (table.ValueTotal <= kLookupLimit) {
      draw.size = static_cast<unsigned>(table.ValueTotal);
      for (std::size_t i = 0; i < table.IDs.size(); ++i) {
        lookup_ids_.insert(lookup_ids_.end(), static_cast<std::size_t>(table.Values[i]), table.IDs[i]);
      }
      lookup_ids_.push_back(-1);
    }
    reel_draws_.push_back(draw);
  }
  const bool drawable = !reel_draws_.empty() && RowCount > 0 &&
                        std::all_of(reel_draws_.begin(), reel_draws_.end(), [](const ReelDraw& d) { return d.total > 0; });
  // The plan and the totals are filled only when every reel can be drawn, as DrawDeck needs totals
  // of at least 1. Setting plan_rows_ is what tells Draw that they may be used; otherwise it stays
  // 0.
  if (drawable) {
    for (const ReelDraw& draw : reel_draws_) {
      engine_plan_.Add(0, draw.total, RowCount);
      reel_totals_.emplace_back(static_cast<std::uint32_t>(draw.total));
    }
    plan_rows_ = RowCount;
  }
  return true;
}

// Works out in advance what Check needs from a 3-row reel, for every combination of three cells.
// The id equal to Symbols.size() stands for a cell outside the table, hence one more id than there
// are symbols.
void SlotRules::PrepareTriples() {
  const std::size_t ids = Symbols.size() + 1;
  const unsigned char wild_flag = first_wild_ >= 0 ? flags_[static_cast<std::size_t>(first_wild_)] : 0;
  triples_.assign(ids * ids * ids, 0);
  triple_flags_.assign(ids * ids * ids, 0);
  for (std::size_t index = 0; index < triples_.size(); ++index) {
    // The index is read as three digits in base ids, the reverse of the sum in Check. With 9
    // symbols the base is 10, and index 253 means cells 2, 5 and 3.
    const std::size_t cell[3] = {index / (ids * ids), index / ids % ids, index % ids};
    unsigned char flag[3] = {};
    bool column = false;
    for (int k = 0; k < 3; ++k) {
      flag[k] = cell[k] < Symbols.size() ? flags_[cell[k]] : 0;
      column = column || (flag[k] & kColumn);
    }
    std::uint64_t entry = column ? 1ull << 46 : 0;
    if (column) {
      // All three flags change before the loop below, so the wild mask becomes 7, while scatters
      // and multipliers that stood on the reel are left out by the continue.
      for (unsigned char& f : flag) f = wild_flag;  // the reel becomes the first Wild
    }
    unsigned wild = 0;
    unsigned symbol_rows[kTripleSymbols] = {};
    int scatters = 0;
    bool multiplier = false;
    for (int k = 0; k < 3; ++k) {
      if (flag[k] & kWild) wild |= 1u << k;
      if (column) continue;
      if (flag[k] & kNormal) symbol_rows[cell[k]] |= 1u << k;
      scatters += (flag[k] & kScatter) != 0;
      multiplier = multiplier || (flag[k] & (kWild2X | kWild3X));
    }
    for (std::size_t id = 0; id < Symbols.size(); ++id) {
      // Wild rows are merged into every Normal symbol's three bits. For cells 2, Wild, 4 the wild
      // mask is 2, so symbol 2 gets 1 | 2 = 3 at bit 6 and symbol 4 gets 4 | 2 = 6 at bit 12.
      if (flags_[id] & kNormal) entry |= static_cast<std::uint64_t>(symbol_rows[id] | wild) << (3 * id);
    }
    // Above the symbol fields lie the wild rows (bits 40 to 42), the scatter count 0 to 3 (bits 43
    // and 44), the multiplier bit 45 and the column bit 46 set earlier. Check reads them with
    // these same shifts.
    entry |= static_cast<std::uint64_t>(wild) << 40 | static_cast<std::uint64_t>(scatters) << 43 |
             static_cast<std::uint64_t>(multiplier) << 45;
    triples_[index] = entry;
    triple_flags_[index] = flag[0] | static_cast<std::uint32_t>(flag[1]) << 8 | static_cast<std::uint32_t>(flag[2]) << 16;
  }
}

// Builds one weighted table per reel, where reel r takes entry r of each symbol's frequency.
// Prepare calls this before making the flat lookups, which are expanded from these tables.
void SlotRules::CreateChoice() {
  choice.assign(static_cast<std::size_t>(std::clamp(ReelCount, 0, kMaxReels)), ZorChoice{});
  for (std::size_t r = 0; r < choice.size(); ++r) {
    for (std::size_t id = 0; id < Symbols.size(); ++id) {
      choice[r].Add(static_cast<int>(id), Symbols[id].frequency[r]);
    }
  }
}

// Overwrites the whole deck with symbol ids and advances the random source. A cell is -1 when its
// draw falls outside the reel's total.
void SlotRules::GetDeck(SlotRandom& random, std::vector<int>& deck) const {
  deck.resize(static_cast<std::size_t>(ReelCount * RowCount));
  // The draw with the row count fixed at compile time, as for the evaluation.
  if (ReelCount == kCompiledReels) return DrawRows<kCompiledReels>(random, deck.data());
  DrawRows<0>(random, deck.data());
}

template <int kReels>
void SlotRules::DrawRows(SlotRandom& random, int* cell) const {
  // Turns the run-time row count into a template argument so the loops in Draw get constant
  // bounds. The 0 of the default case makes Draw read RowCount itself.
  switch (RowCount) {
    case 1: return Draw<1, kReels>(random, cell);
    case 2: return Draw<2, kReels>(random, cell);
    case 3: return Draw<3, kReels>(random, cell);
    case 4: return Draw<4, kReels>(random, cell);
    case 5: return Draw<5, kReels>(random, cell);
    case 6: return Draw<6, kReels>(random, cell);
    case 7: return Draw<7, kReels>(random, cell);
    default: return Draw<0, kReels>(random, cell);
  }
}

template <int kRows, int kReels>
void SlotRules::Draw(SlotRandom& random, int* __restrict cell) const {
  const int rows = kRows > 0 ? kRows : RowCount;
  const int reels = kReels > 0 ? kReels : static_cast<int>(reel_draws_.size());
  const int* lookup = lookup_ids_.data();
  // The whole deck is drawn in one call: by the engine source from the plan made with the tables,
  // by the others from the reels' totals.
  const bool planned = plan_rows_ == rows && (rngType != RNGType::EngineRandom || random.hasEngineSource());
  // Here cell receives raw random numbers, not symbols; the loop below replaces them in place.
  // DrawEnginePlan needs an engine source, so without one the reels go through DrawMany, which
  // yields -1.
  if (planned) {
    if (rngType == RNGType::EngineRandom) {
      random.DrawEnginePlan(engine_plan_, cell);
    } else {
      random.DrawDeck<kRows, kReels>(rngType, reel_totals_.data(), reels, rows, cell);
    }
  }
  const ReelDraw* draws = reel_draws_.data();
  #pragma GCC unroll 10
  for (int r = 0; r < reels; ++r) {
    const ReelDraw draw = draws[r];
    if (!planned) random.DrawMany(rngType, draw.total, cell, rows);
    // A size of 0 marks a reel whose total was too large for a flat lookup, so each number goes
    // through the weighted table.
    if (draw.size == 0) {
      const ZorChoice& table = choice[static_cast<std::size_t>(r)];
      for (int k = 0; k < rows; ++k) cell[k] = table.Choice(cell[k]);
    } else {
      // A value outside the total reads the -1 after the reel's lookup.
      const int* ids = lookup + draw.offset;
      #pragma GCC unroll 10
      // The cast turns -1 into the largest unsigned value, which the minimum brings down to size.
      // With a total of 5, a draw of 3 reads ids[3], while -1 reads ids[5].
      for (int k = 0; k < rows; ++k) cell[k] = ids[std::min(static_cast<unsigned>(cell[k]), draw.size)];
    }
    cell += rows;
  }
}

// Pays the deck for the lines and bet already stored in result, so those must be set first. The
// deck may change: missing cells are added as -1, and a reel with a column wild is overwritten
// with the first Wild.
GameResult& SlotRules::CheckSpinWin(std::vector<int>& deck, GameResult& result) const {
  const int cells = ReelCount * RowCount;
  if (deck.size() < static_cast<std::size_t>(cells)) deck.resize(static_cast<std::size_t>(cells), -1);
  // The evaluation with the row count fixed at compile time for every count the tables allow, and
  // the reel count for the shipped machine's.
  if (ReelCount == kCompiledReels) return CheckRows<kCompiledReels>(deck.data(), result);
  return CheckRows<0>(deck.data(), result);
}

template <int kReels>
GameResult& SlotRules::CheckRows(int* d, GameResult& result) const {
  // The same dispatch as DrawRows, here for the evaluation.
  switch (RowCount) {
    case 1: return Check<1, kReels>(d, result);
    case 2: return Check<2, kReels>(d, result);
    case 3: return Check<3, kReels>(d, result);
    case 4: return Check<4, kReels>(d, result);
    case 5: return Check<5, kReels>(d, result);
    case 6: return Check<6, kReels>(d, result);
    case 7: return Check<7, kReels>(d, result);
    default: return Check<0, kReels>(d, result);
  }
}

template <int kRows, int kReels>
GameResult& SlotRules::Check(int* d, GameResult& result) const {
  const int rows = kRows > 0 ? kRows : std::clamp(RowCount, 1, kMaxRows);
  const int reels = kReels > 0 ? kReels : std::clamp(ReelCount, 1, kMaxReels);
  // The triple path and the general path below gather the same facts, namely cell flags, symbol
  // rows, scatters and multipliers. A change to the rules in one has to be made in the other and
  // in PrepareTriples.
  if constexpr (kRows == 3) {
    if (!triples_.empty()) {
      // A reel at a time: its three cells index the triple tables.
      const auto ids = static_cast<unsigned>(Symbols.size());
      const std::uint64_t* triples = triples_.data();
      const std::uint32_t* triple_flags = triple_flags_.data();
      // Four bytes are copied per reel but only three belong to it. The extra element takes the
      // spill of the last reel, and going through the reels upward lets each one overwrite the
      // spill of the one before.
      unsigned char flag[kMaxReels * 3 + 1];
      std::uint64_t reel[kMaxReels];
      std::uint64_t seen = 0;
      int scatters = 0;
      #pragma GCC unroll 10
      for (int r = 0; r < reels; ++r) {
        int* cell = d + r * 3;
        // A negative id becomes a huge unsigned value, so like any id past the table it ends up at
        // ids, the digit for no symbol.
        const unsigned a = std::min(static_cast<unsigned>(cell[0]), ids);
        const unsigned b = std::min(static_cast<unsigned>(cell[1]), ids);
        const unsigned c = std::min(static_cast<unsigned>(cell[2]), ids);
        const unsigned index = (a * (ids + 1) + b) * (ids + 1) + c;
        const std::uint64_t entry = triples[index];
        std::memcpy(flag + r * 3, &triple_flags[index], 4);  // the fourth byte is the next reel's
        // The deck itself is rewritten because the evaluators compare its ids and the caller sees
        // the turned reel.
        if ((entry >> 46) & 1u) cell[0] = cell[1] = cell[2] = first_wild_;
        reel[r] = entry;
        scatters += static_cast<int>((entry >> 43) & 3u);
        seen |= entry;
      }
      // Has to come before the evaluation, because AddWin appends to result.Wins and adds to
      // result.SpinWin.
      result.ResetSpin();
      const int lines = std::clamp(result.Line, 0, static_cast<int>(Lines.size()));
      // Three bits per symbol, with wild rows already merged in, so a single shift answers which
      // rows of reel n continue a run of s.
      const auto rows_of = [&reel](int n, int s) { return static_cast<unsigned>((reel[n] >> (3 * s)) & 7u); };
      EvaluateByMask<kRows, kReels>(d, flag, rows_of, static_cast<unsigned>((reel[0] >> 40) & 7u), lines,
                                    ((seen >> 45) & 1u) != 0, result);
      return Finish(result, scatters, reels);
    }
  }
  const auto symbol_count = static_cast<unsigned>(cell_info_.size());
  const std::uint32_t* info = cell_info_.data();
  const unsigned char wild_flag = first_wild_ >= 0 ? flags_[static_cast<std::size_t>(first_wild_)] : 0;
  // The flags of every cell; an id outside the table has none and matches nothing. A full-column
  // wild turns its whole reel into the first Wild. For the mask evaluation, the rows of each
  // Normal symbol and of the wilds per reel.
  unsigned char flag[kMaxReels * kMaxRows];
  ReelRows rows_of;
  const std::uint32_t no_entry = no_entry_;
  const std::uint32_t wild_entry = wild_entry_;
  const bool few_symbols = no_entry < kNoEntry;
  #pragma GCC unroll 10
  for (int r = 0; r < reels; ++r) {
    // With a small symbol table every entry used, the wild and none entries included, lies below
    // kFewSymbols, so the rest need not be cleared.
    if (few_symbols) {
      std::memset(rows_of.symbol[r], 0, kFewSymbols);
    } else {
      std::memset(rows_of.symbol[r], 0, sizeof(rows_of.symbol[r]));
    }
  }
  int scatters = 0;
  std::uint32_t seen = 0;  // the counts of every reel together
  #pragma GCC unroll 10
  for (int r = 0; r < reels; ++r) {
    int* cell = d + r * rows;
    unsigned char* cell_flag = flag + r * rows;
    unsigned char* symbol_rows = rows_of.symbol[r];
    std::uint32_t counts = 0;
    #pragma GCC unroll 10
    for (int k = 0; k < rows; ++k) {
      const auto id = static_cast<unsigned>(cell[k]);
      const std::uint32_t c = id < symbol_count ? info[id] : no_entry << 24;
      cell_flag[k] = static_cast<unsigned char>(c);
      // The mask keeps the three counts and drops the flags and the entry. Two scatters and one 2X
      // wild on a reel add up to 0x1200, read below as 2 scatters and a nonzero multiplier field.
      counts += c & 0x000fff00u;
      // Scatters and unknown ids go to the none entry, which no paying symbol reads, so the write
      // needs no branch.
      symbol_rows[c >> 24] |= static_cast<unsigned char>(1u << k);
    }
    unsigned wild_rows = symbol_rows[wild_entry];
    // A column wild replaces the reel: its scatters and multipliers no longer count, its symbols
    // leave the row table and all its rows become wild. The wild rows go to rows_of.wild, as the
    // table is cleared here.
    if (counts >> 16) {
      for (int k = 0; k < rows; ++k) {
        cell[k] = first_wild_;
        cell_flag[k] = wild_flag;
      }
      counts = 0;
      wild_rows = (1u << rows) - 1;
      std::memset(symbol_rows, 0, few_symbols ? kFewSymbols : sizeof(rows_of.symbol[0]));
    }
    rows_of.wild[r] = static_cast<unsigned char>(wild_rows);
    scatters += static_cast<int>((counts >> 8) & 0xfu);
    // The counts are ORed rather than added: only whether some reel has a multiplier matters, and
    // an OR cannot carry between fields.
    seen |= counts;
  }

  result.ResetSpin();
  const int lines = std::clamp(result.Line, 0, static_cast<int>(Lines.size()));
  if (by_mask_) {
    const auto rows_or_wild = [&rows_of](int n, int s) { return static_cast<unsigned>(rows_of.symbol[n][s] | rows_of.wild[n]); };
    EvaluateByMask<kRows, kReels>(d, flag, rows_or_wild, rows_of.wild[0], lines, (seen & 0xf000u) != 0, result);
  } else {
    EvaluateByLine(d, flag, lines, result);
  }
  return Finish(result, scatters, reels);
}

// Books the finished spin. SpinWin must be complete, since it is added to the game and free-spin
// totals here, and InFreeSpin is asked before the free-spin counts change.
GameResult& SlotRules::Finish(GameResult& result, int scatters, int reels) const {
  result.GameWin += result.SpinWin;
  if (result.InFreeSpin()) {
    result.FreeSpinTotalWins += result.SpinWin;
    result.FreeSpinAccumWins += result.SpinWin;
  }
  // Scatters count anywhere on the deck, not along lines, so there can be more than there are
  // reels; then nothing is awarded. Four scatters on 5 reels read the fourth reward of the first
  // Scatter symbol as a number of free spins.
  if (first_scatter_ >= 0 && scatters >= 3 && scatters <= reels) {
    result.NewFreeSpinCount = rewards_[static_cast<std::size_t>(first_scatter_ * Symbol::kReels + scatters - 1)];
    result.FreeSpinAccumCount = SaturatingAdd(result.FreeSpinAccumCount, result.NewFreeSpinCount);
  }
  result.FreeSpinTotalCount = SaturatingAdd(result.FreeSpinTotalCount, result.NewFreeSpinCount);
  // The spin that wins a series already moves the count on by one, so StartSpin can tell the
  // following spin from a paid one.
  if (result.FreeSpinTotalCount >= 1) result.FreeSpinCount = SaturatingAdd(result.FreeSpinCount, 1);
  return result;
}

// Multipliers do not stack freely: any 3X wild gives three times the win and hides the 2X wilds,
// while two or more 2X wilds give four times. A reward of 10 at bet 0.5 pays 5, or 10 with one 2X,
// 20 with two and 15 with a 3X.
void SlotRules::AddWin(GameResult& result, int line, int paying, int run, int reward, int wild2x, int wild3x) {
  float win = static_cast<float>(reward) * result.RealBet;
  if (wild3x > 0) {
    win *= 3.0f;
  } else if (wild2x >= 2) {
    win *= 4.0f;
  } else if (wild2x == 1) {
    win *= 2.0f;
  }
  result.Wins.push_back(WinItem{line, paying, run, win});
  result.SpinWin += win;
  // The tallies are kept only when the result carries entries for them, as Simulation arranges;
  // they are indexed by symbol id and line number.
  if (!result.TestSymbols.empty()) {
    if (static_cast<std::size_t>(paying) < result.TestSymbols.size()) {
      ++result.TestSymbols[static_cast<std::size_t>(paying)].Hit;
      result.TestSymbols[static_cast<std::size_t>(paying)].WinGold += win;
    }
    if (static_cast<std::size_t>(line) < result.TestLines.size()) {
      ++result.TestLines[static_cast<std::size_t>(line)].Hit;
      result.TestLines[static_cast<std::size_t>(line)].WinGold += win;
    }
  }
}

// Pays lines one at a time, for tables that do not fit the masks. For a line showing Wild, 7, 7,
// Wild, 3, wilds is binary 01001, so lead is 1 and symbol 7 pays; matching becomes 01111 and the
// run is 4.
void SlotRules::EvaluateByLine(const int* d, const unsigned char* flag, int lines, GameResult& result) const {
  for (int l = 0; l < lines; ++l) {
    const int* at = line_cells_.data() + static_cast<std::ptrdiff_t>(l) * ReelCount;
    // Bit r of `wilds`: the line's cell on reel r is a wild. The run is read from these masks, so
    // the reels are walked without a branch per cell.
    unsigned wilds = 0;
    for (int r = 0; r < ReelCount; ++r) wilds |= static_cast<unsigned>((flag[at[r]] & kWild) != 0) << r;
    const int lead = std::countr_one(wilds);
    // The bound is tested first because on an all-wild line lead equals ReelCount, and at[lead]
    // would lie past the line's cells.
    if (lead >= ReelCount || !(flag[at[lead]] & kNormal)) continue;  // wilds only, or no Normal symbol leads
    const int paying = d[at[lead]];
    unsigned matching = wilds;
    for (int r = lead; r < ReelCount; ++r) matching |= static_cast<unsigned>(d[at[r]] == paying) << r;
    const int run = std::min(std::countr_one(matching), ReelCount);
    const int reward = rewards_[static_cast<std::size_t>(paying * Symbol::kReels + run - 1)];
    if (reward == 0) continue;
    int wild3x = 0;
    int wild2x = 0;
    // The whole line is searched, not just the run, so a 2X wild on the last reel doubles a run of
    // three at the start.
    for (int k = 0; k < ReelCount; ++k) {
      wild3x += (flag[at[k]] & kWild3X) != 0;
      wild2x += (flag[at[k]] & kWild2X) != 0;
    }
    AddWin(result, l, paying, run, reward, wild2x, wild3x);
  }
}

// The same evaluation for up to 64 lines at once: bit l of a mask stands for line l. Every line has
// one cell on reel 0, so the lines through the cells of reel 0 fall into disjoint groups; a group
// whose cell shows a Normal symbol s is paid by s, and its runs are read for all its lines at once
// from the lines through the cells of the next reels that show s or a wild (one table entry per
// reel, for the set of those rows). The few lines that start with a wild take their symbol from a
// later cell and are read one at a time. Past the group's own cell no test depends on a cell, as
// tests on random cells would mostly be mispredicted.
template <int kRows, int kReels, typename Rows>
void SlotRules::EvaluateByMask(const int* d, const unsigned char* flag, const Rows& rows_of, unsigned wild0, int lines,
                               bool multipliers, GameResult& result) const {
  const int reels = kReels > 0 ? kReels : ReelCount;
  const int rows = kRows > 0 ? kRows : RowCount;
  const std::uint64_t* row_lines = row_lines_.data();
  const std::uint64_t* set_lines = row_set_lines_.data();
  // Shifting a 64-bit value by 64 is undefined, so a full set of lines gets its own case. For 20
  // lines the result has the low 20 bits set.
  const std::uint64_t selected = lines >= 64 ? ~0ull : ((1ull << lines) - 1);
  // reach[n]: the lines whose first n + 1 cells match their symbol; a line's run is 1 plus the
  // number of these masks that hold it.
  std::uint64_t reach[kReels > 0 ? kReels : kMaxReels] = {};
  std::uint64_t won = 0;
  #pragma GCC unroll 10
  for (int k = 0; k < rows; ++k) {
    // Wild cells on reel 0 are left to the loop further down; scatters and unknown cells there
    // start no run at all.
    if (!(flag[k] & kNormal)) continue;
    const int s = d[k];
    const std::uint64_t* pays = pays_.data() + static_cast<std::ptrdiff_t>(s) * Symbol::kReels;
    std::uint64_t group = row_lines[k] & selected;
    #pragma GCC unroll 10
    for (int n = 1; n < reels; ++n) {
      // (n << rows) | set is the same index as r * sets + set in Prepare. The set holds the rows
      // of reel n that show s or a wild, so next keeps just the lines whose run goes on.
      const std::uint64_t next = group & set_lines[(n << rows) | rows_of(n, s)];
      won |= group & ~next & pays[n - 1];
      reach[n] |= next;
      group = next;
    }
    // What is left in the group matched on every reel and has the longest run.
    won |= group & pays[reels - 1];
  }
  // Lines led by wilds.
  int led_symbol[64];
  int led_run[64];
  // The two arrays above are written only for lines whose bit is set in led, so they may be read
  // only under that bit.
  std::uint64_t led = 0;
  // Visits the set bits from the lowest up, as rest & (rest - 1) clears the lowest one. With no
  // wild on reel 0 the set is empty and the loop does not run.
  for (std::uint64_t rest = set_lines[wild0] & selected; rest; rest &= rest - 1) {
    const int l = std::countr_zero(rest);
    const int* at = line_cells_.data() + static_cast<std::ptrdiff_t>(l) * reels;
    unsigned wilds = 0;
    for (int r = 0; r < reels; ++r) wilds |= static_cast<unsigned>((flag[at[r]] & kWild) != 0) << r;
    const int lead = std::countr_one(wilds);
    if (lead >= reels || !(flag[at[lead]] & kNormal)) continue;
    const int paying = d[at[lead]];
    unsigned matching = wilds;
    for (int r = lead; r < reels; ++r) matching |= static_cast<unsigned>(d[at[r]] == paying) << r;
    const int run = std::min(std::countr_one(matching), reels);
    if (rewards_[static_cast<std::size_t>(paying * Symbol::kReels + run - 1)] == 0) continue;
    led |= 1ull << l;
    led_symbol[l] = paying;
    led_run[l] = run;
  }
  // The two kinds never share a line, since a line's one cell on reel 0 is either Normal or wild.
  won |= led;
  // The paying lines in line order, with the multiplier wilds anywhere on them.
  for (; won; won &= won - 1) {
    const int l = std::countr_zero(won);
    const int* at = line_cells_.data() + static_cast<std::ptrdiff_t>(l) * reels;
    int s = 0;
    int run = 1;
    // A wild-led line cannot take its symbol from reel 0 and has no bits in reach, so its stored
    // symbol and run are used.
    if ((led >> l) & 1u) {
      s = led_symbol[l];
      run = led_run[l];
    } else {
      s = d[at[0]];
      #pragma GCC unroll 10
      // A line held by reach[1] and reach[2] but not by reach[3] has a run of 1 + 2 = 3.
      for (int n = 1; n < reels; ++n) run += static_cast<int>((reach[n] >> l) & 1u);
    }
    int wild2x = 0;
    int wild3x = 0;
    // When no reel showed a multiplier wild, the loop ends at once and both counts stay 0.
    for (int r = 0; multipliers && r < reels; ++r) {
      wild2x += (flag[at[r]] & kWild2X) != 0;
      wild3x += (flag[at[r]] & kWild3X) != 0;
    }
    AddWin(result, l, s, run, rewards_[static_cast<std::size_t>(s * Symbol::kReels + run - 1)], wild2x, wild3x);
  }
}

// Ids outside the table are skipped. After CheckSpinWin a reel turned by a column wild counts as
// Wild symbols, not as what was drawn.
int SlotRules::GetResultSymbolCount(const std::vector<int>& deck, SymbolType type) const {
  int count = 0;
  for (int id : deck) {
    if (id >= 0 && static_cast<std::size_t>(id) < Symbols.size() && Symbols[static_cast<std::size_t>(id)].type == type) {
      ++count;
    }
  }
  return count;
}

// With several symbols of one type the lowest id wins. Prepare relies on this for the Wild that
// fills a column and for the Scatter whose rewards set the free spins.
int SlotRules::GetSymbolIdxByType(SymbolType type) const {
  for (std::size_t id = 0; id < Symbols.size(); ++id) {
    if (Symbols[id].type == type) return static_cast<int>(id);
  }
  return -1;
}

// The pointer leads into Symbols and is good only until that table is changed; it is null when no
// symbol has the type.
const Symbol* SlotRules::GetSymbolByType(SymbolType type) const {
  const int id = GetSymbolIdxByType(type);
  return id < 0 ? nullptr : &Symbols[static_cast<std::size_t>(id)];
}

// Wraps round at both ends: with 20 lines and a LineMin of 1, 21 selects 1 and 0 selects 20.
// TotalBet follows at once, because StartSpin debits it.
void SlotRules::LineSet(int value) {
  const int count = static_cast<int>(Lines.size());
  Line = value;
  if (value > count) {
    Line = LineMin;
  } else if (value < LineMin) {
    Line = count;
  }
  TotalBet = static_cast<float>(Line) * RealBet;
}

// Wraps like LineSet but over indices: with 3 bets, 3 selects 0 and -1 selects 2. An empty table
// gives a bet of 0 instead of reading an entry.
void SlotRules::BetSet(int value) {
  const int count = static_cast<int>(BetTable.size());
  Bet = value;
  if (value >= count) {
    Bet = 0;
  } else if (value < 0) {
    Bet = count - 1;
  }
  RealBet = count > 0 ? BetTable[static_cast<std::size_t>(Bet)] : 0.0f;
  TotalBet = RealBet * static_cast<float>(Line);
}

// The amount StartSpin compares with the seat. In a free spin it comes from the result's own lines
// and bet, so a changed selection has no effect on it.
double SlotRules::NextSpinBet(const GameResult& result) const {
  if (result.InFreeSpin()) return static_cast<double>(result.Line) * static_cast<double>(result.RealBet);
  return static_cast<double>(TotalBet);
}

SlotRules::SpinStart SlotRules::StartSpin(GameResult& result, std::int64_t seat) const {
  SpinStart start;
  start.seatAfter = seat;
  // Tested before anything is written, so a NoGold return leaves the result as it was and
  // seatAfter equal to the seat.
  if (static_cast<double>(seat) < NextSpinBet(result)) {
    start.code = SlotReturnCode::NoGold;
    return start;
  }
  // A free spin plays the lines and bet of the spin that won the series, whatever was selected
  // since; a paid spin takes the selection.
  if (!result.InFreeSpin()) {
    result.Line = Line;
    result.RealBet = BetTable.empty() ? 0.0f : BetTable[static_cast<std::size_t>(std::clamp(Bet, 0, static_cast<int>(BetTable.size()) - 1))];
  }
  result.Spin();
  // Read after Spin(), so the count that call leaves decides whether the spin is paid. GameWin
  // restarts only on a paid spin and so runs on through the free spins that follow.
  if (result.FreeSpinCount == 0) {
    start.paid = true;
    result.GameWin = 0;
    start.seatAfter = SeatAfterDebit(seat, TotalBet);
  }
  return start;
}

// The difference is cut toward zero, so a fraction of a bet costs a whole unit: 100 less 2.5 is
// 97.5 and leaves 97. A bet that is not finite debits nothing.
std::int64_t SlotRules::SeatAfterDebit(std::int64_t seat, double totalBet) {
  if (!std::isfinite(totalBet)) return ClampSeat(static_cast<double>(seat));
  return ClampSeat(std::trunc(static_cast<double>(seat) - totalBet));
}

// Here the win is cut before it is added, so a win of 2.7 credits 2. A win that is not finite
// credits nothing, though the seat is still held to its limits.
std::int64_t SlotRules::SeatAfterCredit(std::int64_t seat, double win) {
  if (!std::isfinite(win)) return ClampSeat(static_cast<double>(seat));
  return ClampSeat(static_cast<double>(seat) + std::trunc(win));
}

// Plays count spins on all lines at the first bet and returns the running totals. StartSpin is
// bypassed, so no seat is checked or debited; Prepare must have succeeded beforehand.
GameResult SlotRules::Simulation(SlotRandom& random, int count) const {
  GameResult result;
  result.ResetGame();
  result.Line = static_cast<int>(Lines.size());
  result.RealBet = BetTable.empty() ? 0.0f : BetTable[0];
  // One entry per symbol and per line, in table order, so that AddWin can index them directly;
  // filling them is what switches its tallies on.
  for (std::size_t id = 0; id < Symbols.size(); ++id) result.TestSymbols.emplace_back(static_cast<int>(id));
  for (std::size_t l = 0; l < Lines.size(); ++l) result.TestLines.emplace_back(static_cast<int>(l));
  std::vector<int> deck;
  for (int i = 0; i < count; ++i) {
    result.Spin();
    GetDeck(random, deck);
    CheckSpinWin(deck, result);
  }
  return result;
}

}  // namespace Zor
