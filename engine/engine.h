#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/audio_clips.h"
#include "engine/camera.h"
#include "engine/contact_system.h"
#include "engine/device.h"
#include "engine/execution_order.h"
#include "engine/game_object.h"
#include "engine/http.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/time.h"

namespace engine {

// The engine: its clocks, input, random generator, main camera, resources, the active scene and
// the scene of objects kept across scene changes. Headless runs and the window step it the same
// way, one Step per frame:
//   1. HTTP transfers are polled, the clocks advance and input begins the frame;
//   2. the start pass: Start of components made since the last frame;
//   3. the update pass: Update of every active, enabled component, by execution order;
//   3b. the contact pass: contacts that began are delivered (see ContactSystem);
//   4. routines and timers; 5. the interface pass (OnGUI); 6. end-of-frame routines;
//   7. marked objects are destroyed; 8. a requested scene change takes effect; input ends the frame.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  Camera& camera() { return camera_; }
  const Camera& camera() const { return camera_; }
  Resources& resources() { return resources_; }
  Device& device() { return device_; }
  // The HTTP client, polled at the very start of every Step; its requests outlive scene changes.
  Http& http() { return http_; }
  Scheduler& scheduler() { return scheduler_; }
  // The colliders' contacts, found in the contact pass of every Step.
  ContactSystem& contacts() { return contacts_; }
  // Audio clip lengths by name, which audio sources play for.
  AudioClips& audioClips() { return audio_clips_; }
  ExecutionOrder& executionOrder() { return execution_order_; }

  // The active scene; an empty scene named "" before any load.
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }

  // Loads a scene by name. Outside a frame it takes effect at once; during a frame at its end.
  // An unknown name is reported and ignored (returns false).
  bool LoadScene(std::string_view name);
  bool sceneLoadPending() const { return !pending_scene_.empty(); }

  void Step(float frameSeconds = Time::kFixedStep);
  void StepFrames(int frames, float frameSeconds = Time::kFixedStep);
  bool inFrame() const { return in_frame_; }

  // The application went to the background (true) or came back (false).
  void SetApplicationPaused(bool paused);
  void RequestQuit();
  bool quitRequested() const { return quit_requested_; }

  // Finds over the active scene, then the kept objects (active objects only).
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    if (T* t = active_->FindObjectOfType<T>(includeInactive)) return t;
    return persistent_->FindObjectOfType<T>(includeInactive);
  }

  // Moves a root object (with its subtree) into the scene of kept objects.
  void DontDestroyOnLoad(GameObject& object);
  // Builds a registered template into the active scene, under parent when one is given. Unknown
  // paths are reported and give nullptr.
  GameObject* Instantiate(std::string_view templatePath, GameObject* parent = nullptr);
  void Destroy(GameObject& object, float delay = 0.0f);

  // A number that changes whenever what a walk of the scenes visits may have changed: an object
  // made, marked for destruction or removed, moved in the hierarchy, among its siblings or between
  // scenes, a component added, a scene loaded. Activating, enabling and fields leave it alone. No
  // two engines of the process share a number, so a cache of a walk's findings that keeps the
  // number it was made at is current while the number is the same.
  std::uint64_t hierarchyVersion() const { return hierarchy_version_; }

  // True the first time this engine is asked about `report`, false after: a warning that would
  // repeat every frame is written once.
  bool FirstReport(const std::string& report) { return reported_.insert(report).second; }

  // Called by GameObject and Component; not for game code.
  void Register(Component& component);
  void HierarchyChanged();
  void Activate(Component& component);
  void Deactivate(Component& component);

 private:
  void RunStartPass();
  void FlushDestroyed();
  void FlushScene(Scene& scene);
  void ApplySceneLoad();
  void BuildScene(std::string_view name);
  const std::vector<Component*>& SortedComponents();
  // Calls `hook` on every started, active and enabled component, in the order of sorted_.
  void RunPass(void (Component::*hook)());
  // Places the components woken since the last look into awake_; returns how many went at or
  // before `place`.
  std::size_t PlaceWaking(std::size_t place);
  // Execution order, then order of creation: a total order, as serials are unique.
  static bool RunsBefore(const Component* a, const Component* b);

  Time time_;
  Input input_;
  Random random_;
  Camera camera_;
  Resources resources_;
  Device device_;
  Http http_;
  ExecutionOrder execution_order_;
  Scheduler scheduler_;
  AudioClips audio_clips_;
  ContactSystem contacts_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  // Every component, by execution order then order of creation; those registered since the last
  // SortedComponents wait in added_ and are merged in there.
  std::vector<Component*> sorted_;
  std::vector<Component*> added_;
  std::vector<Component*> pending_start_;
  // The components that may be active and enabled, a subset of sorted_ in its order: every
  // component that becomes active and enabled goes through Activate, which lists it (in waking_
  // until the next pass places it), and a pass drops those it finds inactive or disabled. The
  // passes read these instead of every component.
  std::vector<Component*> awake_;
  std::vector<Component*> waking_;
  std::string pending_scene_;
  std::unordered_set<std::string> reported_;
  std::uint64_t next_serial_ = 1;
  std::uint64_t hierarchy_version_ = 0;
  bool in_frame_ = false;
  bool quit_requested_ = false;
};

}  // namespace engine
