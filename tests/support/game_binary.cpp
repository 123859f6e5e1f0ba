#include "tests/support/game_binary.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "tests/support/temp_dir.h"

namespace testsupport {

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
  if (!errFile.empty()) {
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
  }
  return run;
}

}  // namespace testsupport
