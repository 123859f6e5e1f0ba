/*
 * Keeps the process-wide table behind the Ports templates, keyed by interface type, and the set of
 * missing ports already logged.
 */
#include "engine/ports.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/log.h"

namespace engine {
namespace {

struct Registry {
  std::unordered_map<std::type_index, std::shared_ptr<void>> ports;
  std::unordered_set<std::type_index> reported;
};

Registry& registry() {
  // Built on first use, so an install from another file's static initializer finds it ready.
  static Registry instance;
  return instance;
}

}  // namespace

void Ports::Reset() {
  registry().ports.clear();
  registry().reported.clear();
}

void* Ports::Find(std::type_index type) {
  auto& ports = registry().ports;
  const auto it = ports.find(type);
  return it == ports.end() ? nullptr : it->second.get();
}

void Ports::Put(std::type_index type, std::shared_ptr<void> port) {
  if (port) {
    registry().ports[type] = std::move(port);
  } else {
    registry().ports.erase(type);
  }
}

void Ports::ReportMissing(std::type_index type, std::string_view name) {
  // insert's second is false for a type already reported; uninstalling a port does not clear that.
  if (!registry().reported.insert(type).second) return;
  Log::Warning("port " + std::string(name) + " is not installed: its calls take their defaults");
}

}  // namespace engine
