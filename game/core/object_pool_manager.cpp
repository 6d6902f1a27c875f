/*
 * Sends a spawn to the pool whose template matches and a return to whichever pool recognises the
 * copy. The static calls find or create the manager, then hand over to its underscore-named
 * members, which work on poolList. A pooled spawn raises the copy's number in useCount_, and the
 * return routine carries that number to tell whether it still applies. With disablePooling set,
 * copies are instantiated and destroyed directly.
 */
#include "game/core/object_pool_manager.h"

#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"

namespace vorn {

void ObjectPoolManager::VisitFields(eng::FieldVisitor& v) {
  v("showUninitiatedPoolWarning", showUninitiatedPoolWarning)("poolList", poolList);
}

void ObjectPoolManager::Awake() {
  // Init may already have recorded this very component, so only a different one counts as a
  // duplicate, which leaves before filling its pools.
  if (instance && instance.get() != this) {
    eng::Log::Error("Error, there are multiple instance of ObjectPoolManager in the scene");
    inert_ = true;
    return;
  }
  instance = this;
  // Each authored pool starts with one ready copy.
  for (std::size_t i = 0; i < poolList.size(); ++i) {
    Pool& p = poolList[i];
    if (!p.prefab) {
      eng::Log::Warning("ObjectPoolManager: pool " + std::to_string(i) + " has no template; it stays empty");
      continue;
    }
    // Spawning and returning at once leaves the copy idle. This bypasses _Spawn, so the use count
    // stays at 0 until the first real spawn.
    p.Unspawn(p.Spawn(eng::Vec3(0), eng::math::Identity()));
  }
}

void ObjectPoolManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void ObjectPoolManager::Init() {
  if (instance) return;
  if (ObjectPoolManager* found = eng::FindObjectOfType<ObjectPoolManager>()) {
    instance = found;
    return;
  }
  // Without an active scene no manager is created, so instance stays empty and Live returns null.
  if (!eng::SceneManager::Active()) return;
  eng::GameObject* go = eng::NewObject("ObjectPoolManager");
  ObjectPoolManager* m = go->AddComponent<ObjectPoolManager>();
  instance = m;
}

ObjectPoolManager* ObjectPoolManager::Live() {
  Init();
  return instance.get();
}

eng::GameObject* ObjectPoolManager::Spawn(eng::GameObject* obj, float activeDuration) {
  return Spawn(obj, eng::Vec3(0), eng::math::Identity(), activeDuration);
}

eng::GameObject* ObjectPoolManager::Spawn(eng::GameObject* obj, const eng::Vec3& pos, const eng::Quat& rot,
                                          float activeDuration) {
  if (!obj) {
    eng::Log::Warning("NullReferenceException: obj unspecified");
    return nullptr;
  }
  ObjectPoolManager* m = Live();
  return m ? m->_Spawn(obj, pos, rot, activeDuration) : nullptr;
}

eng::Transform* ObjectPoolManager::Spawn(eng::Transform* objT, float activeDuration) {
  return Spawn(objT, eng::Vec3(0), eng::math::Identity(), activeDuration);
}

eng::Transform* ObjectPoolManager::Spawn(eng::Transform* objT, const eng::Vec3& pos, const eng::Quat& rot,
                                         float activeDuration) {
  eng::GameObject* copy = Spawn(objT ? objT->gameObject() : nullptr, pos, rot, activeDuration);
  return copy ? copy->transform() : nullptr;
}

eng::GameObject* ObjectPoolManager::_Spawn(eng::GameObject* obj, const eng::Vec3& pos, const eng::Quat& rot,
                                           float activeDuration) {
  if (disablePooling) {
    eng::GameObject* copy = eng::Instantiate(*obj, pos, rot);
    if (copy && activeDuration > 0) eng::Destroy(copy, activeDuration);
    return copy;
  }
  Pool* pool = nullptr;
  for (Pool& p : poolList) {
    if (p.prefab == obj) {
      pool = &p;
      break;
    }
  }
  if (!pool) {
    if (showUninitiatedPoolWarning)
      eng::Log::Warning("ObjectPoolManager: trying to spawn uninitiated object (" + obj->name() +
                        "), creating new pool");
    // _New may grow poolList and move its elements, so the pool is reached through the returned
    // index afterwards. That index is valid because pooling is on here.
    pool = &poolList[static_cast<std::size_t>(_New(obj, 2))];
  }
  eng::GameObject* copy = pool->Spawn(pos, rot);
  if (!copy) return nullptr;
  // Raised before the return is scheduled, so the routine holds this use's number: the third spawn
  // of a copy passes 3.
  const std::uint64_t use = ++useCount_[copy->InstanceId()];
  if (activeDuration > 0) StartRoutine(UnspawnRoutine(eng::Ref<eng::GameObject>(copy), activeDuration, use));
  return copy;
}

void ObjectPoolManager::Unspawn(eng::GameObject* obj) {
  if (!obj) return;
  if (ObjectPoolManager* m = Live()) {
    m->_Unspawn(obj);
  } else {
    eng::Destroy(obj);
  }
}

void ObjectPoolManager::Unspawn(eng::Transform* objT) {
  Unspawn(objT ? objT->gameObject() : nullptr);
}

void ObjectPoolManager::Unspawn(eng::GameObject* obj, float delay) {
  if (!obj) return;
  if (ObjectPoolManager* m = Live()) m->_UnspawnLater(obj, delay);
}

void ObjectPoolManager::Unspawn(eng::Transform* objT, float delay) {
  Unspawn(objT ? objT->gameObject() : nullptr, delay);
}

void ObjectPoolManager::_Unspawn(eng::GameObject* obj) {
  if (!obj) return;
  if (!disablePooling) {
    // A pool also answers true for a copy it already holds idle, so returning twice ends here
    // instead of destroying the pooled copy.
    for (Pool& p : poolList)
      if (p.Unspawn(obj)) return;
  }
  eng::Destroy(obj);
}

void ObjectPoolManager::_UnspawnLater(eng::GameObject* obj, float delay) {
  // An object that never came from a pool reads 0 both now and later, so its return still runs and
  // ends in destruction.
  StartRoutine(UnspawnRoutine(eng::Ref<eng::GameObject>(obj), delay, UseCount(obj)));
}

eng::Routine ObjectPoolManager::UnspawnRoutine(eng::Ref<eng::GameObject> obj, float delay,
                                               std::uint64_t use) {
  if (delay > 0) co_await eng::WaitSeconds(delay);
  // A copy scheduled at use 3, returned early and spawned again stands at 4, so the routine stops
  // and leaves the new use alone.
  if (!obj || UseCount(obj.get()) != use) co_return;
  obj->SetActive(false);
  co_await eng::WaitSeconds(1);
  // The copy may be destroyed or reused during the extra second. If it was merely returned, the
  // count still matches and _Unspawn finds it idle.
  if (!obj || UseCount(obj.get()) != use) co_return;
  _Unspawn(obj.get());
}

int ObjectPoolManager::New(eng::GameObject* obj, int count) {
  ObjectPoolManager* m = Live();
  return m && obj ? m->_New(obj, count) : 0;
}

int ObjectPoolManager::New(eng::Transform* objT, int count) {
  return New(objT ? objT->gameObject() : nullptr, count);
}

int ObjectPoolManager::_New(eng::GameObject* obj, int count) {
  if (disablePooling) return 0;
  for (std::size_t i = 0; i < poolList.size(); ++i) {
    if (poolList[i].prefab == obj) {
      poolList[i].MatchObjectCount(count);
      return static_cast<int>(i);
    }
  }
  Pool p;
  p.prefab = eng::Ref<eng::GameObject>(obj);
  poolList.push_back(std::move(p));
  poolList.back().MatchObjectCount(count);
  return static_cast<int>(poolList.size()) - 1;
}

void ObjectPoolManager::ClearAll() {
  // Read directly rather than through Live, so clearing never creates a manager.
  ObjectPoolManager* m = instance.get();
  if (!m) return;
  for (Pool& p : m->poolList) p.Clear();
  m->poolList.clear();
  // A forgotten count reads as 0, which matches no pooled use, so pending returns of pooled copies
  // do nothing.
  m->useCount_.clear();
}

std::uint64_t ObjectPoolManager::UseCount(const eng::GameObject* obj) const {
  if (!obj) return 0;
  auto it = useCount_.find(obj->InstanceId());
  return it == useCount_.end() ? 0 : it->second;
}

void ObjectPoolManager::ResetStatics() {
  disablePooling = false;
  instance.reset();
}

}  // namespace vorn
