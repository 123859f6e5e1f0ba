#include "tests/support/game_binary.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace testsupport {

GameRun RunGameBinary(const std::string& args, const std::filesystem::path& errFile) {
  const std::string err = errFile.empty() ? std::string("/dev/null") : errFile.string();
  const std::string command = std::string(FISHTABLE_BINARY) + " " + args + " 2>" + err;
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
