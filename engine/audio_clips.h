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
  // Registers or replaces a clip that is music: the window streams it, one music at a time.
  void SetMusic(std::string name, float seconds);
  bool Has(std::string_view name) const;
  // Whether the clip was registered as music.
  bool IsMusic(std::string_view name) const;
  // The clip's length; 0 for a clip never registered.
  float Length(std::string_view name) const;

 private:
  struct Clip {
    float seconds = 0.0f;
    bool music = false;
  };
  std::map<std::string, Clip, std::less<>> clips_;
};

}  // namespace engine
