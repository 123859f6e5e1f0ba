/*
 * Turns injected key, pointer, wheel and text events into state that stays fixed for a frame. Each
 * key and pointer holds two sets of fields: the injecting calls write the live one, and the
 * queries read the one that BeginFrame copies from it. So BeginFrame must run before a frame's
 * queries and EndFrame after them. The selected element and the touch-as-mouse setting are not
 * queued: a change to them shows at once. Pointer entries are kept once made, so a lifted touch
 * still reports its last position.
 */
#include "engine/input.h"

#include <cmath>

#include "engine/game_object.h"

namespace engine {

namespace {

// The order must match Key, because an index here is cast to and from the enumerator. A key
// counted in kKeyCount but not named here would leave an empty entry, which KeyFromName would
// match for an empty text.
constexpr std::array<std::string_view, Input::kKeyCount> kKeyNames = {
    "Escape", "End", "Return", "KeypadEnter", "Space", "Backspace", "Tab", "Up", "Down", "Left", "Right"};

}  // namespace

std::size_t Input::Index(Key key) { return static_cast<std::size_t>(key); }

// A value cast into Key from outside the enumerators reads as a key never pressed.
const Input::KeyState* Input::State(Key key) const {
  // A negative value converts to a huge size_t, so the single upper bound check covers both ends.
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
  // Stays set if the key is released before the next BeginFrame, so a quick tap is not lost.
  // Press, release and press again between two frames merge into one down and one up, with the key
  // still held.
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

void Input::PointerDown(int id, Vector2 screenPx) {
  if (id < kMouse) return;
  PointerState& p = pointers_[id];
  if (id == kMouse) {
    p.position_now = screenPx;
    mouse_position_now_ = screenPx;
  }
  if (p.down_now) return;
  p.down_now = true;
  p.pressed_since = true;
  p.position_now = screenPx;
  if (Simulating(id)) mouse_position_now_ = screenPx;
}

void Input::PointerMove(int id, Vector2 screenPx) {
  if (id < kMouse) return;
  if (id == kMouse) {
    pointers_[id].position_now = screenPx;
    mouse_position_now_ = screenPx;
    return;
  }
  // Looks the touch up without creating it, so a move of a touch that never went down leaves no
  // entry behind.
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.down_now) return;
  it->second.position_now = screenPx;
  if (Simulating(id)) mouse_position_now_ = screenPx;
}

void Input::PointerUp(int id, Vector2 screenPx) {
  if (id < kMouse) return;
  // The mouse moves even when no button is down, so its position is stored before the check below
  // can return.
  if (id == kMouse) {
    pointers_[id].position_now = screenPx;
    mouse_position_now_ = screenPx;
  }
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.down_now) return;
  PointerState& p = it->second;
  p.down_now = false;
  p.released_since = true;
  p.position_now = screenPx;
  if (Simulating(id)) mouse_position_now_ = screenPx;
}

const Input::PointerState* Input::Pointer(int id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : &it->second;
}

bool Input::GetPointer(int id) const {
  const PointerState* p = Pointer(id);
  return p && p->held;
}

bool Input::GetPointerDown(int id) const {
  const PointerState* p = Pointer(id);
  return p && p->down;
}

bool Input::GetPointerUp(int id) const {
  const PointerState* p = Pointer(id);
  return p && p->up;
}

Vector2 Input::PointerPosition(int id) const {
  const PointerState* p = Pointer(id);
  return p ? p->position : Vector2();
}

int Input::touchCount() const {
  int count = 0;
  for (const auto& [id, p] : pointers_) {
    // A touch lifted in this frame may no longer be held, so `up` counts it for one last frame.
    if (id >= 0 && (p.held || p.up)) ++count;
  }
  return count;
}

bool Input::GetMouseButton(int button) const {
  // The mouse and touch 0 are combined with "or". If touch 0 lifts while the mouse button is held,
  // GetMouseButtonUp and GetMouseButton are both true.
  return button == 0 && (GetPointer(kMouse) || (simulate_mouse_ && GetPointer(0)));
}

bool Input::GetMouseButtonDown(int button) const {
  return button == 0 && (GetPointerDown(kMouse) || (simulate_mouse_ && GetPointerDown(0)));
}

bool Input::GetMouseButtonUp(int button) const {
  return button == 0 && (GetPointerUp(kMouse) || (simulate_mouse_ && GetPointerUp(0)));
}

Vector2 Input::mousePosition() const { return mouse_position_; }

bool Input::IsPointerOverUI(int id) const { return over_ui_ && over_ui_(id, PointerPosition(id)); }

void Input::SetSelectedUIElement(GameObject* element) {
  selected_ = element ? element->ref() : Ref<GameObject>();
}

void Input::InjectText(std::string text) { text_since_ += text; }

void Input::Scroll(Vector2 notches) {
  // A turn that is not a number is no turn.
  if (std::isfinite(notches.x) && std::isfinite(notches.y)) scroll_since_ += notches;
}

void Input::BeginFrame() {
  text_ = std::move(text_since_);
  // A moved-from string has an unspecified value, so it is cleared before new text is appended.
  text_since_.clear();
  scroll_ = scroll_since_;
  scroll_since_ = {};
  for (KeyState& s : keys_) {
    s.down = s.pressed_since;
    s.up = s.released_since;
    // A key tapped between two frames has down_now false but pressed_since true: this frame reads
    // down, up and held, the next one none of them.
    s.held = s.down_now || s.pressed_since;
    s.pressed_since = false;
    s.released_since = false;
  }
  for (auto& [id, p] : pointers_) {
    p.down = p.pressed_since;
    p.up = p.released_since;
    p.held = p.down_now || p.pressed_since;
    p.position = p.position_now;
    p.pressed_since = false;
    p.released_since = false;
  }
  mouse_position_ = mouse_position_now_;
}

// `held` and the positions stay as they are until the next BeginFrame; only the one-frame values
// are cleared.
void Input::EndFrame() {
  text_.clear();
  scroll_ = {};
  for (KeyState& s : keys_) {
    s.down = false;
    s.up = false;
  }
  for (auto& [id, p] : pointers_) {
    p.down = false;
    p.up = false;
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
