#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/vector.h"

namespace engine {

class Button;
class Engine;
class InputField;
class Toggle;

// A script of input, one step a line, times in seconds of game time from the start:
//   at 0.2 type inputName abc          replaces the text of the input field of that name, as typed
//   at 0.5 click onClickSave           clicks a button bound to a handler of that name, or the
//                                      button or toggle on an object of that name
//   at 1.2 key Escape                  presses and releases a key (Escape, End, Return, KeypadEnter, ...)
//   at 2.0 hold 480,300                holds the primary pointer at a screen point (pixels)
//   at 9.0 release                     lets it go
//   at 9.5 wheel 480,300 -2            puts the mouse at a screen point and turns its wheel by a
//                                      number of notches (> 0 away from the player, < 0 towards)
// A "#" starts a comment; blank lines are skipped; times may not go back. "click" takes the first
// active, enabled match in scene order (active scene, then kept objects): handler names first,
// then object names.
class InputScript {
 public:
  struct Step {
    enum class Kind { Type, Click, Key, Hold, Release, Wheel };
    Kind kind = Kind::Click;
    double at = 0.0;
    std::string name;  // type, click: the object or handler name
    std::string text;  // type: the new text
    Key key = Key::Escape;
    Vector2 point;        // hold, wheel
    float notches = 0.0f;  // wheel
    int line = 0;          // 1-based line of the script
  };

  // Reads a script; nothing, with a one-line `error` naming the line, when a line cannot be read.
  // A "hold" or "wheel" point must lie inside `screen` (pixels from the bottom-left corner, edges included).
  static std::optional<InputScript> Parse(std::string_view text, std::string* error,
                                          Vector2 screen = kLargestScreen);
  // Reads the file (at most kMaxFileBytes) and parses it; nothing, with a one-line `error` naming
  // the file, when it cannot be read.
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string* error,
                                         Vector2 screen = kLargestScreen);
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;
  // "X,Y": two whole or decimal numbers of pixels inside `screen`, edges included; the one rule for
  // every screen point a user gives (a script's "hold", the command line's --hold-fire).
  static std::optional<Vector2> ParseScreenPoint(std::string_view text, Vector2 screen);
  static constexpr Vector2 kLargestScreen{1e6f, 1e6f};

  const std::vector<Step>& steps() const { return steps_; }
  // Runs, in order, every step not yet run whose time is at most `now`. Key and pointer steps
  // inject events, which the next frame takes in. Stops at the first step that names nothing
  // found; false then, with a one-line error naming its line.
  bool RunDue(Engine& engine, double now);
  bool finished() const { return next_ >= steps_.size(); }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // What "click NAME" would click now: a button first, else a toggle; both null when nothing.
  struct ClickTarget {
    Button* button = nullptr;
    Toggle* toggle = nullptr;
  };
  static ClickTarget FindClickTarget(const Engine& engine, std::string_view name);
  // The first active, enabled input field on an object of that name, in scene order.
  static InputField* FindInputField(const Engine& engine, std::string_view name);

 private:
  bool Run(Engine& engine, const Step& step);

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::string error_;
  bool holding_ = false;
  Vector2 held_at_;
};

}  // namespace engine
