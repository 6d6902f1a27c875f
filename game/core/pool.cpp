/*
 * Moves the copies of one template between two lists: a spawn takes the front of the inactive list
 * or instantiates the template, an unspawn hides the copy and appends it to the back, so the copy
 * that has rested longest goes out first. The address set tells quickly that an object is foreign,
 * and the lists then decide. Activation and deactivation can run other code that comes back to the
 * pool, which is why the order of steps around them matters.
 */
#include "game/core/pool.h"

#include <algorithm>

#include "engine/scene/scene_manager.h"
#include "game/core/object_pool_manager.h"

namespace vorn {

namespace {

bool Holds(const std::vector<eng::Ref<eng::GameObject>>& list, const eng::GameObject* obj) {
  return std::any_of(list.begin(), list.end(),
                     [obj](const eng::Ref<eng::GameObject>& r) { return r == obj; });
}

void Drop(std::vector<eng::Ref<eng::GameObject>>& list, const eng::GameObject* obj) {
  auto it =
      std::find_if(list.begin(), list.end(), [obj](const eng::Ref<eng::GameObject>& r) { return r == obj; });
  if (it != list.end()) list.erase(it);
}

}  // namespace

// Copies destroyed by someone else are forgotten rather than handed out again.
void Pool::Prune(std::vector<eng::Ref<eng::GameObject>>& list) {
  const auto gone =
      std::remove_if(list.begin(), list.end(), [](const eng::Ref<eng::GameObject>& r) { return !r; });
  if (gone == list.end()) return;
  list.erase(gone, list.end());
  // Refs to dead copies read as null, so their addresses can't be picked out of the set; it is
  // rebuilt from both lists instead.
  members_.clear();
  for (const auto* l : {&inactiveList, &activeList})
    for (const eng::Ref<eng::GameObject>& r : *l) members_.insert(r.get());
}

eng::GameObject* Pool::MakeCopy(const eng::Vec3& pos, const eng::Quat& rot) {
  if (!prefab) return nullptr;
  eng::GameObject* obj = eng::Instantiate(*prefab, pos, rot);
  if (obj) members_.insert(obj);
  return obj;
}

eng::GameObject* Pool::Spawn(const eng::Vec3& pos, const eng::Quat& rot) {
  Prune(inactiveList);
  eng::GameObject* obj = nullptr;
  if (!inactiveList.empty()) {
    obj = inactiveList.front().get();
    // Placed before it is activated, so code that runs on activation already sees the new
    // position.
    obj->transform()->SetParent(nullptr);
    obj->transform()->SetPositionAndRotation(pos, rot);
    obj->SetActive(true);
    inactiveList.erase(inactiveList.begin());
  } else {
    obj = MakeCopy(pos, rot);
    if (!obj) return nullptr;
  }
  activeList.push_back(eng::Ref<eng::GameObject>(obj));
  return obj;
}

bool Pool::Unspawn(eng::GameObject* obj) {
  if (!obj || !members_.count(obj)) return false;
  // One search; found again only if the disable hooks changed the list under us.
  const auto found = std::find_if(activeList.begin(), activeList.end(),
                                  [obj](const eng::Ref<eng::GameObject>& r) { return r == obj; });
  if (found != activeList.end()) {
    // Kept as an index because SetActive below may change the list and leave the iterator
    // dangling.
    const std::size_t at = static_cast<std::size_t>(found - activeList.begin());
    obj->SetActive(false);
    obj->transform()->SetParent(ObjectPoolManager::GetOPMTransform());
    if (at < activeList.size() && activeList[at] == obj) {
      activeList.erase(activeList.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
      Drop(activeList, obj);
    }
    inactiveList.push_back(eng::Ref<eng::GameObject>(obj));
    return true;
  }
  // A copy already back is reported as held but not appended again, which would let it be handed
  // out twice.
  return Holds(inactiveList, obj);
}

void Pool::MatchObjectCount(int count) {
  // A request above cap creates nothing, not even up to cap: with cap 1000, asking for 1001 leaves
  // the pool as it is.
  if (count > cap) return;
  Prune(inactiveList);
  Prune(activeList);
  for (int n = GetTotalObjectCount(); n < count; ++n) {
    eng::GameObject* obj = MakeCopy(eng::Vec3(0), eng::math::Identity());
    if (!obj) return;
    obj->SetActive(false);
    obj->transform()->SetParent(ObjectPoolManager::GetOPMTransform());
    inactiveList.push_back(eng::Ref<eng::GameObject>(obj));
  }
}

int Pool::GetTotalObjectCount() const {
  return static_cast<int>(inactiveList.size() + activeList.size());
}

void Pool::Clear() {
  for (auto& r : inactiveList)
    if (r) eng::Destroy(r.get());
  for (auto& r : activeList)
    if (r) eng::Destroy(r.get());
  inactiveList.clear();
  activeList.clear();
  members_.clear();
}

}  // namespace vorn
