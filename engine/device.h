#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/url_opener.h"

namespace engine {

// Device services. Headless they only record what was asked, so tests can read it; the window
// backend acts on them where the desktop can.
class Device {
 public:
  // Keeps the screen awake (the sleep time-out set to never) or lets it sleep again.
  void SetKeepScreenOn(bool on) { keep_screen_on_ = on; }
  bool keepScreenOn() const { return keep_screen_on_; }

  // Keeps the program running (its frames and its network) while it is in the background.
  void SetRunInBackground(bool on) { run_in_background_ = on; }
  bool runInBackground() const { return run_in_background_; }

  // The device's millisecond tick count: a signed 32-bit count that wraps, negative past 2^31 ms.
  static std::int32_t TickCount() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms)));
  }

  // Asks the desktop to open an address; recorded in openedUrls(). With an opener installed (the
  // window's) an address it may take goes on to the desktop; another is refused in the log.
  void OpenURL(std::string url) {
    if (opener_) {
      if (!UrlOpener::IsOpenable(url)) {
        Log::Warning("the address \"" + UrlOpener::Shown(url) + "\" is not a web page or a number to dial; it is not opened");
      } else if (!opener_->Open(url)) {
        Log::Warning("the desktop could not open \"" + UrlOpener::Shown(url) + "\"");
      }
    }
    opened_urls_.push_back(std::move(url));
  }
  // The window installs its opener while it lives; nullptr removes it.
  void SetUrlOpener(UrlOpener* opener) { opener_ = opener; }
  const std::vector<std::string>& openedUrls() const { return opened_urls_; }

  // The device's date and time in seconds since 1970: the wall clock read when the engine was
  // made, plus the frame clock since then (real seconds in the window, the frames headless, so a
  // headless run follows its frames), plus the offset of a device time the user has changed.
  double Now() const { return start_ + elapsed_ + offset_; }
  // The user changes the device's time by `seconds` (negative: back).
  void ChangeClock(double seconds) { offset_ += seconds; }
  // The engine passes its frame clock at the start of every frame.
  void SetElapsed(double frameClock) { elapsed_ = frameClock; }

 private:
  bool keep_screen_on_ = false;
  bool run_in_background_ = false;
  std::vector<std::string> opened_urls_;
  UrlOpener* opener_ = nullptr;
  double start_ = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  double elapsed_ = 0.0;
  double offset_ = 0.0;
};

}  // namespace engine
