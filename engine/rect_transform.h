#pragma once

#include "engine/component.h"

namespace engine {

// The rectangle of an interface element, centred on its object: the width and height that texts fit
// into and images fill, in layout units (the units in which TextMesh::PreferredWidth measures, so a
// text fits while its preferred width is at most the width). Plain data headless.
class RectTransform : public Component {
 public:
  RectTransform() = default;
  RectTransform(float w, float h) : width(w), height(h) {}

  float width = 0.0f;
  float height = 0.0f;
};

}  // namespace engine
