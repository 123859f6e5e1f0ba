#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace content {

// The drawn marks and faces of the game's buttons (engine::Button::mark and face), by the names
// the builders give them: each builder that makes a button dresses it here, and a button's mark is
// one line of the table in button_looks.cpp. A button that is not in the table carries three bars.
// A test over the shipped scenes and templates finds a button for every line.
class ButtonLooks {
 public:
  struct Look {
    std::string_view name;
    std::string_view mark;
    bool closing = false;
  };
  // Sets the mark and face of the object's button by the table (its name as built).
  static void Dress(engine::GameObject& button);
  // The table's line for a name, nullptr for none.
  static const Look* Find(std::string_view name);
  // Every line, for the test that finds them all.
  static const Look* begin();
  static const Look* end();
};

}  // namespace content
