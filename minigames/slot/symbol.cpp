/*
 * Turns the text columns of a symbol table entry into the fixed arrays the slot rules read. Both
 * constructors store the frequency first and then call BaseSet for the type and the rewards, and
 * every list goes through ParseInts. Nothing is thrown for bad text: the first problem found is
 * kept in fault, and the array concerned keeps its zeros.
 */
#include "minigames/slot/symbol.h"

#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

namespace Zor {
namespace {

// Splits at "," and parses each part (spaces around it allowed) as an int; false at the first part
// that is not one.
bool ParseInts(std::string_view text, std::vector<int>& out) {
  out.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // An empty part fails, so "", "1,,2" and "1,2," are all refused. The end check refuses
    // leftovers such as "3x" or "1 2", and ec catches a number too large for int.
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return false;
    out.push_back(value);
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

Symbol::Symbol(std::string p, SymbolType t, int freq, const std::string& rewardText) : path(std::move(p)) {
  frequency.fill(freq);
  frequencyPerReel = false;
  BaseSet(t, rewardText);
}

Symbol::Symbol(std::string p, SymbolType t, const std::string& freqText, const std::string& rewardText)
    : path(std::move(p)) {
  frequencyPerReel = true;
  std::vector<int> parts;
  if (!ParseInts(freqText, parts)) {
    fault = "frequency text \"" + freqText.substr(0, 64) + "\" is not a list of integers";
  } else if (parts.size() < static_cast<std::size_t>(kReels)) {
    fault = "frequency text \"" + freqText.substr(0, 64) + "\" has fewer than 10 parts";
  } else {
    for (int r = 0; r < kReels; ++r) frequency[static_cast<std::size_t>(r)] = parts[static_cast<std::size_t>(r)];
  }
  // Runs even after a bad frequency text, so the type is set in any case; BaseSet writes its own
  // message only while fault is empty.
  BaseSet(t, rewardText);
}

void Symbol::BaseSet(SymbolType t, const std::string& rewardText) {
  type = t;
  std::vector<int> parts;
  if (!ParseInts(rewardText, parts)) {
    if (fault.empty()) fault = "reward text \"" + rewardText.substr(0, 64) + "\" is not a list of integers";
    return;
  }
  if (parts.size() > static_cast<std::size_t>(kReels)) {
    if (fault.empty()) fault = "reward text \"" + rewardText.substr(0, 64) + "\" has more than 10 parts";
    return;
  }
  // "0,0,5" puts 5 in reward[2], the entry for three matching cells, and leaves reward[3] to
  // reward[9] at 0.
  for (std::size_t k = 0; k < parts.size(); ++k) reward[k] = parts[k];
}

}  // namespace Zor
