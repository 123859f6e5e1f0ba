#pragma once

#include <string>

#include "engine/url_opener.h"

namespace engine::sdl {

// Hands addresses to the desktop through SDL (xdg-open on Linux, started without a shell, the
// address as its one argument).
class SdlUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace engine::sdl
