/*
 * Translates SDL keyboard, mouse, wheel and touch events into calls on the engine's Input. Handle
 * picks the call by event type, converting positions with the sizes last given to SetViewport. It
 * also records which keys, mouse button and fingers are down, and ReleaseAll uses that record to
 * end them when their own up events will not come. SetViewport therefore has to follow a change of
 * window size before further positions are converted.
 */
#include "engine/sdl/sdl_input.h"

#include <algorithm>

namespace engine::sdl {

// The floor of 1 keeps WindowToScreen from dividing by zero.
void SdlInput::SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  window_width_ = std::max(1, windowWidth);
  window_height_ = std::max(1, windowHeight);
  drawable_width_ = std::max(1, drawableWidth);
  drawable_height_ = std::max(1, drawableHeight);
}

// The half point aims at the middle of the point, and subtracting from the height turns y upward.
// With a 960x560 window on a 1920x1120 drawable, point (0, 0) becomes (1, 1119).
Vector2 SdlInput::WindowToScreen(float x, float y) const {
  const float sx = static_cast<float>(drawable_width_) / static_cast<float>(window_width_);
  const float sy = static_cast<float>(drawable_height_) / static_cast<float>(window_height_);
  return {(x + 0.5f) * sx, static_cast<float>(drawable_height_) - (y + 0.5f) * sy};
}

// Clamping keeps a touch reported slightly outside 0 to 1 on the screen's edge; y = 0 gives the
// full height and y = 1 gives 0.
Vector2 SdlInput::TouchToScreen(float x, float y) const {
  const float w = static_cast<float>(drawable_width_);
  const float h = static_cast<float>(drawable_height_);
  return {std::clamp(x, 0.0f, 1.0f) * w, h - std::clamp(y, 0.0f, 1.0f) * h};
}

std::optional<Key> SdlInput::KeyFor(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_END: return Key::End;
    case SDLK_RETURN:
    case SDLK_RETURN2: return Key::Return;
    case SDLK_KP_ENTER: return Key::KeypadEnter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    default: return std::nullopt;
  }
}

bool SdlInput::Handle(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The system's key repeat is no new press.
      if (event.key.repeat) return true;
      const std::optional<Key> key = KeyFor(event.key.keysym.sym);
      // A key without a mapping still counts as handled, since true tells that the event was
      // input.
      if (!key) return true;
      if (event.type == SDL_KEYDOWN) {
        input.PressKey(*key);
        keys_down_.insert(*key);
      } else {
        input.ReleaseKey(*key);
        keys_down_.erase(*key);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      mouse_at_ = WindowToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      input.PointerMove(Input::kMouse, mouse_at_);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;
      mouse_at_ = WindowToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      // Other buttons still update the pointer's position, but press and release nothing.
      if (event.button.button != SDL_BUTTON_LEFT) {
        input.PointerMove(Input::kMouse, mouse_at_);
        return true;
      }
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        input.PointerDown(Input::kMouse, mouse_at_);
        mouse_down_ = true;
      } else {
        input.PointerUp(Input::kMouse, mouse_at_);
        mouse_down_ = false;
      }
      return true;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // SDL negates the amounts when the direction is flipped, so a second negation gives both
      // settings the same sign.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.Scroll({flip * static_cast<float>(event.wheel.x), flip * static_cast<float>(event.wheel.y)});
      return true;
    }
    case SDL_FINGERDOWN: {
      const auto finger = std::make_pair(event.tfinger.touchId, event.tfinger.fingerId);
      // A second down for a finger already held keeps its id and sends no new press.
      if (fingers_.count(finger)) return true;
      // Ids stay small and are reused, as a phone numbers its touches.
      int id = 0;
      while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
      // With ids 0 and 2 held, the search stops at 1.
      fingers_[finger] = id;
      input.PointerDown(id, TouchToScreen(event.tfinger.x, event.tfinger.y));
      return true;
    }
    case SDL_FINGERMOTION: {
      auto it = fingers_.find({event.tfinger.touchId, event.tfinger.fingerId});
      // A finger not in the map, such as one still touching after ReleaseAll, is ignored until it
      // goes down again.
      if (it != fingers_.end()) input.PointerMove(it->second, TouchToScreen(event.tfinger.x, event.tfinger.y));
      return true;
    }
    case SDL_FINGERUP: {
      auto it = fingers_.find({event.tfinger.touchId, event.tfinger.fingerId});
      if (it == fingers_.end()) return true;
      input.PointerUp(it->second, TouchToScreen(event.tfinger.x, event.tfinger.y));
      // Erased after the up is sent, because the entry supplies the id; from here the next finger
      // can take it.
      fingers_.erase(it);
      return true;
    }
    default: return false;
  }
}

// Each record is emptied once released, so a second call sends nothing more.
void SdlInput::ReleaseAll(Input& input) {
  for (Key key : keys_down_) input.ReleaseKey(key);
  keys_down_.clear();
  if (mouse_down_) input.PointerUp(Input::kMouse, mouse_at_);
  mouse_down_ = false;
  // The map holds ids without positions, so each finger is lifted where Input last has it.
  for (const auto& [finger, id] : fingers_) input.PointerUp(id, input.PointerPosition(id));
  fingers_.clear();
}

}  // namespace engine::sdl
