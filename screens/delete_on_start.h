#pragma once

#include "engine/component.h"

// Its object destroys itself when the scene starts (scene-editing aids that must not ship).
class DeleteOnStart : public engine::Component {
 public:
  void Start() override;
};
