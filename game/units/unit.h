#pragma once
// The common base of every fighting object in a level (towers and creeps): identity, one stat
// block per level, live hit points and shield, attack timers, targets, shooting set-up,
// aiming pivots, active effects and animation hooks. A scene component.
//
// Every stat is read through a getter: (the current level's base + the modifier term) x the
// multiplier term. The modifier term adds the unit's summed modifier effects and the perk
// deltas for its template, the multiplier term multiplies its multiplier effects and the perk
// factors. Only dodge and critical resistance (at least 0) and damage reduction (0..1) are
// clamped; a negative cooldown or a hit chance above 1 passes through. Nothing is cached: a
// level change, a new effect aggregate or a new perk shows at the next call.

#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/render/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"
#include "game/units/attack_info.h"
#include "game/units/effect.h"
#include "game/units/effect_perk_query.h"
#include "game/units/stats.h"
#include "game/units/unit_perk_query.h"
#include "game/units/visual_object.h"

namespace eng {
class Animator;
class Collider;
}  // namespace eng

namespace vorn {

class UnitTower;
class UnitCreep;
class ShootObject;

// A handle found at creation that a copy of the component does not take over: a pooled or
// instantiated copy finds its own when it is created. Held as a Ref (CreationRef), or as a
// plain pointer (CreationPtr) for the component's own object or transform, which outlive the
// component and are read on every step without a reference's look-up.
template <class T, class Held>
class CreationHandle {
 public:
  CreationHandle() = default;
  CreationHandle(const CreationHandle&) {}
  CreationHandle& operator=(const CreationHandle&) {
    held_ = Held();
    return *this;
  }
  CreationHandle& operator=(T* p) {
    held_ = Held(p);
    return *this;
  }
  T* get() const {
    if constexpr (std::is_pointer_v<Held>)
      return held_;
    else
      return held_.get();
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  Held held_{};
};
template <class T>
using CreationRef = CreationHandle<T, eng::Ref<T>>;
template <class T>
using CreationPtr = CreationHandle<T, T*>;

// The effective-stat getters: X(Getter, Stats field, modifier/multiplier getter name, perk
// stat, clamp). Get<Getter>() = clamp((base + GetMod<Name>()) * GetMul<Name>()).
#define VORN_UNIT_STAT_GETTERS(X)                                                             \
  X(FullHP, hp, HP, HP, None)                                                                 \
  X(FullSH, sh, SH, SH, None)                                                                 \
  X(SHRegen, shRegen, SHRegen, SHRegen, None)                                                 \
  X(SHStagger, shStagger, SHStagger, SHStagger, None)                                         \
  X(DamageMin, damageMin, DmgMin, DmgMin, None)                                               \
  X(DamageMax, damageMax, DmgMax, DmgMax, None)                                               \
  X(AttackRange, attackRange, AttackRange, AttackRange, None)                                 \
  X(AOERange, aoeRange, AOE, AOE, None)                                                       \
  X(Cooldown, cooldown, CD, CD, None)                                                         \
  X(Hit, hit, Hit, Hit, None)                                                                 \
  X(CritChance, critChance, CritChance, Crit, None)                                           \
  X(CritMultiplier, critMultiplier, CritMul, CritMul, None)                                   \
  X(DamageMin_AOE, damageMin_AOE, DmgMin_AOE, DmgMin_AOE, None)                               \
  X(DamageMax_AOE, damageMax_AOE, DmgMax_AOE, DmgMax_AOE, None)                               \
  X(AttackRange_AOE, attackRange_AOE, AttackRange_AOE, AttackRange_AOE, None)                 \
  X(Cooldown_AOE, cooldown_AOE, CD_AOE, CD_AOE, None)                                         \
  X(Hit_AOE, hit_AOE, Hit_AOE, Hit_AOE, None)                                                 \
  X(CritChance_AOE, critChance_AOE, CritChance_AOE, Crit_AOE, None)                           \
  X(CritMultiplier_AOE, critMultiplier_AOE, CritMul_AOE, CritMul_AOE, None)                   \
  X(AttackRange_Support, attackRange_Support, AttackRange_Support, AttackRange_Support, None) \
  X(DamageMin_Mine, damageMin_Mine, DmgMin_Mine, DmgMin_Mine, None)                           \
  X(DamageMax_Mine, damageMax_Mine, DmgMax_Mine, DmgMax_Mine, None)                           \
  X(AOERange_Mine, aoeRange_Mine, AOE_Mine, AOE_Mine, None)                                   \
  X(Cooldown_Mine, cooldown_Mine, CD_Mine, CD_Mine, None)                                     \
  X(Hit_Mine, hit_Mine, Hit_Mine, Hit_Mine, None)                                             \
  X(CritChance_Mine, critChance_Mine, CritChance_Mine, Crit_Mine, None)                       \
  X(CritMultiplier_Mine, critMultiplier_Mine, CritMul_Mine, CritMul_Mine, None)               \
  X(Cooldown_Rsc, cooldown_Rsc, CD_Rsc, CD_Rsc, None)                                         \
  X(Dodge, dodge, Dodge, Dodge, AtLeast0)                                                     \
  X(DmgReduction, dmgReduc, DmgReduc, DmgReduc, ZeroToOne)                                    \
  X(CritReduction, critReduc, CritReduc, CritReduc, AtLeast0)                                 \
  X(EffectOnHitChance, effectOnHitChance, EffectOnHitC, EffOnHitChance, None)                 \
  X(EffectOnHitChance_AOE, effectOnHitChance_AOE, EffectOnHitC_AOE, EffOnHitChance_AOE, None) \
  X(EffectOnHitChance_Mine, effectOnHitChance_Mine, EffectOnHitC_Mine, EffOnHitChance_Mine, None)

class Unit : public eng::Behaviour {
  ENG_COMPONENT(Unit)

 public:
  enum class _UnitType { Tower, Creep };
  enum class _TargetMode { NearestToDestination, NearestToSelf, MostHP, LeastHP, Random };
  // Which creeps a range query answers (the towers' target groups).
  enum class _TargetGroup { All, Ground, Air };

  bool resetTargetOnAttack = false;  // drop every target and choose again before each attack

  int prefabID = -1;  // the unit's template in its catalogue; the key of perk look-ups
  int instanceID = -1;
  std::string unitName;
  std::string icon;  // sprite path
  std::string desp = "unit description";

  bool canBeAttacked = true;  // false: attacks only show "immuned"
  bool canBeTargeted = true;
  float unitRadius = 0.25f;              // added to an attacker's range
  eng::Ref<eng::Transform> targetPoint;  // what shots aim at; the own transform when none

  float hp = 10;
  float sh = 0;
  float shStagger = 0;  // seconds left before the shield may regenerate again
  float cooldown = 0;   // seconds to the next main attack
  float cooldownAOE = 0;
  float cooldownMine = 0;
  float cooldownRsc = 0;  // counts down only during waves

  int level = 0;  // index of the current block in statsList
  std::vector<Stats> statsList{Stats()};

  std::vector<int> effectImmunityList;  // effect template prefabIDs that never take hold
  std::vector<eng::Ref<Unit>> attackTargetList;

  std::vector<eng::Ref<eng::Transform>> shootPoint;  // muzzles, fired in order
  float shootPointSpacing = 0.2f;
  VisualObject shootEffObj_AOE;
  VisualObject shootEffObj_Resource;
  VisualObject shootEffObj_Mine;
  float shootEffectDuration = 0;  // authored; nothing reads it

  eng::Ref<eng::Transform> turretPivot;  // turns toward the target
  eng::Ref<eng::Transform> barrelPivot;  // pitches toward it
  bool aimInXAxis = true;
  bool snapAiming = true;
  float aimSpeed = 20;
  bool aimed = false;

  _TargetMode targetMode = _TargetMode::NearestToDestination;
  int targetCountPerAttack = 1;
  bool useLOSTargeting = false;
  float targetingFov = 360;  // degrees
  float targetingDir = 0;    // centre of that field about the vertical axis, from the facing

  Effect activeEffectMod;  // the sum of the active modifier effects
  Effect activeEffectMul;  // the product of the active multiplier effects
  std::vector<Effect> allEffectList;

  // Animation hooks: the animator on animatorT plays one shared controller whose placeholder
  // clips ("DummyHit", ...) are replaced by the unit's own clips. A clip without a name and
  // without tracks counts as none.
  eng::Ref<eng::Transform> animatorT;
  eng::AnimationClip clipIdle;
  eng::AnimationClip clipHit;
  eng::AnimationClip clipDestroyed;
  eng::AnimationClip clipAttack;
  float animationAttackDelay = 0;  // seconds from the attack trigger to the first shot
  eng::AnimationClip clipMove;
  eng::AnimationClip clipSpawn;
  eng::AnimationClip clipDestination;
  eng::AnimationClip clipConstruct;
  eng::AnimationClip clipDeconstruct;

  void VisitFields(eng::FieldVisitor& v) override;
  // Every level block, the level, the radius, a turret's shot and the clips (stats.h).
  void CheckFields(eng::FieldCheck& check) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  // Virtual queries, overridden by towers and creeps.
  virtual _UnitType GetUnitType() const { return _UnitType::Tower; }
  virtual bool IsTower() const { return false; }
  virtual bool IsCreep() const { return false; }
  virtual UnitTower* GetTower() { return nullptr; }
  virtual UnitCreep* GetCreep() { return nullptr; }
  virtual void CreepAttackCount() {}
  virtual bool CreepIsOnAttackCD() const { return false; }
  virtual float GetCreepSpeedMul() const { return 1; }
  virtual bool IsPreview() const { return false; }
  virtual bool InConstruction() const { return false; }
  // Removes the unit; the base does nothing.
  virtual void Destroyed(bool spawnEffDestroyed, bool destroyedByAttack) {
    (void)spawnEffDestroyed;
    (void)destroyedByAttack;
  }
  virtual bool IsTurret() const { return false; }
  virtual bool IsAOE() const { return false; }
  virtual bool IsSupport() const { return false; }
  virtual bool IsResource() const { return false; }
  virtual bool IsMine() const { return false; }
  virtual bool IsSpawner() const { return false; }
  virtual bool IsFlying() const { return false; }
  virtual float GetPathDist() const { return 0; }
  virtual int GetWPIdx() const { return 0; }
  virtual int GetSubWPIdx() const { return 0; }
  virtual float GetDistToNextWP() const { return 0; }
  virtual float GetDistToTargetPos() const { return 0; }
  // Which creeps a tower may target; every creep for the base.
  virtual _TargetGroup GetTargetGroup() const { return _TargetGroup::All; }
  // Heading in degrees clockwise from the world's forward axis, 0..360, that a 2D sprite
  // shows: a creep's movement angle; for anything else the way the unit faces.
  virtual float GetMoveAngle() const;

  // Effective stats.
#define VORN_DECLARE_STAT_GETTER(G, field, M, perk, clamp) \
  float Get##G() const;                                    \
  float GetMod##M() const;                                 \
  float GetMul##M() const;
  VORN_UNIT_STAT_GETTERS(VORN_DECLARE_STAT_GETTER)
#undef VORN_DECLARE_STAT_GETTER
  // Effects only (perks never change speed), times the creep's current speed multiplier.
  float GetSpeed() const;
  float GetModSpeed() const;
  float GetMulSpeed() const;

  float GetHP() const {
    return hp;
  }
  float GetSH() const {
    return sh;
  }
  // 0 when the full value is not above 0.
  float GetHPRatio() const;
  float GetSHRatio() const;
  // As authored at the current level, without modifiers.
  int GetArmorType() const {
    return CurrentStats().armorType;
  }
  int GetDamageType() const {
    return CurrentStats().damageType;
  }
  bool GetImmunedToCrit() const;
  // One production cycle: the level's list plus effect and perk deltas, times effect and perk
  // factors. The level's list is not changed.
  std::vector<float> GetRscGain() const;
  bool GetEffStun() const {
    return activeEffectMod.stun;
  }
  bool IsStunned() const {
    return GetEffStun();
  }
  float GetEffHPRate() const {
    return activeEffectMod.stats.hpRate * activeEffectMul.stats.hpRate;
  }
  float GetEffSHRate() const {
    return activeEffectMod.stats.shRate * activeEffectMul.stats.shRate;
  }
  // No hit points left, or the unit's object is inactive.
  bool IsDestroyed() const;
  Unit* GetUnit() {
    return this;
  }
  // The own object and transform (cached at creation, the component's before that).
  eng::GameObject* GetObj() const {
    return thisObj ? thisObj.get() : gameObject();
  }
  eng::Transform* GetT() const {
    return thisT ? thisT.get() : transform();
  }
  eng::Vec3 GetPos() const;
  eng::Vec3 GetTargetPoint() const;
  float GetRadius() const {
    return unitRadius;
  }
  // "Damage: 2-2.5\nCooldown: 1s\n"
  std::string GetStatsDescription() const;
  // A field of view narrower than a full circle (and above 0).
  bool UseDirectionalTargeting() const {
    return targetingFov > 0 && targetingFov < 360;
  }

  // ---- targeting and the attack cycle (unit_attack.cpp)
  // Turrets (IsTurret) refresh their targets and fire from the fixed step, and aim every frame.
  // Towers target live creeps, every other unit targets towers; candidates come from the
  // physics broad phase on the creep (tower) layer, so a unit is found only through a collider
  // on that layer on its own object or a child, lying within kRangeQuerySlack of its position.
  // The query sphere widens by the larger of that and the largest unitRadius on the layer
  // (LargestRadius), so a unit bigger than the slack is found as soon as it is in range.

  eng::Ref<ShootObject> shootObject;  // the shot fired at each target; a turret needs one
  static constexpr float kRangeQuerySlack = 2;
  // The largest unitRadius of the towers (creeps) that have been in play in the active scene,
  // noted when a unit wakes and at each of its fixed steps. Never shrinks within a scene.
  static float LargestRadius(bool towers);
  // Content limits (CheckFields).
  static constexpr float kMaxUnitRadius = 50;
  static constexpr int kMaxTargetsPerAttack = 100;

  void Update() override;

  // Drops targets no longer valid, then fills the list up to targetCountPerAttack.
  void ScanForTarget();
  // The same with candidates from a scan of every live creep (tower): the reference that
  // tests and benchmarks hold the broad phase to.
  void ScanForTargetBruteForce();
  // Fires at every current target when the cooldown is over and the turret is aimed.
  void Attack();
  // Releases the shots of one attack on one target, one per shoot point; only the last
  // carries the attack.
  eng::Routine Shoot(AttackInfo aInfo);
  // Turns the pivots toward the target; sets aimed.
  void Aim();
  // Returns the pivots to their rest rotations while there is no target (creeps start it).
  eng::Routine ResetAim();
  // Starts ResetAim unless it is running already.
  void StartResetAim();
  bool IsResetingAim() const {
    return resetingAim;
  }
  void SetAim(bool flag) {
    aimed = flag || snapAiming || !turretPivot;
  }
  // Nothing but towers, creeps and this unit's own colliders between this unit's target point
  // and tgtUnit's.
  bool CheckTargetLOS(const Unit* tgtUnit) const;
  // Colliders that never block this unit's own sight: its own and its children's; a tower's
  // also those of the platform it stands on.
  virtual bool OwnsCollider(const eng::Collider* c) const;
  float GetDetectionRange(const Unit* tgtUnit) const;
  void CycleTargetMode();
  void SetAttackTarget(Unit* tgt);
  bool HasTarget() const {
    return !attackTargetList.empty();
  }
  Unit* GetTarget() const {
    return attackTargetList.empty() ? nullptr : attackTargetList.front().get();
  }
  void ClearTarget() {
    attackTargetList.clear();
  }

  // Live creeps of the group (towers) closer to pos than range + their unitRadius, in spawn
  // (registration) order, through the broad phase; the BruteForce twins scan every one.
  static std::vector<Unit*> CreepsWithinRange(const eng::Vec3& pos, float range, _TargetGroup group);
  static std::vector<Unit*> TowersWithinRange(const eng::Vec3& pos, float range);
  static std::vector<Unit*> CreepsWithinRangeBruteForce(const eng::Vec3& pos, float range,
                                                        _TargetGroup group);
  static std::vector<Unit*> TowersWithinRangeBruteForce(const eng::Vec3& pos, float range);

  // The block at `level` (the nearest existing one should level be out of range).
  const Stats& CurrentStats() const;

  // ---- attacks and status effects

  // Applies an attack rolled against this unit: a tower's splash on the creeps around it,
  // the ground-only rule, "immuned", shield then hit points, healing, destruction at 0 and
  // the on-hit effects. The record's damage is reduced by what the shield took.
  void ApplyAttack(AttackInfo& aInfo);
  void ApplyAttack(AttackInfo&& aInfo) {
    ApplyAttack(aInfo);
  }

  // Puts an effect copy on this unit: nothing when its template is in effectImmunityList; a
  // non-stackable repeat from the same source (template, kind, prefabID and ID) only restarts
  // the existing entry's time; otherwise the copy is added (with its lingering visual).
  void ApplyEffect(Effect effect);
  // One fixed step of every effect; expired ones go (their visuals back to the pool).
  void IterateEffect();
  // Rebuilds activeEffectMod and activeEffectMul from allEffectList.
  void UpdateActiveEffect();
  // Removes every effect at once (visuals back to the pool, aggregates neutral).
  void ClearAllEffect();
  // Fresh effect copies for one attack, pulse, buff or mine trigger, stamped with this unit as
  // source at its current level. Towers read their level's list (or the perks' replacement,
  // plus the perks' additions) and take each copy through the effect perks; creeps clone the
  // templates as they are, by catalogue position cached on first use. Unknown ids are skipped.
  std::vector<Effect> GetEffectOnHit();
  std::vector<Effect> GetEffectOnHit_AOE();
  std::vector<Effect> GetEffectOnHit_Support();
  std::vector<Effect> GetEffectOnHit_Mine();

  // Animation. Each does nothing (returning 0) without an animator.
  void InitAnimation();
  void AnimPlayMove(float speed);
  void AnimPlayHit();
  // Sets "Destroyed"; the length of the destroyed clip (0 without one).
  float AnimPlayDestroyed();
  // Triggers "Attack" when there is an attack clip; the attack delay whenever there is an
  // animator.
  float AnimPlayAttack();
  void AnimPlaySpawn();
  float AnimPlayDestination();
  void AnimPlayConstruct();
  void AnimPlayDeconstruct();
  // A pooled unit reused: "Destroyed" and "Destination" back to false.
  void AnimReset();
  eng::Animator* GetAnimator() const;
  static bool HasClip(const eng::AnimationClip& clip) {
    return !clip.name.empty() || !clip.tracks.empty();
  }

 protected:
  // Applies this support unit's buffs to target, each marked as its own and lasting until
  // EndSupportBuff.
  void GiveSupportBuff(Unit& target);
  // Ends on target what this support unit gave it at buffedLevel: its own entries of stackable
  // buffs, and the shared entry of a non-stackable one unless an identical source still buffs
  // the target (sharedByAnother). They expire at the target's next step.
  void EndSupportBuff(Unit& target, int buffedLevel, bool sharedByAnother) const;
  // Raises LargestRadius for this unit's kind to its unitRadius.
  void NoteRadius();
  // The unit's fixed step (dt = the fixed step length); subclasses add their own after it.
  void UnitFixedStep(float dt);
  // A tower's set-up one frame after its creation; creeps are set up by their spawner.
  virtual void Init() {}

  CreationPtr<eng::GameObject> thisObj;
  CreationPtr<eng::Transform> thisT;
  bool turretShifted = false;
  bool resetingAim = false;
  CreationRef<eng::Animator> animator;

 private:
  eng::Routine InitOnNextFrame();
  void RandomiseOffset();
  void SetAnimTrigger(const char* name);
  void SetAnimBool(const char* name, bool value);
  // Takes dmg from the shield; the rest.
  float ApplyShieldDamage(float dmg);
  // ApplyAttack; a splashed attack skips the ground-only rule (splash reaches flyers).
  void ReceiveAttack(AttackInfo& aInfo, bool splashed);
  // One on-hit list; cache is the creep's catalogue-position cache (none: always the tower path).
  std::vector<Effect> BuildEffectOnHit(OnHitList list, const std::vector<int>& ids,
                                       std::optional<std::vector<int>>* cache);

  bool targetReset = true;
  eng::Quat turretDefaultRot{1, 0, 0, 0};
  eng::Quat barrelDefaultRot{1, 0, 0, 0};
  float aimCD = 0;
  // Creeps' catalogue positions of their on-hit effects, filled on first use and never
  // refreshed; none until then. Mines never use theirs (they always take the tower path).
  std::optional<std::vector<int>> cachedEffOnHitList;
  std::optional<std::vector<int>> cachedEffOnHitList_AOE;
  std::optional<std::vector<int>> cachedEffOnHitList_Support;
  std::optional<std::vector<int>> cachedEffOnHitList_Mine;

  // Targeting and the attack cycle.
  void ScanWith(bool bruteForce);
  void PickTargets(std::vector<Unit*>& candidates, int need);
  bool warnedNoShootObject_ = false;
  eng::RoutineHandle resetAimRoutine_;
};

std::span<const char* const> EnumNames(Unit::_UnitType*);
std::span<const char* const> EnumNames(Unit::_TargetMode*);
std::span<const char* const> EnumNames(Unit::_TargetGroup*);

}  // namespace vorn
