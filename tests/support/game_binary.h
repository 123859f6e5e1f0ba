#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// What a run of the game binary printed and how it ended.
struct GameRun {
  int status = -1;   // the exit status; -1 when the program did not exit normally
  std::string out;   // standard output
  std::string err;   // standard error, when it went to a file
};

// Runs the built game binary with `args` (shell words, appended as they are). Standard error goes
// to `errFile` and is read back into `err`; without a file it is thrown away. The run's
// XDG_DATA_HOME is a temporary folder of its own, removed afterwards. Every summary line that the
// run printed is checked: its balance_end must be balance_start - spent + won + other, and other
// the sum of other_by_kind; a summary that does not add up fails the test that ran it.
GameRun RunGameBinary(const std::string& args, const std::filesystem::path& errFile = {});

// The check above, of one line of output: "" when it is no summary or when it adds up, else what is
// wrong with it.
std::string SummaryFault(const std::string& line);

}  // namespace testsupport
