#pragma once

#include <functional>
#include <string>

#include "engine/color.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// The builder kit of every interface panel of the scenes. Positions and sizes are reference units
// (the 960 x 560 canvas), an element centred at (x, y) from the middle of its parent. An image's
// sprite is registered with the scene's resources, so that handlers that ask whether a sprite
// exists find the scene's own; "Gui/<name>" is the sprite of a named picture. Buttons and toggles
// bind their handler under the handler's own name, so that scripts, tests and logs can name it.
class UiKit {
 public:
  // A label's height, in font sizes: room for the Vietnamese marks above and below a line.
  static constexpr float kLabelHeight = 1.6f;

  explicit UiKit(engine::Scene& scene) : scene_(scene) {}

  engine::GameObject& Element(const char* name, engine::GameObject* parent, float x, float y, float w, float h);
  // An element over the whole of its parent, filled with `color`.
  engine::GameObject& Cover(const char* name, engine::GameObject* parent, engine::Color color);
  // An image of `sprite` (none when empty).
  engine::GameObject& Image(const char* name, engine::GameObject* parent, float x, float y, float w, float h,
                            std::string sprite = "");
  // An image of "Gui/<name>".
  engine::GameObject& Picture(const char* name, engine::GameObject* parent, float x, float y, float w, float h);
  // A picture of w x h in the middle of its parent, hidden until a handler opens it.
  engine::GameObject& Panel(const char* name, engine::GameObject* parent, float w, float h);
  // A line of text, kLabelHeight x fontSize high.
  engine::GameObject& Label(const char* name, engine::GameObject* parent, float x, float y, float w, int fontSize,
                            std::string text = "", engine::Color color = engine::Color::White());
  // A one-line entry on a light ground; characterLimit counts characters (0: the
  // largest a field holds, engine::InputField::kMaxCharacters).
  engine::GameObject& Field(const char* name, engine::GameObject* parent, float x, float y, float w, float h,
                            std::string placeholder, bool password = false, int characterLimit = 0);
  // A picture of "Gui/<name>" that runs `handler` on a click, bound as `handlerName`; with a
  // non-empty `text`, a label "Label" of font size 20 across it.
  engine::GameObject& Button(const char* name, engine::GameObject* parent, float x, float y, float w, float h,
                             const char* handlerName, std::function<void()> handler, std::string text = "");
  // A picture of "Gui/toggle" whose change of value runs `handler` with the toggle's own object
  // (the handler reads the new value from it), bound as `handlerName`.
  engine::GameObject& Toggle(const char* name, engine::GameObject* parent, float x, float y, float w, float h,
                             const char* handlerName, std::function<void(engine::GameObject& toggle)> handler);

  // A handler that calls `fn` on `target` while the target lives (a destroyed one is left alone).
  template <class T>
  static std::function<void()> Call(engine::Ref<T> target, void (T::*fn)()) {
    return [target, fn] {
      if (target) (target.get()->*fn)();
    };
  }

  // The same for a handler that takes the toggle's object.
  template <class T>
  static std::function<void(engine::GameObject&)> Call(engine::Ref<T> target, void (T::*fn)(engine::GameObject&)) {
    return [target, fn](engine::GameObject& toggle) {
      if (target) (target.get()->*fn)(toggle);
    };
  }

  engine::Scene& scene() { return scene_; }

 private:
  engine::Scene& scene_;
};

}  // namespace content
