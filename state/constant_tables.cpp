/*
 * Holds the game's built-in data tables and turns the ones written in a readable form into the
 * form that callers use. Party rows are typed as text grids, checked during compilation by
 * WellFormed, and flattened by BuildPartyRow when BuiltInParty is called. WellFormed and
 * BuildPartyRow share the tokenizer ForEachToken and the parser CellOf, so what was checked is
 * what gets built. The names are copied into strings once at startup, while the hit point tables
 * are handed out by value.
 */
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "state/constant.h"

namespace {

// A party row as the designers lay it out: one line per fish row (offset), its cells from the
// first column to the last, "." for no fish. BuildPartyRow turns it into the stored
// column-major row.
struct PartyGrid {
  // Read through Constant::numRow and Constant::numColumn, so the order of these five values must
  // follow those constants. The other three are copied into the stored row without being checked.
  std::array<std::int32_t, 5> header;     // numRow, numColumn, speed, direction, delayTime
  std::array<std::int32_t, 5> offsets;    // the first numRow are used
  std::array<std::string_view, 5> lines;  // the first numRow are used, the others stay empty
};

// Lies between the fish types (0 and up) and the -2 that CellOf returns for a bad token, which
// lets WellFormed detect errors with a plain "less than kNoFish".
constexpr std::int32_t kNoFish = -1;

// Calls visit(token) for every space-separated token of `line`.
template <typename Visit>
constexpr void ForEachToken(std::string_view line, Visit visit) {
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    // Trailing spaces leave j equal to i at the end of the line, and this test keeps them from
    // being visited as an empty token. Runs of spaces therefore never change the column count: "0
    // . " gives two tokens.
    if (j > i) visit(line.substr(i, j - i));
    i = j;
  }
}

// The cell value of a token, or -2 for a token that is neither "." nor a fish type 0..21.
constexpr std::int32_t CellOf(std::string_view token) {
  if (token == ".") return kNoFish;
  // The length limit also keeps the value below at most 99, so the accumulation cannot overflow.
  if (token.empty() || token.size() > 2) return -2;
  std::int32_t value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return -2;
    value = value * 10 + (c - '0');
  }
  // For example "21" becomes 2 * 10 + 1 = 21 and is kept, while "22" is turned into -2.
  return value < Constant::totalFishType ? value : -2;
}

constexpr bool WellFormed(const PartyGrid& grid) {
  const std::int32_t rows = grid.header[Constant::numRow];
  const std::int32_t columns = grid.header[Constant::numColumn];
  // Must come before the loops, which index the five-element lines array with r up to rows - 1. It
  // also rejects a grid left at its zero defaults, so enlarging kPartyGrids without filling the
  // new entry fails the build.
  if (rows < 1 || rows > 5 || columns < 1) return false;
  for (std::int32_t r = 0; r < rows; ++r) {
    std::int32_t count = 0;
    // The visitor cannot stop the walk early, so a bad token is remembered here and judged once
    // the line is done.
    bool cellsOk = true;
    ForEachToken(grid.lines[r], [&](std::string_view token) {
      ++count;
      if (CellOf(token) < kNoFish) cellsOk = false;
    });
    if (!cellsOk || count != columns) return false;
  }
  // Lines left out of a grid are only asked whether they are empty: GCC 12 rejects copying such
  // an implicitly made element inside a constant expression.
  for (std::int32_t r = rows; r < 5; ++r) {
    // Catches a numRow smaller than the number of lines typed, which would otherwise silently drop
    // the last lines.
    if (!grid.lines[r].empty()) return false;
  }
  return true;
}

// The result has 5 header values, then numRow offsets, then numRow * numColumn cells, with cell
// (r, c) at 5 + rows + c * rows + r. In Row 0 the first 1 of the middle line is r = 1, c = 3, so
// it lands at 5 + 3 + 9 + 1 = 18, and the whole row has 5 + 3 + 81 = 89 values.
std::vector<std::int32_t> BuildPartyRow(const PartyGrid& grid) {
  const std::int32_t rows = grid.header[Constant::numRow];
  const std::int32_t columns = grid.header[Constant::numColumn];
  std::vector<std::int32_t> flat(grid.header.begin(), grid.header.end());
  // Unused offsets are left out, so the position of the first cell depends on numRow.
  flat.insert(flat.end(), grid.offsets.begin(), grid.offsets.begin() + rows);

  std::array<std::vector<std::int32_t>, 5> cells;
  for (std::int32_t r = 0; r < rows; ++r) {
    ForEachToken(grid.lines[r], [&](std::string_view token) { cells[r].push_back(CellOf(token)); });
    cells[r].resize(columns, kNoFish);  // WellFormed already holds; this only keeps reads in range
  }
  // Columns form the outer loop because the stored row is column-major: the second column of Row 0
  // is appended as 0, -1, 0.
  for (std::int32_t c = 0; c < columns; ++c) {
    for (std::int32_t r = 0; r < rows; ++r) flat.push_back(cells[r][c]);
  }
  return flat;
}

// When editing a line, keep its token count equal to numColumn, the second header value. Offsets
// are not part of the compile-time check, so match their number to numRow by hand.
constexpr std::array<PartyGrid, 13> kPartyGrids = {{
    // Row 0
    {{3, 27, 20, -1, 16},
     {-3, 0, 3},
     {"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
      "0 . . 1 . . 0 . . 1 . . 0 0 0 . . 1 . . 0 . . 1 . . 0",
      "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"}},
    // Row 1
    {{5, 37, 23, -1, 16},
     {-4, -2, 0, 2, 4},
     {". . 0 0 0 0 0 0 0 . 0 0 0 0 0 0 0 . . . 0 0 0 0 0 0 0 . 0 0 0 0 0 0 0 . .",
      ". 0 0 . . . . . 0 0 0 . . . . . 0 0 . 0 0 . . . . . 0 0 0 . . . . . 0 0 .",
      "0 0 0 . . 1 . . 0 0 0 . . 1 . . 0 0 0 0 0 . . 1 . . 0 0 0 . . 1 . . 0 0 0",
      ". 0 0 . . . . . 0 0 0 . . . . . 0 0 . 0 0 . . . . . 0 0 0 . . . . . 0 0 .",
      ". . 0 0 0 0 0 0 0 . 0 0 0 0 0 0 0 . . . 0 0 0 0 0 0 0 . 0 0 0 0 0 0 0 . ."}},
    // Row 2
    {{3, 27, 23, -1, 16},
     {-3, 0, 3},
     {"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
      "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
      "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"}},
    // Row 3
    {{5, 29, 23, -1, 16},
     {-5, -2, 0, 2, 5},
     {"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
      "0 . . . . . . 1 . . . . . . 0 0 . . . . . . 1 . . . . . 0",
      "0 . . 1 . . . . . . . 1 . . 0 0 . . 1 . . . . . . . 1 . 0",
      "0 . . . . . . 1 . . . . . . 0 0 . . . . . . 1 . . . . . 0",
      "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"}},
    // Row 4
    {{3, 27, 23, -1, 12},
     {-3, 0, 3},
     {"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
      "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
      "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"}},
    // Row 5
    {{3, 27, 23, -1, 16},
     {-3, 0, 3},
     {"6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6",
      "6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6",
      "6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6 6"}},
    // Row 6
    {{3, 27, 23, -1, 16},
     {-3, 0, 3},
     {"2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2",
      "2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2",
      "2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2 4 2"}},
    // Row 7
    {{3, 27, 23, -1, 14},
     {-3, 0, 3},
     {"3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3",
      "3 . 10 . 10 . 10 . 10 . 10 . 10 . 10 . 10 . 10 . 10 . 10 . 10 . 3",
      "3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3 3"}},
    // Row 8
    {{3, 27, 23, -1, 35},
     {-3, 0, 3},
     {"12 13 11 12 13 11 12 13 11 12 13 11 12 13 11 12 13 11 12 13 11 12 13 11 12 13 11",
      "12 13 11 12 13 11 12 13 11 12 13 11 12 13 11 12 13 11 12 13 11 12 13 11 12 13 11",
      "12 13 11 12 13 11 12 13 11 12 13 11 12 13 11 12 13 11 12 13 11 12 13 11 12 13 11"}},
    // Row 9
    {{3, 30, 26, -1, 38},
     {-3, 0, 3},
     {". . . . . . . . . . . . . . . . . . . . . . . . . . . . . .",
      "12 12 12 13 13 13 14 14 14 15 12 12 12 13 13 13 14 14 14 15 12 12 12 13 13 13 14 14 14 15",
      ". . . . . . . . . . . . . . . . . . . . . . . . . . . . . ."}},
    // Row 10
    {{3, 23, 23, -1, 16},
     {-3, 0, 3},
     {". 0 4 0 4 0 4 0 4 0 4 0 4 0 4 0 4 0 4 0 4 0 .",
      "0 0 . 15 . . . 15 . . . 15 . . . 15 . . . 15 . 0 0",
      ". 0 4 0 4 0 4 0 4 0 4 0 4 0 4 0 4 0 4 0 4 0 ."}},
    // Row 11
    {{3, 23, 23, -1, 16},
     {-3, 0, 3},
     {". 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 .",
      "0 0 . 16 . . . 16 . . . 16 . . . 16 . . . 16 . 0 0",
      ". 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 ."}},
    // Row 12
    {{3, 23, 23, -1, 16},
     {-3, 0, 3},
     {"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
      "0 0 . 15 . . . 16 . . . 15 . . . 16 . . . 15 . 0 0",
      "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"}},
}};

constexpr bool AllWellFormed() {
  for (const PartyGrid& grid : kPartyGrids) {
    if (!WellFormed(grid)) return false;
  }
  return true;
}
static_assert(AllWellFormed(), "a party grid line does not match its row's header");

// The size 13 is repeated in kPartyGrids and in BuiltInParty. Change them together, since the loop
// runs over the grids and writes to the same index of party.
std::array<std::vector<std::int32_t>, 13> BuildParty() {
  std::array<std::vector<std::int32_t>, 13> party;
  for (std::size_t i = 0; i < kPartyGrids.size(); ++i) party[i] = BuildPartyRow(kPartyGrids[i]);
  return party;
}

using HitPointTable = Constant::HitPointTable;

// 22 pairs, each running from a lower to a higher value. No value here exceeds its counterpart in
// the hard table.
constexpr HitPointTable kBuiltInHPEasy = {{
    {1, 2}, {1, 3}, {2, 4}, {2, 5}, {3, 6}, {3, 7}, {4, 8}, {4, 9},
    {5, 10}, {5, 15}, {6, 20}, {6, 35}, {7, 15}, {7, 20}, {7, 50}, {15, 150},
    {30, 300}, {25, 50}, {30, 70}, {35, 100}, {35, 100}, {35, 100},
}};

constexpr HitPointTable kBuiltInHPHard = {{
    {2, 4}, {3, 5}, {4, 6}, {5, 8}, {6, 9}, {7, 10}, {8, 11}, {9, 12},
    {10, 13}, {15, 18}, {20, 23}, {30, 35}, {10, 20}, {15, 20}, {35, 50}, {100, 150},
    {225, 300}, {50, 100}, {75, 150}, {100, 200}, {100, 200}, {100, 200},
}};

constexpr std::string_view kDsuserNames[] = {
#include "state/dsuser_names.inc"
};
// The array takes its length from the included list, whereas BuildDsuser always reads 915 entries.
// A shorter list would be read past its end and a longer one cut off, so both stop the build.
static_assert(std::size(kDsuserNames) == 915, "scripts/gen-dsuser must write 915 names");

std::array<std::string, 915> BuildDsuser() {
  std::array<std::string, 915> names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = std::string(kDsuserNames[i]);
  return names;
}

}  // namespace

const std::array<std::int32_t, 14> Constant::timeCoinCost = {10, 20, 30, 40, 50, 60, 70,
                                                             80, 90, 100, 150, 200, 250, 500};
// Equal to timeCoinCost index for index, but a separate array: changing one does not change the
// other.
const std::array<std::int32_t, 14> Constant::timeScore = {10, 20, 30, 40, 50, 60, 70,
                                                          80, 90, 100, 150, 200, 250, 500};

// The pair tables list fish types 0-10 on their first line and 11-21 on their second.
const std::array<std::int32_t, 44> Constant::fishTypeScore = {
    2, 2,    3, 3,   4, 4,    5, 5,    6, 6,    7, 7,      8, 8,     9, 9,      10, 10,   15, 15,   20, 20,
    30, 30,  5, 15,  10, 20,  20, 50,  50, 150, 150, 300,  50, 100,  100, 150,  150, 200, 150, 200, 150, 200,
};

// Flat pairs: fish type t has its minimum at 2 * t and its maximum at 2 * t + 1. Type 5 reads
// indexes 10 and 11, giving 3 and 5.
const std::array<std::int32_t, 44> Constant::minmaxFishType = {
    5, 8,  5, 8,  5, 8,  5, 8,  5, 8,  3, 5,  3, 5,  2, 3,  2, 3,  1, 2,  1, 2,
    1, 2,  1, 1,  1, 1,  1, 1,  1, 1,  1, 1,  1, 1,  1, 1,  1, 1,  1, 1,  1, 1,
};

// Same pair layout as minmaxFishType, but with other line breaks: type 12 starts the third line at
// index 24.
const std::array<float, 44> Constant::minmaxSpeedFishType = {
    1.8f, 3.2f,  1.8f, 3.2f,  1.8f, 3.2f,  1.8f, 3.2f,  1.8f, 3.2f,  1.8f, 3.2f,  // types 0-5
    1.4f, 2.6f,  1.4f, 2.6f,  1.4f, 2.6f,  1.4f, 2.6f,  1.4f, 2.6f,  1.4f, 2.6f,  // types 6-11
    0.9f, 2.0f,  0.9f, 2.0f,  0.9f, 2.0f,  0.9f, 2.0f,  0.9f, 2.0f,               // types 12-16
    0.9f, 2.0f,  0.9f, 2.0f,  0.9f, 2.0f,  0.9f, 2.0f,  0.9f, 2.0f,               // types 17-21
};

// Filled by code that runs during static initialization, so initializers of globals in other
// source files must not rely on the names being there yet.
const std::array<std::string, 915> Constant::dsuser = BuildDsuser();

Constant::HitPointTable Constant::BuiltInHPEasy() { return kBuiltInHPEasy; }
Constant::HitPointTable Constant::BuiltInHPHard() { return kBuiltInHPHard; }
// Each call parses all the grids again and allocates new vectors, so a caller owns its copy and
// may alter it, but should keep it rather than call repeatedly.
std::array<std::vector<std::int32_t>, 13> Constant::BuiltInParty() { return BuildParty(); }
