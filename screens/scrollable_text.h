#pragma once

#include "engine/component.h"
#include "engine/vector.h"

// The ticker of the server's message to the user, on the text of the event-info panel: the object
// "ScrollObject" moves right in passes of `range`; the panel hides after the second pass, and at
// once while there is no message. Passes are counted for the life of the component.
class ScrollableText : public engine::Component {
 public:
  static constexpr int countInLaw = 2;
  float speed = 0.5f;
  engine::Vector3 beginPos;
  float range = 0.0f;
  float currentRange = 0.0f;
  int count = 0;

  void Start() override;
  void Update() override;

 private:
  engine::GameObject* ScrollObject() const;
  static void HidePanel();
};
