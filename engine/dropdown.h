#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/named_handlers.h"

namespace engine {

// A choice among option texts. value() is the chosen index, kept inside the options (0 with none);
// choosing a different index runs onValueChanged with it.
class Dropdown : public Component {
 public:
  bool interactable = true;

  const std::vector<std::string>& options() const { return options_; }
  // Replaces the options; the value is clamped into them without running the handlers.
  void SetOptions(std::vector<std::string> options);
  int value() const { return value_; }
  // Clamps into the options; runs the handlers when the value changes.
  void SetValue(int index);
  // The text of the chosen option, "" with none.
  std::string captionText() const;

  NamedHandlers<int> onValueChanged;

 private:
  std::vector<std::string> options_;
  int value_ = 0;
};

}  // namespace engine
