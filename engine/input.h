#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// The keys the game reads. Escape is the back key (a phone's back button arrives as Escape).
enum class Key { Escape, End, Return, KeypadEnter, Space, Backspace, Tab, Up, Down, Left, Right };

// Input state as the frame sees it. Events are injected at any time, by the window backend or by
// a headless test, through the same calls; they take effect at the next BeginFrame, so every query
// gives the same answer throughout a frame.
class Input {
 public:
  static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Right) + 1;

  // A key went down / up. A press of a key already down, or a release of a key already up, is
  // ignored (key repeat from the system does not make a new press).
  void PressKey(Key key);
  void ReleaseKey(Key key);

  // The key went down in one of the events that this frame took in.
  bool GetKeyDown(Key key) const;
  // The key went up in one of the events that this frame took in.
  bool GetKeyUp(Key key) const;
  // The key was held at some point of this frame: down when the frame began, or went down since
  // the last frame (so GetKeyDown implies GetKey, even for a press released before the frame).
  bool GetKey(Key key) const;

  // Called by the engine at the start of each frame step: the events injected since the previous
  // frame become this frame's downs and ups.
  void BeginFrame();
  // Called by the engine after the frame step: clears this frame's downs and ups. Events injected
  // during the frame stay queued for the next one.
  void EndFrame();

  // The key named as the enumerator is ("Escape", "End", "Return", "KeypadEnter", ...), matched
  // exactly; nothing for any other text.
  static std::optional<Key> KeyFromName(std::string_view name);
  // The enumerator's name of key: the inverse of KeyFromName.
  static std::string_view KeyName(Key key);

 private:
  struct KeyState {
    bool down_now = false;       // the latest injected state
    bool pressed_since = false;  // a press injected since the last BeginFrame
    bool released_since = false;
    bool held = false;  // as seen by this frame
    bool down = false;
    bool up = false;
  };

  static std::size_t Index(Key key);
  const KeyState* State(Key key) const;
  KeyState* State(Key key);

  std::array<KeyState, kKeyCount> keys_{};
};

}  // namespace engine
