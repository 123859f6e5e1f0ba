#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ref.h"
#include "engine/vector.h"

namespace engine {

class GameObject;

// A pointer event as the UI layer hands it to Component::OnPointerDown/Up/Click, the drag events
// and OnScroll: which pointer (-1 the mouse, 0 and up the touches) and where, in screen pixels;
// where the press that it belongs to went down; and the wheel's turn (OnScroll only).
struct PointerEvent {
  int pointerId = -1;
  Vector2 position;
  Vector2 pressPosition;
  Vector2 scrollDelta;
};

// The keys the game reads. Escape is the back key (a phone's back button arrives as Escape).
enum class Key { Escape, End, Return, KeypadEnter, Space, Backspace, Tab, Up, Down, Left, Right };

// Input state as the frame sees it. Events are injected at any time, by the window backend or by
// a headless test, through the same calls; they take effect at the next BeginFrame, so every query
// gives the same answer throughout a frame.
//
// Pointers: id -1 is the mouse (its one button, the left), ids 0 and up are touches. Positions
// are screen pixels, origin at the bottom-left, as the camera converts them. Pointers follow the
// frame protocol of the keys: down and up in the frame that takes the event in, held from the
// down's frame to the up's frame. While touches simulate the mouse (the default), touch 0 (the
// first finger on the screen) also acts as mouse button 0.
class Input {
 public:
  static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Right) + 1;
  static constexpr int kMouse = -1;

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

  // A pointer went down, moved or went up at a screen point. A down of a pointer already down or
  // an up of one already up is ignored, except that the mouse still moves there; a touch moves
  // only while down. An id below -1 is ignored.
  void PointerDown(int id, Vector2 screenPx);
  void PointerMove(int id, Vector2 screenPx);
  void PointerUp(int id, Vector2 screenPx);

  // Like GetKey, GetKeyDown and GetKeyUp, for a pointer id.
  bool GetPointer(int id) const;
  bool GetPointerDown(int id) const;
  bool GetPointerUp(int id) const;
  // Where the pointer was at its latest event before this frame began; (0, 0) for one never seen.
  Vector2 PointerPosition(int id) const;
  // Touches of this frame: those held and those that went up in it.
  int touchCount() const;

  // The primary pointer: the mouse, or touch 0 while touches simulate the mouse. Only button 0
  // exists; other buttons read false.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // The position of the latest event of the mouse (or of touch 0 while it simulates the mouse).
  Vector2 mousePosition() const;
  void SetSimulateMouseWithTouches(bool simulate) { simulate_mouse_ = simulate; }
  bool simulateMouseWithTouches() const { return simulate_mouse_; }

  // The mouse wheel turned by `notches` (y > 0 away from the player, x > 0 to the right). Like
  // the keys, the turns injected now are this frame's from the next BeginFrame on.
  void Scroll(Vector2 notches);
  // The wheel's turn in the events that this frame took in ((0, 0) when none).
  Vector2 mouseScrollDelta() const { return scroll_; }

  // Whether the pointer is over a UI element, as the UI layer answers for (id, position);
  // false until the UI layer installs its query (an empty query removes it).
  using PointerOverUIQuery = std::function<bool(int id, Vector2 screenPx)>;
  void SetPointerOverUIQuery(PointerOverUIQuery query) { over_ui_ = std::move(query); }
  bool IsPointerOverUI(int id = kMouse) const;

  // The UI element that has the focus (the event system's selection); nullptr when none is set
  // or it has been destroyed.
  void SetSelectedUIElement(GameObject* element);
  GameObject* selectedUIElement() const { return selected_.get(); }

  // Text typed on the keyboard (UTF-8), for the selected input field. Like the keys, text injected
  // now is this frame's text from the next BeginFrame on; Backspace arrives as the key.
  void InjectText(std::string text);
  // The text typed in the events that this frame took in ("" when none).
  const std::string& textThisFrame() const { return text_; }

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

  struct PointerState {
    bool down_now = false;
    bool pressed_since = false;
    bool released_since = false;
    Vector2 position_now;
    bool held = false;  // as seen by this frame
    bool down = false;
    bool up = false;
    Vector2 position;
  };

  static std::size_t Index(Key key);
  const KeyState* State(Key key) const;
  KeyState* State(Key key);
  const PointerState* Pointer(int id) const;
  // Touch 0 acts for the mouse now.
  bool Simulating(int id) const { return id == 0 && simulate_mouse_; }

  std::array<KeyState, kKeyCount> keys_{};
  std::map<int, PointerState> pointers_;
  Vector2 mouse_position_now_;
  Vector2 mouse_position_;
  bool simulate_mouse_ = true;
  PointerOverUIQuery over_ui_;
  Ref<GameObject> selected_;
  std::string text_since_;
  std::string text_;
  Vector2 scroll_since_;
  Vector2 scroll_;
};

}  // namespace engine
