/*
 * Finds objects by name or path and logs a warning when a scene or parent that should hold one
 * lacks it. The constructors enter each instance in a process-wide list and the destructor takes
 * it out. Each lookup asks the scene, the engine or a parent first; on a miss it decides whether
 * the miss counts, and ReportMissing then words it through Describe.
 */
#include "engine/wired_name.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace engine {
namespace {

// The list is built on first use, so names at namespace scope in different source files can join
// it during static initialization, in whatever order those files are initialized.
std::vector<const WiredName*>& Registry() {
  static std::vector<const WiredName*> names;
  return names;
}

}  // namespace

GameObject* WiredName::Locate(const Scene& scene, std::string_view path) {
  // "a/b/c" looks for "a" in the scene, then "b/c" below it. Without a slash, substr up to npos
  // takes the whole path.
  const std::size_t slash = path.find('/');
  GameObject* first = scene.FindIncludingInactive(path.substr(0, slash));
  if (!first || slash == std::string_view::npos) return first;
  return first->Find(path.substr(slash + 1));
}

WiredName::WiredName(std::vector<std::string> holders, std::string path)
    : WiredName(std::move(holders), {}, std::move(path)) {}

WiredName::WiredName(std::vector<std::string> holders, std::vector<std::string> parents, std::string path)
    : holders_(std::move(holders)), parents_(std::move(parents)), path_(std::move(path)) {
  Registry().push_back(this);
}

WiredName::~WiredName() { std::erase(Registry(), this); }

const std::vector<const WiredName*>& WiredName::All() { return Registry(); }

bool WiredName::HeldBy(std::string_view holder) const {
  return std::find(holders_.begin(), holders_.end(), holder) != holders_.end();
}

std::string WiredName::Describe(std::string_view holder, std::string_view parent) const {
  std::string text = "\"" + path_ + "\"";
  if (!parent.empty()) text += " under \"" + std::string(parent) + "\"";
  return text + " in \"" + std::string(holder) + "\"";
}

void WiredName::ReportMissing(Engine& engine, std::string_view holder, std::string_view parent) const {
  const std::string what = Describe(holder, parent);
  // The key holds path, parent and holder, so one path missing in two scenes is reported for each.
  if (!engine.FirstReport("wired " + what)) return;
  Log::Warning("object " + what + " is not there: what looks it up goes without it");
}

GameObject* WiredName::In(const Scene& scene) const {
  GameObject* found = Locate(scene, path_);
  if (!found && HeldBy(scene.name())) ReportMissing(scene.engine(), scene.name(), {});
  return found;
}

Ref<GameObject> WiredName::RefIn(const Scene& scene) const {
  GameObject* found = In(scene);
  return found ? found->ref() : Ref<GameObject>();
}

GameObject* WiredName::Active(Engine& engine) const {
  if (GameObject* found = engine.Find(path_)) return found;
  Scene& scene = engine.activeScene();
  // engine.Find skips inactive objects, so a miss there proves nothing until Locate has failed
  // too.
  if (HeldBy(scene.name()) && !Locate(scene, path_) && !Locate(engine.persistentScene(), path_)) {
    ReportMissing(engine, scene.name(), {});
  }
  return nullptr;
}

GameObject* WiredName::Active(const Scene& scene) const {
  if (GameObject* found = scene.Find(path_)) return found;
  if (HeldBy(scene.name()) && !Locate(scene, path_)) ReportMissing(scene.engine(), scene.name(), {});
  return nullptr;
}

GameObject* WiredName::Below(const GameObject& parent) const {
  GameObject* found = parent.Find(path_);
  if (!found) ReportMissing(parent.scene().engine(), parent.scene().name(), parent.name());
  return found;
}

}  // namespace engine
