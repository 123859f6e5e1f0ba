#include "screens/loading_manager.h"

#include <string>

#include "engine/engine.h"

namespace Pendra {

// The engine logs a name it has no scene for and leaves the scene as it is.
void LoadingManager::LoadLevel(std::int32_t id) { engine().LoadScene("Listview" + std::to_string(id)); }

}  // namespace Pendra
