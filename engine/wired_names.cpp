/*
 * Keeps one WiredName per path and forwards each numbered lookup to it, with nullptr for an index
 * past the end.
 */
#include "engine/wired_names.h"

namespace engine {

WiredNames::WiredNames(const std::vector<std::string>& holders, const std::vector<std::string>& parents,
                       const std::vector<std::string>& paths) {
  // Built in place, as a WiredName cannot be copied or moved; growing a deque at its end leaves
  // earlier elements at their addresses.
  for (const std::string& path : paths) names_.emplace_back(holders, parents, path);
}

GameObject* WiredNames::In(const Scene& scene, std::size_t index) const {
  const WiredName* name = at(index);
  return name ? name->In(scene) : nullptr;
}

GameObject* WiredNames::Active(Engine& engine, std::size_t index) const {
  const WiredName* name = at(index);
  return name ? name->Active(engine) : nullptr;
}

GameObject* WiredNames::Below(const GameObject& parent, std::size_t index) const {
  const WiredName* name = at(index);
  return name ? name->Below(parent) : nullptr;
}

}  // namespace engine
