#pragma once

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace Pendra {

// A list row: a name and a check toggle.
class PDItem : public engine::Component {
 public:
  engine::Ref<engine::Text> nameTxt;
  engine::Ref<engine::Toggle> tglBtn;

  void SetValues(bool isChecked, const std::string& nameString);
  // The toggle changed: the ListManager on the row or above it, if any, looks at its rows again
  // (ChangeToggleState(Partial)).
  void ToggleClicked(bool state);

  // The text without its leading and trailing double quotes (a JSON string's text as written).
  static std::string TrimQuotes(std::string_view text);
};

}  // namespace Pendra
