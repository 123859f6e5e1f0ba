/*
 * Keeps idle copies of templates in one queue per template path and reuses them in place of new
 * objects. Spawn takes a live copy from the front of the queue, or makes one, and records it in
 * spawnedObjects by address; Unspawn checks that record and puts the object at the back. A
 * template without a queue gets plain copies that are not recorded. Items listed before Awake wait
 * for it, and later ones are made at once. A static reference leads callers to the pool.
 */
#include "minigames/slot/zor_object_pool.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/rect_transform.h"

namespace Zor {

engine::Ref<ZorObjectPool> ZorObjectPool::_instance;

ZorObjectPool& ZorObjectPool::instance(engine::Engine& engine) {
  if (ZorObjectPool* live = _instance.get()) return *live;
  if (ZorObjectPool* found = engine.activeScene().FindObjectOfType<ZorObjectPool>(true)) {
    _instance = found->ref<ZorObjectPool>();
    return *found;
  }
  engine::GameObject& holder = engine.activeScene().CreateObject("ObjectPool");
  ZorObjectPool& pool = holder.AddComponent<ZorObjectPool>();
  _instance = pool.ref<ZorObjectPool>();
  return pool;
}

void ZorObjectPool::Awake() {
  if (!_instance) _instance = ref<ZorObjectPool>();
  awake_ = true;
  CreateStartupPools();
}

void ZorObjectPool::OnDestroy() {
  if (_instance.get() == this) _instance.reset();
}

void ZorObjectPool::AddPoolItem(const std::string& prefab, int size) {
  for (const PoolItem& item : Pools) {
    if (item.prefab == prefab) return;
  }
  Pools.push_back({prefab, size});
  if (awake_) CreatePool(prefab, size);
}

void ZorObjectPool::CreateStartupPools() {
  // Walks a copy of the list, so an AddPoolItem call made while a template is being instantiated
  // cannot invalidate the loop.
  for (const PoolItem& item : std::vector<PoolItem>(Pools)) CreatePool(item.prefab, item.size);
}

void ZorObjectPool::CreatePool(const std::string& prefab, int initialPoolSize) {
  if (pooledObjects.count(prefab) != 0) return;
  // The queue exists from here on even with a size of 0 or a failed copy, and its existence is
  // what makes Spawn record the objects it hands out.
  auto& idle = pooledObjects[prefab];
  for (int i = 0; i < initialPoolSize; ++i) {
    engine::GameObject* copy = MakeCopy(prefab, &gameObject());
    if (!copy) break;
    copy->SetActive(false);
    idle.push_back(copy->ref());
  }
}

engine::GameObject* ZorObjectPool::MakeCopy(const std::string& prefab, engine::GameObject* parent) {
  return engine().Instantiate(prefab, parent);
}

void ZorObjectPool::Place(engine::GameObject& obj, engine::Vector3 position, float rotation) {
  obj.SetLocalEulerZ(rotation);
  // An interface element's place is its anchored position (its object's local position adds to it).
  if (auto* rect = obj.GetComponent<engine::RectTransform>()) {
    rect->anchoredPosition = position.xy();
    obj.SetLocalPosition({0.0f, 0.0f, position.z});
  } else {
    obj.SetLocalPosition(position);
  }
}

engine::GameObject* ZorObjectPool::Spawn(const std::string& prefab, engine::GameObject* parent,
                                          engine::Vector3 position, float rotation) {
  auto list = pooledObjects.find(prefab);
  if (list == pooledObjects.end()) {
    engine::GameObject* copy = MakeCopy(prefab, parent);
    if (!copy) return nullptr;
    Place(*copy, position, rotation);
    engine::Log::Diagnostic("SpawnInstantiate2:" + copy->name());
    return copy;
  }
  engine::GameObject* obj = nullptr;
  // Entries whose object is gone or marked for destruction are dropped for good; the loop stops at
  // the first usable one.
  while (!list->second.empty() && !obj) {
    engine::GameObject* front = list->second.front().get();
    list->second.pop_front();
    if (front && !front->destroyMarked()) obj = front;
  }
  if (obj) {
    // The parent comes first because the position is local to it, and activation comes last so the
    // object wakes in its new place.
    obj->SetParent(parent, false);
    Place(*obj, position, rotation);
    obj->SetActive(true);
  } else {
    obj = MakeCopy(prefab, parent);
    if (!obj) return nullptr;
    Place(*obj, position, rotation);
    engine::Log::Diagnostic("SpawnInstantiate:" + obj->name());
  }
  // Assignment also replaces a stale entry left by a destroyed object that had the same address.
  spawnedObjects[obj] = Spawned{obj->ref(), prefab};
  return obj;
}

bool ZorObjectPool::IsSpawned(const engine::GameObject& obj) const {
  auto it = spawnedObjects.find(&obj);
  // The address alone is not enough, since a new object can reuse that of a destroyed one; the
  // reference must still lead to this object.
  return it != spawnedObjects.end() && it->second.object.get() == &obj;
}

void ZorObjectPool::Unspawn(engine::GameObject& obj) {
  auto it = spawnedObjects.find(&obj);
  if (it != spawnedObjects.end() && it->second.object.get() == &obj) {
    // Copied because the overload erases the entry that owns this string before using it as a key.
    const std::string prefab = it->second.prefab;
    Unspawn(obj, prefab);
    return;
  }
  if (it != spawnedObjects.end()) spawnedObjects.erase(it);  // a stale entry of a destroyed object
  // One of the pool's own idle objects, taken back before: it stays idle.
  if (obj.parent() == &gameObject() && !obj.activeSelf()) {
    for (const auto& [prefab, idle] : pooledObjects) {
      for (const auto& entry : idle) {
        if (entry.get() == &obj) return;
      }
    }
  }
  engine().Destroy(obj);
}

void ZorObjectPool::Unspawn(engine::GameObject& obj, const std::string& prefab) {
  auto it = spawnedObjects.find(&obj);
  if (it == spawnedObjects.end() || it->second.object.get() != &obj || it->second.prefab != prefab) return;
  spawnedObjects.erase(it);
  pooledObjects[prefab].push_back(obj.ref());
  obj.SetParent(&gameObject(), false);
  obj.SetActive(false);
}

std::size_t ZorObjectPool::idleCount(std::string_view prefab) const {
  auto it = pooledObjects.find(prefab);
  return it == pooledObjects.end() ? 0 : it->second.size();
}

}  // namespace Zor
