#pragma once

// An Xvfb server for the tests that open a real window.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace windowtest {

// Whether the virtual X server can be started here.
inline bool XvfbMissing() { return std::system("command -v Xvfb >/dev/null 2>&1") != 0; }

// An Xvfb server on a free display, made the process's DISPLAY while it lives.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
      }
      const std::string fd = std::to_string(fds[1]);
      // -noreset: an X server resets when its last client goes and refuses connections meanwhile,
      // so a test that closes its window and opens another would race the reset.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return;
    if (const char* old = std::getenv("DISPLAY")) previous_ = old;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    ready_ = true;
  }
  ~VirtualDisplay() {
    if (previous_) {
      setenv("DISPLAY", previous_->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
    if (pid_ > 0) {
      // An X server does not always end on SIGTERM (one was seen still waiting for clients
      // minutes later): after 3 s it is killed.
      kill(pid_, SIGTERM);
      for (int i = 0; i < 300 && waitpid(pid_, nullptr, WNOHANG) != pid_; ++i) {
        if (i == 299) {
          kill(pid_, SIGKILL);
          waitpid(pid_, nullptr, 0);
        }
        usleep(10000);
      }
    }
  }
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
  std::optional<std::string> previous_;
};

}  // namespace windowtest
