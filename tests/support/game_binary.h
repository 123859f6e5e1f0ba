#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace testsupport {

// What a run of the game binary printed and how it ended.
struct GameRun {
  int status = -1;   // the exit status; -1 when the program did not exit normally
  std::string out;   // standard output
  std::string err;   // standard error, when it went to a file
  long maxRssKb = 0; // the most resident memory the program held, in KiB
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

// The game binary running beside the test, for tests that signal it or end it from outside: `args`
// are shell words as for RunGameBinary; standard output and error go to files in `folder`
// ("out.txt", "err.txt"), and the run's XDG_DATA_HOME is a folder of its own there. The process
// ends with the test's process, whatever happens to it; one still running when this goes is
// killed. Once it has ended, its summary is checked as RunGameBinary checks one.
class GameProcess {
 public:
  GameProcess(const std::string& args, const std::filesystem::path& folder);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // Sends the signal to the game (nothing once it has ended).
  void Signal(int signal);
  // Waits up to `seconds` for the game to end: the run as it ended, or status -2 (and the output
  // so far) while it still runs.
  GameRun Wait(double seconds);

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int status_ = -1;
  bool ended_ = false;
};

}  // namespace testsupport
