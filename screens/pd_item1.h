#pragma once

#include <string>

#include "engine/ref.h"
#include "screens/pd_item.h"

namespace engine {
class Image;
}  // namespace engine

namespace Pendra {

// A list row with a picture beside its name and toggle.
class PDItem1 : public PDItem {
 public:
  engine::Ref<engine::Image> picImage;

  void SetData(bool isOn, const std::string& nameString) { SetValues(isOn, nameString); }
};

}  // namespace Pendra
