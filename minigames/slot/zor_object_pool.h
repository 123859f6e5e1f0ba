#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Zor {

// A template of the object pool and how many objects to make of it in advance.
struct PoolItem {
  std::string prefab;  // a template path registered in the engine's resources
  int size = 0;
};

// The slot machine's object pool: copies of templates (registered by path) made in advance, handed
// out by Spawn and taken back by Unspawn, so the reels make and destroy no object while they spin.
// Idle copies sit deactivated under the pool's object.
//
// Contract: an object is handed out at most once at a time. Unspawn of an object the pool did not
// hand out destroys it (one of its own idle objects stays idle); Unspawn(obj, prefab) of such an object, or of one already taken back, does
// nothing. Objects destroyed while idle are skipped. The pool lives in the scene of the objects it
// hands out (the engine keeps a parent and its children in one scene).
class ZorObjectPool : public engine::Component {
 public:
  // The live pool; empty when there is none.
  static engine::Ref<ZorObjectPool> _instance;

  // The templates made in advance when the pool wakes (set by the scene).
  std::vector<PoolItem> Pools;

  // The live pool, else the first pool of the active scene, else a new object "ObjectPool" with a
  // pool in the active scene.
  static ZorObjectPool& instance(engine::Engine& engine);

  // Appends an item unless one with the same template is listed; a pool already awake makes it at
  // once.
  void AddPoolItem(const std::string& prefab, int size);
  // Once per template: its idle list, with initialPoolSize copies made now.
  void CreatePool(const std::string& prefab, int initialPoolSize);
  void CreateStartupPools();

  // An idle copy of prefab (a new one when none is idle, or when prefab was never pooled: that one
  // is not recorded, so Unspawn destroys it), under parent (nullptr: the scene's root) at the local
  // position and rotation, active. An interface copy (with a RectTransform) takes the position as
  // its anchored position, its object's local position at zero. nullptr when prefab is not a registered template.
  engine::GameObject* Spawn(const std::string& prefab, engine::GameObject* parent = nullptr,
                            engine::Vector3 position = {}, float rotation = 0.0f);
  // Takes back an object the pool handed out; leaves one of its idle objects; destroys any other.
  void Unspawn(engine::GameObject& obj);
  // Takes back an object the pool handed out as a copy of prefab; nothing for any other.
  void Unspawn(engine::GameObject& obj, const std::string& prefab);

  // Counts (tests and diagnostics).
  std::size_t idleCount(std::string_view prefab) const;
  std::size_t spawnedCount() const { return spawnedObjects.size(); }
  bool IsSpawned(const engine::GameObject& obj) const;

  void Awake() override;
  void OnDestroy() override;

  static void ResetForTests() { _instance.reset(); }

 private:
  struct Spawned {
    engine::Ref<engine::GameObject> object;
    std::string prefab;
  };

  engine::GameObject* MakeCopy(const std::string& prefab, engine::GameObject* parent);
  static void Place(engine::GameObject& obj, engine::Vector3 position, float rotation);

  std::map<std::string, std::deque<engine::Ref<engine::GameObject>>, std::less<>> pooledObjects;
  std::map<const engine::GameObject*, Spawned> spawnedObjects;
  bool awake_ = false;
};

}  // namespace Zor
