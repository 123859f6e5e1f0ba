#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <set>
#include <utility>

#include "engine/input.h"
#include "engine/vector.h"

namespace engine::sdl {

// Turns SDL's input events into the engine's Input calls, which queue them for the next frame.
//
// Window coordinates (points, origin at the top-left, y down) become screen pixels of the drawable
// (origin at the bottom-left, y up, the centre of the pixel), which the camera converts; on a
// high-density display the drawable has more pixels than the window has points. The mouse is
// pointer -1 and only its left button counts. A touch finger takes the lowest id from 0 that no
// other finger holds, for as long as it is down. Mouse events that SDL makes up from touches are
// dropped: the engine lets touch 0 act for the mouse itself.
class SdlInput {
 public:
  // The window's size in points and its drawable's in pixels; a size below 1 counts as 1.
  void SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

  // Hands one event to `input`. Returns whether it was an input event (handled or ignored).
  bool Handle(const SDL_Event& event, Input& input);

  // Releases the keys, the mouse button and the fingers that went down through this translator
  // and are still down: once the window has lost the focus their ups never arrive.
  void ReleaseAll(Input& input);

  // The engine's key for an SDL key code; nothing for a key the game does not read. A phone's back
  // button (AC Back) is Escape; both Return keys of the main block are Return.
  static std::optional<Key> KeyFor(SDL_Keycode code);

  // A window point (points from the top-left) as a screen pixel.
  Vector2 WindowToScreen(float x, float y) const;
  // A touch position (0 to 1 across the window, from the top-left) as a screen pixel.
  Vector2 TouchToScreen(float x, float y) const;

  // Pointer ids of the fingers now down, by SDL's (touch device, finger) pair.
  const std::map<std::pair<SDL_TouchID, SDL_FingerID>, int>& fingers() const { return fingers_; }

 private:
  int window_width_ = 960;
  int window_height_ = 560;
  int drawable_width_ = 960;
  int drawable_height_ = 560;
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
  std::set<Key> keys_down_;
  bool mouse_down_ = false;
  Vector2 mouse_at_;
};

}  // namespace engine::sdl
