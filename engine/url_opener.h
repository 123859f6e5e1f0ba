#pragma once

#include <string>
#include <string_view>

#include "engine/log.h"

namespace engine {

// What hands an address on to the desktop (its browser, its dialer). The window backend installs
// one on the device; headless there is none and the device only records the address.
class UrlOpener {
 public:
  // The longest address handed on.
  static constexpr std::size_t kMaxLength = 2048;

  virtual ~UrlOpener() = default;

  // Hands `url` on; false when the desktop could not take it. Called only with an address that
  // IsOpenable accepts.
  virtual bool Open(const std::string& url) = 0;

  // An address the game may hand on: a web page (http://, https://) or a number to dial (tel:),
  // at most kMaxLength characters, with no space or control character in it. Anything else (a
  // local file, another program's scheme) never reaches the desktop.
  static bool IsOpenable(std::string_view url) {
    if (url.empty() || url.size() > kMaxLength) return false;
    for (const char c : url) {
      const auto u = static_cast<unsigned char>(c);
      if (u <= 0x20 || u == 0x7f) return false;
    }
    const auto starts = [url](std::string_view scheme) {
      if (url.size() <= scheme.size()) return false;
      for (std::size_t i = 0; i < scheme.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != scheme[i]) return false;
      }
      return true;
    };
    return starts("http://") || starts("https://") || starts("tel:");
  }

  // The address as the log shows it (Log::Excerpt): its first 80 bytes, control characters as '?'.
  static std::string Shown(std::string_view url) { return Log::Excerpt(url, 80); }
};

}  // namespace engine
