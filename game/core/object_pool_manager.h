#pragma once
// The level's pool keeper: creeps, shots and one-shot visuals are spawned from pools of
// deactivated copies and returned to them instead of being created and destroyed. Callers
// spawn by template and unspawn by instance, optionally after a delay or a lifetime.
//
// A delayed return hides the copy after the delay and puts it back one second later (it
// counts as active meanwhile). Each pooled spawn bumps the copy's use count; a pending delayed
// return belongs to the use it was scheduled for and does nothing once the copy has been
// returned and taken again.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "game/core/pool.h"

namespace vorn {

class ObjectPoolManager : public eng::Behaviour {
  ENG_COMPONENT(ObjectPoolManager)

 public:
  // Objects are created and destroyed directly when set; nothing in the game sets it.
  static inline bool disablePooling = false;
  bool showUninitiatedPoolWarning = false;
  std::vector<Pool> poolList;  // may be authored in the scene
  static inline eng::Ref<ObjectPoolManager> instance;

  void VisitFields(eng::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  // Makes sure a manager exists: the recorded one, else the scene's, else a new object
  // "ObjectPoolManager" carrying one.
  static void Init();

  // activeDuration <= 0: the copy stays until unspawned (callers pass -1). nullptr (with a
  // warning) for a missing template.
  static eng::GameObject* Spawn(eng::GameObject* obj, float activeDuration = -1);
  static eng::GameObject* Spawn(eng::GameObject* obj, const eng::Vec3& pos, const eng::Quat& rot,
                                float activeDuration = -1);
  static eng::Transform* Spawn(eng::Transform* objT, float activeDuration = -1);
  static eng::Transform* Spawn(eng::Transform* objT, const eng::Vec3& pos, const eng::Quat& rot,
                               float activeDuration = -1);
  // Returns the copy now; an object no pool knows is destroyed.
  static void Unspawn(eng::GameObject* obj);
  static void Unspawn(eng::Transform* objT);
  // Hides the copy after delay seconds and returns it one second later.
  static void Unspawn(eng::GameObject* obj, float delay);
  static void Unspawn(eng::Transform* objT, float delay);
  // Makes sure a pool for obj holds at least count copies; its index (0 with pooling off).
  static int New(eng::GameObject* obj, int count);
  static int New(eng::Transform* objT, int count);
  // Destroys every copy of every pool and forgets the pools.
  static void ClearAll();

  // How many times the copy has been taken from a pool.
  std::uint64_t UseCount(const eng::GameObject* obj) const;

  static void ResetStatics();

 private:
  static ObjectPoolManager* Live();
  eng::GameObject* _Spawn(eng::GameObject* obj, const eng::Vec3& pos, const eng::Quat& rot,
                          float activeDuration);
  void _Unspawn(eng::GameObject* obj);
  void _UnspawnLater(eng::GameObject* obj, float delay);
  int _New(eng::GameObject* obj, int count);
  eng::Routine UnspawnRoutine(eng::Ref<eng::GameObject> obj, float delay, std::uint64_t use);

  std::unordered_map<std::uint64_t, std::uint64_t> useCount_;  // by object instance id
  bool inert_ = false;                                         // a second manager in the scene
};

}  // namespace vorn
