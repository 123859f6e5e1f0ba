#include "tests/support/game_binary.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "tests/support/temp_dir.h"

namespace testsupport {

std::string SummaryFault(const std::string& line) {
  const nlohmann::json s = nlohmann::json::parse(line, nullptr, false);
  if (!s.is_object() || !s.contains("balance_start") || !s.contains("balance_end")) return "";
  auto number = [&s](const char* key) -> long long {
    return s.contains(key) && s[key].is_number_integer() ? s[key].get<long long>() : 0;
  };
  std::ostringstream fault;
  const long long expected = number("balance_start") - number("spent") + number("won") + number("other");
  if (number("balance_end") != expected) {
    fault << "balance_end " << number("balance_end") << " is not balance_start - spent + won + other = " << expected
          << "; ";
  }
  long long byKind = 0;
  if (s.contains("other_by_kind") && s["other_by_kind"].is_object()) {
    for (const auto& [kind, net] : s["other_by_kind"].items()) byKind += net.is_number_integer() ? net.get<long long>() : 0;
  }
  if (byKind != number("other")) fault << "other " << number("other") << " is not the sum of other_by_kind " << byKind;
  return fault.str();
}

GameRun RunGameBinary(const std::string& args, const std::filesystem::path& errFile) {
  const std::string err = errFile.empty() ? std::string("/dev/null") : errFile.string();
  // A run without --data-dir keeps its preferences under XDG_DATA_HOME: a folder of this run's own,
  // never the user's data folder, nor one that a parallel run shares.
  const TempDir data_home("data-home");
  const std::string command =
      "XDG_DATA_HOME='" + data_home.str() + "' " + std::string(FISHTABLE_BINARY) + " " + args + " 2>" + err;
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    const std::string fault = SummaryFault(line);
    if (!fault.empty()) ADD_FAILURE() << "the summary does not add up: " << fault << "\n" << line;
  }
  if (!errFile.empty()) {
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
  }
  return run;
}

}  // namespace testsupport
