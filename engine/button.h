#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/named_handlers.h"

namespace engine {

// A push button. Scene builders bind its handlers by name (`AddHandler("onClickSave", fn)`).
// A pointer click over its rectangle (see EventSystem) or Click() runs them, while the button is
// interactable and its object active and the component enabled.
class Button : public Component {
 public:
  bool interactable = true;
  // The drawn mark a button without a text of its own carries in the window ("left", "right",
  // "cross", ...: see SdlUiRenderer), set by the game where it builds the button; empty: three
  // bars. A toggle that moves something sets it to show which way the next click moves it.
  std::string mark;
  // How the window paints its face: a button that closes or hides what it sits on is red.
  enum class Face { Standard, Closing };
  Face face = Face::Standard;

  void AddHandler(std::string name, std::function<void()> fn) { onClick.Add(std::move(name), std::move(fn)); }
  bool HasHandler(std::string_view name) const { return onClick.Has(name); }

  // Whether a click would run the handlers now.
  bool IsClickable() const;
  // Runs the handlers when clickable; returns whether it did.
  bool Click();

  void OnPointerClick(const PointerEvent& event) override;

  NamedHandlers<> onClick;
};

}  // namespace engine
