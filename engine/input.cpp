#include "engine/input.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, Input::kKeyCount> kKeyNames = {
    "Escape", "End", "Return", "KeypadEnter", "Space", "Backspace", "Tab", "Up", "Down", "Left", "Right"};

}  // namespace

std::size_t Input::Index(Key key) { return static_cast<std::size_t>(key); }

// A value cast into Key from outside the enumerators reads as a key never pressed.
const Input::KeyState* Input::State(Key key) const {
  const std::size_t i = Index(key);
  return i < keys_.size() ? &keys_[i] : nullptr;
}

Input::KeyState* Input::State(Key key) {
  const std::size_t i = Index(key);
  return i < keys_.size() ? &keys_[i] : nullptr;
}

void Input::PressKey(Key key) {
  KeyState* s = State(key);
  if (!s || s->down_now) return;
  s->down_now = true;
  s->pressed_since = true;
}

void Input::ReleaseKey(Key key) {
  KeyState* s = State(key);
  if (!s || !s->down_now) return;
  s->down_now = false;
  s->released_since = true;
}

bool Input::GetKeyDown(Key key) const {
  const KeyState* s = State(key);
  return s && s->down;
}

bool Input::GetKeyUp(Key key) const {
  const KeyState* s = State(key);
  return s && s->up;
}

bool Input::GetKey(Key key) const {
  const KeyState* s = State(key);
  return s && s->held;
}

void Input::BeginFrame() {
  for (KeyState& s : keys_) {
    s.down = s.pressed_since;
    s.up = s.released_since;
    s.held = s.down_now || s.pressed_since;
    s.pressed_since = false;
    s.released_since = false;
  }
}

void Input::EndFrame() {
  for (KeyState& s : keys_) {
    s.down = false;
    s.up = false;
  }
}

std::optional<Key> Input::KeyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

std::string_view Input::KeyName(Key key) {
  const std::size_t i = Index(key);
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

}  // namespace engine
