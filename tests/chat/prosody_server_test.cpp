// The chat tests' Prosody starter: the server lives no longer than the test process that started it.
#include "tests/support/prosody_server.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"

namespace {

// A process that has ended or is only waiting to be reaped.
bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z' || line[close + 2] == 'X';
}

TEST(ProsodyServerLife, AKilledTestProcessTakesItsServerWithIt) {
  const testsupport::TempDir dir("prosody-life");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    // The "test process": starts a server, tells its pid and port, then waits to be killed.
    close(fds[0]);
    testsupport::ProsodyServer server(dir / "prosody");
    const int report[2] = {server.started() ? static_cast<int>(server.pid()) : -1, server.port()};
    if (write(fds[1], report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(1);
    for (;;) pause();
  }
  close(fds[1]);
  int report[2] = {-1, 0};
  const ssize_t got = read(fds[0], report, sizeof report);
  close(fds[0]);
  kill(test, SIGKILL);
  waitpid(test, nullptr, 0);
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof report));
  ASSERT_GT(report[0], 0) << "the server did not start";
  const pid_t server = report[0];
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < end && !(Gone(server) && !testsupport::ProsodyServer::Accepts(report[1])))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(Gone(server)) << "Prosody " << server << " outlived the process that started it";
  EXPECT_FALSE(testsupport::ProsodyServer::Accepts(report[1]));
  if (!Gone(server)) kill(server, SIGKILL);
}

TEST(ProsodyServerLife, StoppingWaitsForTheServer) {
  const testsupport::TempDir dir("prosody-stop");
  pid_t pid = -1;
  int port = 0;
  {
    testsupport::ProsodyServer server(dir / "prosody");
    ASSERT_TRUE(server.started()) << server.error();
    pid = server.pid();
    port = server.port();
    ASSERT_TRUE(testsupport::ProsodyServer::Accepts(port));
  }
  // Reaped by the destructor: the process is no child of this one any more, and the port is free.
  errno = 0;
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  EXPECT_FALSE(testsupport::ProsodyServer::Accepts(port));
}

}  // namespace
