#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Engine;
class GameObject;
class Scene;

// A name by which game code finds an object of a shipped scene or template while it runs. Each is
// declared once, at namespace scope beside the code that looks it up, and joins the list of them all
// (All), which a test walks over the built scenes and templates: an object renamed in the content
// alone fails that test. A lookup that finds nothing writes one warning naming what is missing (once
// per name and engine), so a missing object is never silent:
//
//   const engine::WiredName kHelpPage{{"level"}, "PanelHelpPage"};
//   helpPage = kHelpPage.RefIn(scene());
//
// `holders` are the scenes (by name) or the templates (by path) that hold the object. In a scene,
// `path` is an object's name, or a path whose first name is found anywhere in the scene and the rest
// among children; with `parents` (found as such paths are), the path starts at each of those objects
// instead (the four seat blocks). In a template, `path` starts at the template's root object, or at
// each of the `parents`, paths below that root.
//
// The lookups keep the engine's own rules (In and RefIn find inactive objects too, Active only
// active ones, Below walks children). In, RefIn and Active report a name only in a scene that holds
// it, so code shared by both scenes asks for the other scene's objects without a warning, and Active
// reports only an object that is not there at all, not one that is there but inactive; Below
// reports whenever the parent it is given lacks the path.
class WiredName {
 public:
  WiredName(std::vector<std::string> holders, std::string path);
  WiredName(std::vector<std::string> holders, std::vector<std::string> parents, std::string path);
  // Leaves the list of all names (a name declared for a while, as a test does).
  ~WiredName();
  // Not copied or moved: the list of all names points at each.
  WiredName(const WiredName&) = delete;
  WiredName& operator=(const WiredName&) = delete;

  const std::vector<std::string>& holders() const { return holders_; }
  const std::vector<std::string>& parents() const { return parents_; }
  const std::string& path() const { return path_; }
  bool HeldBy(std::string_view holder) const;

  // The object in the scene, active or not (Scene::FindIncludingInactive, a path continued through
  // children).
  GameObject* In(const Scene& scene) const;
  Ref<GameObject> RefIn(const Scene& scene) const;
  // The first active object of the name in the active scene, then the kept objects (Engine::Find).
  GameObject* Active(Engine& engine) const;
  // The first active object of the name in that scene alone (Scene::Find).
  GameObject* Active(const Scene& scene) const;
  // The object at the path below `parent` (GameObject::Find), which the holders hold.
  GameObject* Below(const GameObject& parent) const;

  // An object of the scene by path, as In finds it: the path's first name anywhere in the scene,
  // active or not, the rest among children.
  static GameObject* Locate(const Scene& scene, std::string_view path);

  // Every name declared in the program, in no particular order.
  static const std::vector<const WiredName*>& All();

  // How a missing object is named in the log and in a test's failure.
  std::string Describe(std::string_view holder, std::string_view parent = {}) const;

 private:
  void ReportMissing(Engine& engine, std::string_view holder, std::string_view parent) const;

  std::vector<std::string> holders_;
  std::vector<std::string> parents_;
  std::string path_;
};

}  // namespace engine
