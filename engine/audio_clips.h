#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

// The audio clips the game knows, by name, with their lengths in seconds. The engine holds one
// (Engine::audioClips()); content registers the clips, and a source plays a clip for its length.
class AudioClips {
 public:
  // Registers or replaces a clip. A length that is negative or not finite is reported and taken
  // as 0.
  void Set(std::string name, float seconds);
  bool Has(std::string_view name) const;
  // The clip's length; 0 for a clip never registered.
  float Length(std::string_view name) const;

 private:
  std::map<std::string, float, std::less<>> lengths_;
};

}  // namespace engine
