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
// XDG_DATA_HOME is a temporary folder of its own, removed afterwards.
GameRun RunGameBinary(const std::string& args, const std::filesystem::path& errFile = {});

}  // namespace testsupport
