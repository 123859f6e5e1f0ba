#pragma once

#include <string>
#include <vector>

namespace engine {

// Device services. Headless they only record what was asked, so tests can read it; the window
// backend acts on them where the desktop can.
class Device {
 public:
  // Keeps the screen awake (the sleep time-out set to never) or lets it sleep again.
  void SetKeepScreenOn(bool on) { keep_screen_on_ = on; }
  bool keepScreenOn() const { return keep_screen_on_; }

  // Asks the desktop to open an address; recorded in openedUrls().
  void OpenURL(std::string url) { opened_urls_.push_back(std::move(url)); }
  const std::vector<std::string>& openedUrls() const { return opened_urls_; }

 private:
  bool keep_screen_on_ = false;
  std::vector<std::string> opened_urls_;
};

}  // namespace engine
