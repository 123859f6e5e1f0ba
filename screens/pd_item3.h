#pragma once

#include <string>

#include "engine/ref.h"
#include "screens/pd_item.h"

namespace engine {
class Scrollbar;
class Text;
}  // namespace engine

namespace Pendra {

// A list row with a quantity chosen on a scroll bar.
class PDItem3 : public PDItem {
 public:
  engine::Ref<engine::Text> quantityText;
  engine::Ref<engine::Scrollbar> scrollbar;

  void SetData(bool isOn, const std::string& nameString) { SetValues(isOn, nameString); }
  // The scroll bar moved: quantityText shows its value as a decimal number.
  void OnValueChanged();
};

}  // namespace Pendra
