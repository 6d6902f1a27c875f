#pragma once
// The deactivated copies of one template, ready for reuse, and the copies in use. A copy is
// in at most one of the two lists; inactive copies are children of the pool manager's object.

#include <unordered_set>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/game_object.h"

namespace vorn {

class Pool {
 public:
  eng::Ref<eng::GameObject> prefab;                     // the template this pool copies
  std::vector<eng::Ref<eng::GameObject>> inactiveList;  // oldest first
  std::vector<eng::Ref<eng::GameObject>> activeList;
  int cap = 1000;  // limit of pre-creation only; Spawn grows the pool without limit

  void VisitFields(eng::FieldVisitor& v) { v("prefab", prefab)("cap", cap); }

  // Takes the oldest inactive copy (or makes a new one) and places it at pos/rot, active.
  eng::GameObject* Spawn(const eng::Vec3& pos, const eng::Quat& rot);
  // Puts an active copy back (true). True also for a copy already back; false for an object
  // this pool doesn't hold.
  bool Unspawn(eng::GameObject* obj);
  // Creates inactive copies until the pool holds count in all, unless count is above cap.
  void MatchObjectCount(int count);
  int GetTotalObjectCount() const;
  // Destroys every copy in both lists.
  void Clear();

 private:
  eng::GameObject* MakeCopy(const eng::Vec3& pos, const eng::Quat& rot);
  void Prune(std::vector<eng::Ref<eng::GameObject>>& list);

  // Every copy of either list, so that the manager's search of all pools for the one an
  // object came from rejects the other pools at once (thousands of copies go back together
  // when a strike kills a wave). An address may outlive its copy: membership is confirmed in
  // the lists.
  std::unordered_set<const eng::GameObject*> members_;
};

}  // namespace vorn
