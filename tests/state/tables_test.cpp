/*
 * Guards the constant tables of the game against changed or mistyped values: gun costs, fish
 * ranges, herd probabilities, party formations and computer player names. Large tables are checked
 * by sums, lengths and ordering, and single cells are then compared to catch values that moved
 * without changing a sum. Party rows are flat arrays, which PartyRow and Cell read by row, column
 * and offset. Some tables can be written to, so one test changes them and checks that
 * Constant::ResetForTests puts them back.
 */
#include "state/constant.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::int32_t>;

// The checked access throws for a row that doesn't exist instead of reading past the table.
const Row& PartyRow(std::size_t row) { return Constant::party.at(row); }

// The cell of a party row at a 1-based column and a 0-based offset index, read the way the
// party wave reads it: column after column, each column in offset order.
std::int32_t Cell(std::size_t row, std::int32_t column, std::int32_t offsetIndex) {
  // A row holds 5 header values, then one offset for each of its lines, then the cells. With 3
  // lines, column 10 and offset index 1 give 5 + 3 + 27 + 1 = 36. The column must be at least 1:
  // column 0 would land among the offsets without an error.
  const Row& r = PartyRow(row);
  const std::int32_t rows = r.at(Constant::numRow);
  return r.at(static_cast<std::size_t>(5 + rows + (column - 1) * rows + offsetIndex));
}

class TablesBuiltIn : public testsupport::WorldTest {};

// The cost of a shot and its score multiplier are the same for each gun, so one list serves both
// tables. The size check ties the list to totalGunType, which must change along with it.
TEST_F(TablesBuiltIn, GunTablesHoldTheCostAndMultiplierOfEveryGun) {
  const std::array<std::int32_t, 14> expected = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 150, 200, 250, 500};
  EXPECT_EQ(Constant::timeCoinCost, expected);
  EXPECT_EQ(Constant::timeScore, expected);
  EXPECT_EQ(Constant::timeCoinCost.size(), static_cast<std::size_t>(Constant::totalGunType));
}

// Here sum is the expected total written down by hand, and computed is the total of the table as
// built.
struct PairSum {
  const char* table;
  double sum;
  double computed;
};

// A sum finds a mistyped value but not two swapped ones, which the order and spot checks below
// help to catch. Starting from 0.0 makes the addition run in double, and the small tolerance is
// for the speeds, whose float values are not exact decimals.
TEST_F(TablesBuiltIn, FishPairTablesMatchTheirTranscriptionChecksums) {
  auto sumFlat = [](const auto& table) { return std::accumulate(table.begin(), table.end(), 0.0); };
  auto sumPairs = [](const auto& table) {
    double sum = 0;
    for (const auto& pair : table) sum += pair[0] + pair[1];
    return sum;
  };
  const PairSum sums[] = {
      {"fishTypeScore", 2458, sumFlat(Constant::fishTypeScore)},
      {"minmaxFishType", 120, sumFlat(Constant::minmaxFishType)},
      {"minmaxSpeedFishType", 83.0, sumFlat(Constant::minmaxSpeedFishType)},
      {"FishTypeHP_EasyMode", 1347, sumPairs(Constant::FishTypeHP_EasyMode)},
      {"FishTypeHP_HardMode", 2473, sumPairs(Constant::FishTypeHP_HardMode)},
  };
  for (const auto& s : sums) EXPECT_NEAR(s.computed, s.sum, 1e-4) << s.table;
  EXPECT_EQ(Constant::fishShootedScore, (std::array<std::int32_t, 22>{}));
}

// The flat tables keep type t at positions 2t and 2t + 1, while the hit point tables hold a pair
// for each type. Minimum and maximum may be equal except for the speeds, where the range must have
// some width.
TEST_F(TablesBuiltIn, EveryFishRangeHasItsMinimumFirst) {
  for (std::size_t t = 0; t < 22; ++t) {
    SCOPED_TRACE("fish type " + std::to_string(t));
    EXPECT_LE(Constant::fishTypeScore[2 * t], Constant::fishTypeScore[2 * t + 1]);
    EXPECT_LE(Constant::minmaxFishType[2 * t], Constant::minmaxFishType[2 * t + 1]);
    EXPECT_LT(Constant::minmaxSpeedFishType[2 * t], Constant::minmaxSpeedFishType[2 * t + 1]);
    EXPECT_LE(Constant::FishTypeHP_EasyMode[t][0], Constant::FishTypeHP_EasyMode[t][1]);
    EXPECT_LE(Constant::FishTypeHP_HardMode[t][0], Constant::FishTypeHP_HardMode[t][1]);
  }
}

TEST_F(TablesBuiltIn, SpotValuesOfTheFishTables) {
  EXPECT_EQ(Constant::fishTypeScore[2 * 16], 150);  // type 16: 150..300
  EXPECT_EQ(Constant::fishTypeScore[2 * 16 + 1], 300);
  EXPECT_EQ(Constant::FishTypeHP_EasyMode[11][1], 35);
  EXPECT_EQ(Constant::FishTypeHP_HardMode[16][0], 225);
  // The speeds are the floats nearest to the decimal values.
  EXPECT_EQ(Constant::minmaxSpeedFishType[0], 1.8f);
  // These comparisons are exact, so a speed stored from a slightly different decimal fails here
  // even though the checksum tolerance would let it pass.
  EXPECT_EQ(Constant::minmaxSpeedFishType[2 * 6 + 1], 2.6f);
  EXPECT_EQ(Constant::minmaxSpeedFishType[2 * 12], 0.9f);
  EXPECT_EQ(Constant::minmaxSpeedFishType[2 * 21 + 1], 2.0f);
}

// The herd size is drawn from [min, max), so the table's max is one past the largest herd.
TEST_F(TablesBuiltIn, HerdSizeRangesExcludeTheirMaximum) {
  EXPECT_EQ(Constant::minmaxFishType[0], 5);  // type 0: 5, 6 or 7 fish
  EXPECT_EQ(Constant::minmaxFishType[1], 8);
  for (std::size_t t = 9; t < 22; ++t) {
    SCOPED_TRACE("fish type " + std::to_string(t));
    // [1, 2) and [1, 1) both give one fish.
    EXPECT_EQ(Constant::minmaxFishType[2 * t], 1);
    EXPECT_LE(Constant::minmaxFishType[2 * t + 1], 2);
  }
}

// The bounds are cumulative, so the share of a type is its bound minus the one before: 8 for types
// 0 to 11, 6 for types 12 to 15, 3 for type 16 and 2 for types 17 to 20. That adds up to 131. Type
// 21 repeats the bound of type 20, so its share is 0.
TEST_F(TablesBuiltIn, HerdTypeBoundsRiseToTheDrawBoundAndLeaveNoRoomForTheChronoFish) {
  const std::int32_t bounds[] = {
      Constant::probability_type0,  Constant::probability_type1,  Constant::probability_type2,
      Constant::probability_type3,  Constant::probability_type4,  Constant::probability_type5,
      Constant::probability_type6,  Constant::probability_type7,  Constant::probability_type8,
      Constant::probability_type9,  Constant::probability_type10, Constant::probability_type11,
      Constant::probability_type12, Constant::probability_type13, Constant::probability_type14,
      Constant::probability_type15, Constant::probability_type16, Constant::probability_type17,
      Constant::probability_type18, Constant::probability_type19, Constant::probability_type20,
      Constant::probability_type21};
  const std::int32_t expected[] = {8,  16, 24, 32, 40, 48, 56, 64, 72, 80, 88,
                                   96, 102, 108, 114, 120, 123, 125, 127, 129, 131, 131};
  for (std::size_t t = 0; t < 22; ++t) EXPECT_EQ(bounds[t], expected[t]) << "type " << t;
  EXPECT_TRUE(std::is_sorted(std::begin(bounds), std::end(bounds)));
  EXPECT_EQ(Constant::total_probability, 131);
  EXPECT_EQ(Constant::probability_type21, Constant::probability_type20);
}

// The expected outline of one party row. The length follows from the first two header values: 3
// lines and 27 columns give 5 + 3 + 81 = 89.
struct PartyShape {
  std::array<std::int32_t, 5> header;
  std::vector<std::int32_t> offsets;
  std::size_t length;
  std::int32_t fishCells;
  std::int64_t sum;  // of the whole flat row, header and -1 cells included
};

// The entries are in the same order as the rows of Constant::party, since the test pairs them by
// index.
const PartyShape kPartyShapes[13] = {
    {{3, 27, 20, -1, 16}, {-3, 0, 3}, 89, 65, 53},
    {{5, 37, 23, -1, 16}, {-4, -2, 0, 2, 4}, 195, 105, 4},
    {{3, 27, 23, -1, 16}, {-3, 0, 3}, 89, 81, 68},
    {{5, 29, 23, -1, 16}, {-5, -2, 0, 2, 5}, 155, 78, 13},
    {{3, 27, 23, -1, 12}, {-3, 0, 3}, 89, 81, 64},
    {{3, 27, 23, -1, 16}, {-3, 0, 3}, 89, 81, 554},
    {{3, 27, 23, -1, 16}, {-3, 0, 3}, 89, 81, 308},
    {{3, 27, 23, -1, 14}, {-3, 0, 3}, 89, 68, 341},
    {{3, 27, 23, -1, 35}, {-3, 0, 3}, 89, 81, 1059},
    {{3, 30, 26, -1, 38}, {-3, 0, 3}, 98, 30, 432},
    {{3, 23, 23, -1, 16}, {-3, 0, 3}, 77, 51, 201},
    {{3, 23, 23, -1, 16}, {-3, 0, 3}, 77, 51, 146},
    {{3, 23, 23, -1, 16}, {-3, 0, 3}, 77, 55, 127},
};

TEST_F(TablesBuiltIn, PartyRowsMatchTheirHeadersAndChecksums) {
  std::size_t total = 0;
  for (std::size_t row = 0; row < 13; ++row) {
    SCOPED_TRACE("party row " + std::to_string(row));
    const Row& r = PartyRow(row);
    const PartyShape& shape = kPartyShapes[row];
    // A wrong length has to stop the test here, because the iterator arithmetic below would
    // otherwise run past the end of the row.
    ASSERT_EQ(r.size(), shape.length);
    total += r.size();

    const std::int32_t rows = r[Constant::numRow];
    const std::int32_t columns = r[Constant::numColumn];
    EXPECT_EQ(r.size(), static_cast<std::size_t>(5 + rows + rows * columns));
    EXPECT_TRUE(std::equal(shape.header.begin(), shape.header.end(), r.begin()));
    EXPECT_TRUE(std::equal(shape.offsets.begin(), shape.offsets.end(), r.begin() + 5));

    // The cells start after the header and the offsets. A cell is -1 when empty or a fish type
    // from 0 to 21, so counting the values from 0 up gives the number of fish.
    const auto cells = r.begin() + 5 + rows;
    EXPECT_EQ(std::count_if(cells, r.end(), [](std::int32_t c) { return c >= 0; }), shape.fishCells);
    EXPECT_TRUE(std::all_of(cells, r.end(), [](std::int32_t c) { return c >= -1 && c < 22; }));
    // The 64-bit start value sets the type of the whole addition, not just of its first step.
    EXPECT_EQ(std::accumulate(r.begin(), r.end(), std::int64_t{0}), shape.sum);
  }
  // The lengths of all 13 rows together: seven of 89, three of 77, and 195, 155 and 98.
  EXPECT_EQ(total, 1302u);
}

TEST_F(TablesBuiltIn, PartyCellsAreStoredColumnAfterColumn) {
  const Row& row7 = PartyRow(7);
  // After 5 header values and 3 offsets come the first three columns: 3, 3, 3, then 3, -1, 3, then
  // 3, 10, 3. The odd value falls in the middle of its column, which holds only if cells are
  // stored by column.
  const Row expectedStart = {3, 27, 23, -1, 14, -3, 0, 3, 3, 3, 3, 3, -1, 3, 3, 10, 3};
  ASSERT_GE(row7.size(), expectedStart.size());
  EXPECT_EQ(Row(row7.begin(), row7.begin() + static_cast<std::ptrdiff_t>(expectedStart.size())), expectedStart);

  EXPECT_EQ(Cell(9, 10, 1), 15);
  EXPECT_EQ(Cell(9, 10, 0), -1);
  EXPECT_EQ(Cell(9, 1, 1), 12);
  // Column 27 is the last one of row 6, so its three cells are the final values of the row, at
  // positions 86 to 88.
  for (std::int32_t offset = 0; offset < 3; ++offset) {
    EXPECT_EQ(Cell(6, 27, offset), 2);
    EXPECT_EQ(Cell(6, 26, offset), 4);
  }
  // Row 1 has five offsets, so a wrong stride shows here first.
  EXPECT_EQ(Cell(1, 6, 2), 1);
  EXPECT_EQ(Cell(1, 6, 1), -1);
  EXPECT_EQ(Cell(1, 3, 0), 0);
  EXPECT_EQ(Cell(12, 8, 1), 16);
  // Rows 9, 10 and 11 end on an empty cell.
  for (std::size_t row : {9u, 10u, 11u}) EXPECT_EQ(PartyRow(row).back(), -1) << "row " << row;
}

// The changes cover a replaced pair, a single value and a row emptied completely, so a reset that
// only overwrote existing elements would fail on the last one.
TEST_F(TablesBuiltIn, HitPointTablesAreReplaceableAndTheResetRestoresEveryTable) {
  Constant::FishTypeHP_EasyMode[3] = {40, 41};
  Constant::FishTypeHP_HardMode[21] = {1, 1};
  Constant::fishShootedScore[5] = 9;
  // Position 5 + 3 is the first cell behind the header and the three offsets, the same cell that
  // Cell(4, 1, 0) reads after the reset.
  Constant::party[4][5 + 3] = 17;
  Constant::party[9].clear();

  Constant::ResetForTests();

  EXPECT_EQ(Constant::FishTypeHP_EasyMode[3], (std::array<std::int32_t, 2>{2, 5}));
  EXPECT_EQ(Constant::FishTypeHP_HardMode[21], (std::array<std::int32_t, 2>{100, 200}));
  EXPECT_EQ(Constant::fishShootedScore[5], 0);
  EXPECT_EQ(Cell(4, 1, 0), 0);
  EXPECT_EQ(PartyRow(9).size(), 98u);
}

// The ranges are spelled out, so the result doesn't depend on the locale, and capitals as well as
// the bytes of accented letters are refused.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-' || c == ' ';
}

TEST(TablesDsuser, HoldsNineHundredFifteenDistinctWellFormedNames) {
  const auto& names = Constant::dsuser;
  // A set drops duplicates, so a name entered twice in place of another lowers the count below
  // 915.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 915u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    SCOPED_TRACE("dsuser[" + std::to_string(i) + "] = \"" + name + "\"");
    EXPECT_GE(name.size(), 3u);
    EXPECT_LE(name.size(), 20u);
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), IsNameChar));
    EXPECT_NE(name.front(), ' ');
  }
}

TEST(TablesDsuser, ThreeNamesHoldOneInnerSpaceAndOneEndsInTwoSpaces) {
  std::vector<std::string> innerSpace, trailingSpaces, otherSpaced;
  for (const std::string& name : Constant::dsuser) {
    const auto spaces = std::count(name.begin(), name.end(), ' ');
    if (spaces == 0) continue;
    // The position of the first space is enough to sort a name. One space with characters on both
    // sides is an inner space. If there are two and the first is second to last, both are at the
    // end: a name of 5 characters with its first space at index 3 ends in two spaces.
    const auto at = name.find(' ');
    if (spaces == 1 && at > 0 && at + 1 < name.size()) {
      innerSpace.push_back(name);
    } else if (spaces == 2 && at == name.size() - 2) {
      trailingSpaces.push_back(name);
    } else {
      otherSpaced.push_back(name);
    }
  }
  EXPECT_EQ(innerSpace.size(), 3u);
  EXPECT_EQ(trailingSpaces.size(), 1u);
  // The message reads the first element only when there is one, because front() on an empty vector
  // is undefined.
  EXPECT_TRUE(otherSpaced.empty()) << (otherSpaced.empty() ? "" : otherSpaced.front());
}

}  // namespace
