/*
 * Builds interface objects in one scene: each builder creates an object under the given parent,
 * adds its RectTransform first and then the components that draw or take input, and returns the
 * object so that the caller can go on with it. The larger builders are layered on the smaller:
 * Panel and Button start from Picture, Picture and Toggle from Image, and Image, Label and Field
 * from Element. Cover stands apart, since it stretches over its parent instead of taking a
 * position and size.
 */
#include "content/ui_kit.h"

#include "content/button_looks.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/toggle.h"

namespace content {
namespace {

constexpr engine::Color kFieldGround{1.0f, 1.0f, 1.0f, 0.9f};

}  // namespace

engine::GameObject& UiKit::Element(const char* name, engine::GameObject* parent, float x, float y, float w, float h) {
  engine::GameObject& object = scene_.CreateObject(name, parent);
  object.AddComponent<engine::RectTransform>(w, h).anchoredPosition = {x, y};
  return object;
}

engine::GameObject& UiKit::Cover(const char* name, engine::GameObject* parent, engine::Color color) {
  engine::GameObject& object = scene_.CreateObject(name, parent);
  object.AddComponent<engine::RectTransform>().Stretch();
  object.AddComponent<engine::Image>().color = color;
  return object;
}

engine::GameObject& UiKit::Image(const char* name, engine::GameObject* parent, float x, float y, float w, float h,
                                 std::string sprite) {
  engine::GameObject& object = Element(name, parent, x, y, w, h);
  // Registered before the next line moves the name away; an empty name registers nothing, yet the
  // object still gets its Image.
  if (!sprite.empty()) scene_.engine().resources().RegisterSprite(sprite);
  object.AddComponent<engine::Image>().sprite = std::move(sprite);
  return object;
}

engine::GameObject& UiKit::Picture(const char* name, engine::GameObject* parent, float x, float y, float w, float h) {
  // The one name serves twice: "btnTradeMarket" makes an object of that name showing
  // "Gui/btnTradeMarket".
  return Image(name, parent, x, y, w, h, std::string("Gui/") + name);
}

engine::GameObject& UiKit::Panel(const char* name, engine::GameObject* parent, float w, float h) {
  engine::GameObject& panel = Picture(name, parent, 0.0f, 0.0f, w, h);
  panel.SetActive(false);
  return panel;
}

engine::GameObject& UiKit::Label(const char* name, engine::GameObject* parent, float x, float y, float w, int fontSize,
                                 std::string text, engine::Color color) {
  engine::GameObject& object = Element(name, parent, x, y, w, static_cast<float>(fontSize) * kLabelHeight);
  auto& label = object.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  return object;
}

engine::GameObject& UiKit::Field(const char* name, engine::GameObject* parent, float x, float y, float w, float h,
                                 std::string placeholder, bool password, int characterLimit) {
  engine::GameObject& object = Element(name, parent, x, y, w, h);
  object.AddComponent<engine::Image>().color = kFieldGround;
  auto& field = object.AddComponent<engine::InputField>();
  field.placeholder = std::move(placeholder);
  if (password) field.contentType = engine::InputField::ContentType::Password;
  field.SetCharacterLimit(characterLimit);
  return object;
}

engine::GameObject& UiKit::Button(const char* name, engine::GameObject* parent, float x, float y, float w, float h,
                                  const char* handlerName, std::function<void()> handler, std::string text) {
  engine::GameObject& object = Picture(name, parent, x, y, w, h);
  object.AddComponent<engine::Button>().AddHandler(handlerName, std::move(handler));
  // The look is applied once the Image and the Button are on the object, and before the label
  // child exists.
  ButtonLooks::Dress(object);
  // The label's height follows its font size and not h: 20 x 1.6 is 32 units, so on a lower button
  // it reaches past the edges.
  if (!text.empty()) Label("Label", &object, 0.0f, 0.0f, w, 20, std::move(text));
  return object;
}

engine::GameObject& UiKit::Toggle(const char* name, engine::GameObject* parent, float x, float y, float w, float h,
                                  const char* handlerName, std::function<void(engine::GameObject&)> handler) {
  engine::GameObject& object = Image(name, parent, x, y, w, h, "Gui/toggle");
  // The handler is stored in the toggle's own component and runs later, so it keeps a Ref it can
  // test rather than a plain reference.
  engine::Ref<engine::GameObject> self = object.ref();
  object.AddComponent<engine::Toggle>().onValueChanged.Add(handlerName, [self, handler = std::move(handler)](bool) {
    // Calling an empty std::function would throw, so a toggle built without a handler does nothing
    // here.
    if (self && handler) handler(*self);
  });
  return object;
}

}  // namespace content
