#pragma once

#include "engine/component.h"
#include "engine/named_handlers.h"

namespace engine {

// A scroll bar: value (the handle's place) and size (the handle's share of the track), both kept
// in 0..1 (NaN reads as 0). A changed value runs onValueChanged with it.
class Scrollbar : public Component {
 public:
  float value() const { return value_; }
  void SetValue(float value);
  float size() const { return size_; }
  void SetSize(float size);

  NamedHandlers<float> onValueChanged;

 private:
  float value_ = 0.0f;
  float size_ = 1.0f;
};

}  // namespace engine
