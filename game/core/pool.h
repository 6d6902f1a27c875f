#pragma once
// The deactivated copies of one template, ready for reuse, and the copies in use. A copy is
// in at most one of the two lists. Taking and returning a copy cost the same however many
// copies the pool holds: the idle copies wait in a queue (the one returned first is taken
// first, which the game's outcomes depend on through the copies' creation order), the copies
// in use are removed by swapping the last one into their place, and each copy's place is
// kept. A returned copy goes back to the root of the scene, where it stays inactive; nothing
// gathers the idle copies under one parent.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/game_object.h"

namespace vorn {

class Pool {
 public:
  eng::Ref<eng::GameObject> prefab;                    // the template this pool copies
  std::deque<eng::Ref<eng::GameObject>> inactiveList;  // the next copy to be taken first
  std::vector<eng::Ref<eng::GameObject>> activeList;   // in no particular order
  int cap = 1000;  // limit of pre-creation only; Spawn grows the pool without limit

  void VisitFields(eng::FieldVisitor& v) { v("prefab", prefab)("cap", cap); }

  // Takes the idle copy returned first (or makes a new one) and places it at pos/rot, active.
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
  struct Place {
    std::uint64_t id = 0;  // the copy's instance id: an address may outlive its copy
    bool active = false;
    std::size_t index = 0;  // in activeList
  };
  eng::GameObject* MakeCopy(const eng::Vec3& pos, const eng::Quat& rot);
  void PushInactive(eng::GameObject* obj);
  void PushActive(eng::GameObject* obj);
  void RemoveActive(std::size_t index);
  // Where the live object obj is, or nullptr for an object this pool doesn't hold.
  const Place* Find(const eng::GameObject* obj) const;

  std::unordered_map<const eng::GameObject*, Place> places_;
};

}  // namespace vorn
