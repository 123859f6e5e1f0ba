#pragma once

#include <cstdint>

#include "engine/component.h"

namespace Pendra {

// Loads a list-view scene by number.
class LoadingManager : public engine::Component {
 public:
  // Loads the scene "Listview" followed by id in decimal; a scene of that name that does not exist
  // is logged and nothing changes.
  void LoadLevel(std::int32_t id);
};

}  // namespace Pendra
