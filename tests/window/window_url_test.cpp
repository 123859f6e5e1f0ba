// The window hands the addresses the game opens to the desktop: a stand-in xdg-open on the PATH
// writes what it was given, as the desktop's own would open it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sdl/sdl_window.h"
#include "tests/support/temp_dir.h"
#include "tests/window/virtual_display.h"

namespace {

// Prepends a folder to PATH while it lives.
class PathPrefix {
 public:
  explicit PathPrefix(const std::string& folder) {
    if (const char* old = std::getenv("PATH")) previous_ = old;
    setenv("PATH", (folder + ":" + previous_.value_or("/usr/bin:/bin")).c_str(), 1);
  }
  ~PathPrefix() {
    if (previous_) {
      setenv("PATH", previous_->c_str(), 1);
    } else {
      unsetenv("PATH");
    }
  }

 private:
  std::optional<std::string> previous_;
};

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file's text once it holds `lines` lines, or what it holds after a few seconds.
std::string WaitForLines(const std::filesystem::path& path, int lines) {
  std::string text;
  for (int i = 0; i < 100; ++i) {
    text = ReadAll(path);
    if (std::count(text.begin(), text.end(), '\n') >= lines) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return text;
}

TEST(WindowUrl, WebPagesAndNumbersToDialGoToTheDesktopAndNothingElseDoes) {
  if (windowtest::XvfbMissing()) GTEST_SKIP() << "Xvfb is not installed";
  windowtest::VirtualDisplay display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  testsupport::TempDir dir("url");
  const std::filesystem::path opened = dir / "opened.txt";
  const std::filesystem::path opener = dir / "xdg-open";
  {
    std::ofstream script(opener);
    script << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << opened.string() << "'\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  PathPrefix path(dir.str());

  engine::Engine engine;
  engine.device().OpenURL("https://example.org/before");  // no window yet: only recorded
  engine::sdl::WindowOptions options;
  options.vsync = false;
  options.paceTo60 = false;
  options.audio = false;
  std::string error;
  auto window = engine::sdl::SdlWindow::Open(engine, options, &error);
  ASSERT_NE(window, nullptr) << error;
  engine::LogCapture log;
  engine.device().OpenURL("file:///etc/passwd");
  engine.device().OpenURL("https://example.org/store?id=7&x=$(id)");
  engine.device().OpenURL("tel://0912%23");
  EXPECT_EQ(WaitForLines(opened, 2), "https://example.org/store?id=7&x=$(id)\ntel://0912%23\n");
  EXPECT_TRUE(log.contains("\"file:///etc/passwd\" is not a web page or a number to dial")) << log.text();
  window.reset();
  engine.device().OpenURL("https://example.org/after");  // the window has gone: only recorded
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(ReadAll(opened), "https://example.org/store?id=7&x=$(id)\ntel://0912%23\n");
  EXPECT_EQ(engine.device().openedUrls().size(), 5u);
}

}  // namespace
