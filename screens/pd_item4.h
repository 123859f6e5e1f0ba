#pragma once

#include <string>

#include "engine/ref.h"
#include "screens/pd_item.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace Pendra {

// A list row with an input field and a status text.
class PDItem4 : public PDItem {
 public:
  engine::Ref<engine::Text> statusText;
  engine::Ref<engine::InputField> inputField;

  void SetData(bool isOn, const std::string& nameString) { SetValues(isOn, nameString); }
  // The field's edit is done: statusText shows "Available" or "Not Avaiable", by a draw of 1 or 2.
  void onEditComplete();
};

}  // namespace Pendra
