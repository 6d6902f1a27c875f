/*
 * Moves copies of one template between an idle queue, reused from the front and refilled at the
 * back, and an unordered list of active ones. A map from object address to place lets a return
 * find its copy without searching, so each list change must keep that map in step.
 */
#include "game/core/pool.h"

#include <algorithm>

#include "engine/scene/scene_manager.h"

namespace vorn {

const Pool::Place* Pool::Find(const eng::GameObject* obj) const {
  auto it = places_.find(obj);
  // Entries of destroyed copies can linger in the map, and a new object may get the same address,
  // so the instance id must match too.
  return it != places_.end() && it->second.id == obj->InstanceId() ? &it->second : nullptr;
}

void Pool::PushInactive(eng::GameObject* obj) {
  places_[obj] = Place{obj->InstanceId(), false, 0};
  inactiveList.push_back(eng::Ref<eng::GameObject>(obj));
}

void Pool::PushActive(eng::GameObject* obj) {
  places_[obj] = Place{obj->InstanceId(), true, activeList.size()};
  activeList.push_back(eng::Ref<eng::GameObject>(obj));
}

void Pool::RemoveActive(std::size_t index) {
  // The last entry fills the gap: removing index 1 of 4 moves entry 3 to 1 and rewrites its place.
  // The removed copy's own place is left for the caller to overwrite.
  if (index + 1 != activeList.size()) {
    activeList[index] = activeList.back();
    if (eng::GameObject* moved = activeList[index].get()) places_[moved].index = index;
  }
  activeList.pop_back();
}

eng::GameObject* Pool::MakeCopy(const eng::Vec3& pos, const eng::Quat& rot) {
  if (!prefab) return nullptr;
  return eng::Instantiate(*prefab, pos, rot);
}

eng::GameObject* Pool::Spawn(const eng::Vec3& pos, const eng::Quat& rot) {
  // Copies destroyed by someone else while idle are dropped as they come up.
  while (!inactiveList.empty() && !inactiveList.front()) inactiveList.pop_front();
  eng::GameObject* obj = nullptr;
  if (!inactiveList.empty()) {
    obj = inactiveList.front().get();
    inactiveList.pop_front();
    obj->transform()->SetParent(nullptr);
    // Placed before activation, so enable hooks see the new position.
    obj->transform()->SetPositionAndRotation(pos, rot);
    obj->SetActive(true);
  } else {
    obj = MakeCopy(pos, rot);
    if (!obj) return nullptr;
  }
  PushActive(obj);
  return obj;
}

bool Pool::Unspawn(eng::GameObject* obj) {
  if (!obj) return false;
  const Place* at = Find(obj);
  if (!at) return false;
  if (!at->active) return true;
  obj->SetActive(false);
  // The disable hooks may have returned copies (this one too) and moved it in the list.
  at = Find(obj);
  if (!at) return false;
  if (!at->active) return true;
  RemoveActive(at->index);
  obj->transform()->SetParent(nullptr);
  PushInactive(obj);
  return true;
}

void Pool::MatchObjectCount(int count) {
  if (count > cap) return;
  // Copies destroyed by someone else do not count.
  std::erase_if(inactiveList, [](const eng::Ref<eng::GameObject>& r) { return !r; });
  for (std::size_t i = 0; i < activeList.size();) {
    if (activeList[i]) {
      ++i;
    } else {
      // The index stays put because the former last entry now sits here and needs the same check.
      RemoveActive(i);
    }
  }
  // Copies in use count too: asking for 5 with 2 active and 1 idle makes 2 more.
  for (int n = GetTotalObjectCount(); n < count; ++n) {
    eng::GameObject* obj = MakeCopy(eng::Vec3(0), eng::math::Identity());
    if (!obj) return;
    obj->SetActive(false);
    PushInactive(obj);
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
  places_.clear();
}

}  // namespace vorn
