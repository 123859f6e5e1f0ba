/*
 * Runs the built game binary through /bin/sh in two ways. RunGameBinary forks, drains the
 * program's standard output from a pipe, reaps it and returns everything at once, while
 * GameProcess leaves it running with its output in files until Wait collects them. Both give each
 * printed line to SummaryFault and turn a non-empty answer into a gtest failure that does not stop
 * the test. In GameProcess, ended_ records that the child has been reaped, and after that its pid
 * is not used again.
 */
#include "tests/support/game_binary.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <nlohmann/json.hpp>
#include <sstream>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/temp_dir.h"

namespace testsupport {

std::string SummaryFault(const std::string& line) {
  // With exceptions turned off, a line that is not JSON parses to a discarded value; is_object()
  // is then false and the line passes as no summary.
  const nlohmann::json s = nlohmann::json::parse(line, nullptr, false);
  if (!s.is_object() || !s.contains("balance_start") || !s.contains("balance_end")) return "";
  // A field that is missing or not an integer counts as 0, so a summary that leaves out "won" is
  // still checked.
  auto number = [&s](const char* key) -> long long {
    return s.contains(key) && s[key].is_number_integer() ? s[key].get<long long>() : 0;
  };
  std::ostringstream fault;
  // For example, a start of 100 with 30 spent, 20 won and 5 other expects 95; a balance_end of 90
  // is then reported as a fault.
  const long long expected = number("balance_start") - number("spent") + number("won") + number("other");
  if (number("balance_end") != expected) {
    fault << "balance_end " << number("balance_end") << " is not balance_start - spent + won + other = " << expected
          << "; ";
  }
  // Without an other_by_kind object the sum stays 0, so a nonzero "other" alone is a fault.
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
  const std::string command = "XDG_DATA_HOME='" + data_home.str() + "' exec " + std::string(FISHTABLE_BINARY) + " " +
                              args + " 2>" + err;
  GameRun run;
  int out[2];
  // O_CLOEXEC closes both pipe ends in the child at exec; the copy that dup2 makes on standard
  // output does not carry the flag and stays open.
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  // The shell execs the program, so that its end and its resource use are the program's own.
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent has to give up its own write end, or read() below would never see the end of the
  // output.
  close(out[1]);
  if (pid < 0) {
    close(out[0]);
    return run;
  }
  std::array<char, 4096> buffer{};
  ssize_t n;
  // The pipe is drained before the wait: a program that filled it would block on writing and never
  // end. A read interrupted by a signal is tried again.
  while ((n = read(out[0], buffer.data(), buffer.size())) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) run.out.append(buffer.data(), static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  // wait4 reaps the child and also gives its resource use, from which maxRssKb is taken.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.maxRssKb = usage.ru_maxrss;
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

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

GameProcess::GameProcess(const std::string& args, const std::filesystem::path& folder) : folder_(folder) {
  std::filesystem::create_directories(folder_ / "data-home");
  // The shell gives way to the game (exec), so that a signal sent to the process reaches the game.
  const std::string command = "XDG_DATA_HOME='" + (folder_ / "data-home").string() + "' exec " +
                              std::string(FISHTABLE_BINARY) + " " + args + " >'" + (folder_ / "out.txt").string() +
                              "' 2>'" + (folder_ / "err.txt").string() + "'";
  // Read before the fork, so that the child can compare it with getppid() and notice a parent that
  // died before prctl took effect.
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // Only calls that are safe in the child of a threaded process, up to the exec. The game ends
    // with the test's process, even one that is killed.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(126);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
}

GameProcess::~GameProcess() {
  // Once reaped, the pid may belong to another process, so only a child not yet reaped is killed.
  // The waitpid leaves no zombie behind.
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void GameProcess::Signal(int signal) {
  if (pid_ > 0 && !ended_) kill(pid_, signal);
}

// May be called again after a timeout, or after the end, when it returns the stored status. The
// child is polled before the deadline is checked, so 0 seconds still looks once.
GameRun GameProcess::Wait(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (pid_ > 0 && !ended_) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      ended_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  GameRun run;
  run.status = ended_ ? status_ : -2;
  run.out = ReadAll(folder_ / "out.txt");
  run.err = ReadAll(folder_ / "err.txt");
  // A running game may have written only part of a line, so summaries wait for its end.
  if (ended_) {
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      const std::string fault = SummaryFault(line);
      if (!fault.empty()) ADD_FAILURE() << "the summary does not add up: " << fault << "\n" << line;
    }
  }
  return run;
}

}  // namespace testsupport
