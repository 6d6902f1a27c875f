#pragma once
// The enemy unit. It walks the path network section by section with a sideways offset,
// follows the grid route across walkable platforms, turns back when a tower cuts its way and
// takes a new route when a tower reshapes it, costs life at a destination (or walks a loop
// again), can stop to attack towers, buff nearby creeps or spawn creeps, and pays its bounty
// when destroyed. Creeps come from the object pool; Init starts every use from a clean state.
//
// Points of a section (subPath) are the path's own points; the creep walks to each point plus
// its offset vector, which is recomputed after every waypoint.

#include <span>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"
#include "game/paths/path_walker.h"
#include "game/units/unit.h"

namespace vorn {

class Path;

class UnitCreep : public Unit, public PathWalker {
  ENG_COMPONENT(UnitCreep)

 public:
  // Authoring classification only; the game reads the four flags.
  enum class _CreepType { Default, Turret, AOE, Support, Spawner };
  // None: on the path line. Simple: a fixed random offset. AlignToPath: a sideways offset
  // perpendicular to the walking direction, mitred at corners (every creep on the same side).
  enum class _PathOffsetMode { None, Simple, AlignToPath };

  // Scaling of creeps spawned by this creep, from this creep's values; a negative multiplier
  // keeps the spawned creep's template value.
  struct SubUnitOverride {
    float mulHP = 0.5f;
    float mulSH = 0.5f;
    float mulSpd = 0.5f;
    float mulExp = 0.5f;
    float mulRsc = 0.5f;

    void VisitFields(eng::FieldVisitor& v) {
      v("mulHP", mulHP)("mulSH", mulSH)("mulSpd", mulSpd)("mulExp", mulExp)("mulRsc", mulRsc);
    }
    // The scaled value, or -1 for no override.
    float GetHP(const UnitCreep* unit) const;
    float GetSH(const UnitCreep* unit) const;
    float GetSpd(const UnitCreep* unit) const;
    int GetExp(const UnitCreep* unit) const;
    // A scaled copy of the unit's bounty (halves to even); overrideList unchanged when mulRsc
    // is negative.
    const std::vector<int>* GetRsc(const UnitCreep* unit, const std::vector<int>* overrideList,
                                   std::vector<int>& out) const;
  };

  _CreepType creepType = _CreepType::Default;
  bool isTurret = false;
  bool isAOE = false;
  bool isSupport = false;
  bool isSpawner = false;

  int waveIdx = 0;
  eng::Ref<Path> path;  // none once it left the network
  int wpIdx = 0;        // section of path being walked
  int subWpIdx = 0;     // point of subPath being walked to

 private:
  // What every fixed step reads, kept together.
  std::vector<eng::Vec3> subPath;
  eng::Vec3 targetPos{0};
  eng::Vec3 lastTargetPos{0};
  float pathOffset = 0;
  eng::Vec3 pathOffsetV{0};
  float currentSpeed = 0;
  float speedMultiplier = 1;
  float animSpeed_ = -1;  // the move speed the animator was last given
  float stopToAttackCD = 0;
  bool leftPlay_ = false;  // destroyed or arrived in the current use

 public:
  bool reverse = false;

  bool flying = false;
  bool faceTravelingDir = true;
  bool snapToDir = true;
  float rotateSpeed = 12;
  _PathOffsetMode pathOffsetMode = _PathOffsetMode::AlignToPath;

  bool stopToAttack = false;
  int attackLimitPerStop = 3;  // 0 or less: no limit
  float stopToAttackCooldown = 3;

  float lifeGainedOnDestroyedChance = 0;
  int lifeGainedOnDestroyed = 0;
  int expGainOnDestroyed = 0;  // no game rule uses it
  std::vector<int> rscGainOnDestroyed;
  int lifeLostOnDestination = 1;

  VisualObject effectSpawn;
  VisualObject effectDestroyed;
  VisualObject effectDestination;
  eng::AssetRef<eng::AudioClip> soundSpawn;
  eng::AssetRef<eng::AudioClip> soundDestroyed;
  eng::AssetRef<eng::AudioClip> soundDestination;

  std::vector<eng::Ref<UnitCreep>> supportTgtList;  // creeps this one buffs
  std::vector<eng::Ref<UnitCreep>> supportSrcList;  // support creeps buffing this one

  eng::Ref<UnitCreep> spawnerPrefab;
  int spawnerCount = 1;
  SubUnitOverride spawnerOverride;
  eng::Ref<UnitCreep> spawnOnDestroyed;
  int sodCount = 1;
  SubUnitOverride sodOverride;

  void VisitFields(eng::FieldVisitor& v) override;
  // The unit's rules, and: every level's speed above 0 (a creep that never arrives holds its
  // wave open) and at most kMaxSpeed (3 instead); the life it takes or gives and its bounty
  // not negative.
  void CheckFields(eng::FieldCheck& check) override;
  static constexpr float kMaxSpeed = 1000;
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // Unit queries.
  _UnitType GetUnitType() const override { return _UnitType::Creep; }
  bool IsCreep() const override { return true; }
  UnitCreep* GetCreep() override { return this; }
  bool IsTurret() const override { return isTurret; }
  bool IsAOE() const override { return isAOE; }
  bool IsSupport() const override { return isSupport; }
  bool IsSpawner() const override { return isSpawner; }
  bool IsFlying() const override { return flying; }
  bool CreepIsOnAttackCD() const override { return stopToAttack && stopToAttackCD > 0; }
  // Called by the attack cycle after each attack.
  void CreepAttackCount() override;
  float GetCreepSpeedMul() const override { return speedMultiplier; }
  float GetPathDist() const override;
  int GetWPIdx() const override { return wpIdx; }
  int GetSubWPIdx() const override { return subWpIdx; }
  float GetDistToTargetPos() const override;
  float GetMoveAngle() const override;
  void Destroyed(bool spawnEffDestroyed, bool destroyedByAttack) override;

  using Unit::Init;
  // Starts walking: wave, path, section and point (negative: 0), placed at the path's start
  // when resetPos, walking backward when rr, with the paths already walked and the points of
  // the current section when given (a creep spawned by a creep inherits them).
  void Init(int waveIndex, Path* p, int wpIndex, int subWpIndex, bool resetPos, bool rr,
            const std::vector<eng::Ref<Path>>* prevP, const std::vector<eng::Vec3>* sPath);

  // Wave overrides of the current level's stats; v <= 0 (or a null list) restores the saved
  // template value. The Reset twins undo an override.
  void SetHP(float v);
  void SetSH(float v);
  void SetSpeed(float v);
  void ResetHP();
  void ResetSH();
  void ResetSpeed();
  void SetRscGainOnDestroy(const std::vector<int>* list);
  void ResetRscGainOnDestroy();

  // PathWalker: a new route across the current platform; turning back.
  void ForceAltPath() override;
  void Reverse() override;
  void ClearReverse();
  void SetAlternatePath(std::vector<eng::Vec3> aPath) { altPath = std::move(aPath); }
  eng::Vec3 GetTargetPos() const override { return targetPos; }
  eng::Vec3 GetLastTargetPos() const override { return lastTargetPos; }

  // Ends every buff this support creep gives / the buff it gives to `creep`.
  void SupportClearAllTarget();
  void ClearBuffOnTarget(UnitCreep* creep);

  // Inspection (tests, tools).
  const std::vector<eng::Vec3>& GetSubPath() const { return subPath; }
  const std::vector<eng::Ref<Path>>& GetPrevPathList() const { return prevPathList; }
  eng::Vec3 GetPathOffsetV() const { return pathOffsetV; }
  float GetPathOffset() const { return pathOffset; }
  float GetCurrentSpeed() const { return currentSpeed; }
  int GetAttackLimitPerStopCounter() const { return attackLimitPerStopCounter; }
  float GetStopToAttackCD() const { return stopToAttackCD; }
  // Destroyed or arrived in the current use (it may still show its last animation).
  bool HasLeftPlay() const { return leftPlay_; }
  // Walks one fixed step of dt seconds (what the fixed step does when not stunned).
  void Move(float dt);

 private:
  // Flying creep that takes the straight flying line across platforms.
  bool UseBypass() const;
  // The stat block of the current level (statsList is never empty after creation).
  Stats& LevelStats();
  void NextWaypoint();
  void MoveReverseReachWaypoint();
  void ReachDestination();
  void UpdateAlignedOffset();
  // The point after the current target (before it when reversing); false when there is none.
  bool NextPointForOffset(const eng::Vec3& t, eng::Vec3& n) const;
  void FaceStartDirection(const Path* p);
  void TurretStep();
  void SpecialBehaviours();
  void SupportStep();
  void SpawnCreeps(UnitCreep* prefab, int count, const SubUnitOverride& ovr);
  // Leaving play (destroyed or arrived): buffs given and taken end, effects go.
  void LeavePlay();
  void LeavePath();
  void RemoveFromSupportSources();

  int attackLimitPerStopCounter = 0;
  double lastAttackTime = -1e9;
  float cachedHP = -1;
  float cachedSH = -1;
  float cachedSpd = -1;
  std::vector<int> cachedRscOnDestroy;
  bool rscCached_ = false;  // cachedRscOnDestroy holds a saved bounty (which may be empty)
  std::vector<eng::Vec3> altPath;
  std::vector<eng::Ref<Path>> prevPathList;  // most recent last
  eng::Vec3 lastPathOffsetV{0};
  eng::Ref<Path> lastPath_;  // the path a destroyed creep was on, for the creeps it spawns
};

std::span<const char* const> EnumNames(UnitCreep::_CreepType*);
std::span<const char* const> EnumNames(UnitCreep::_PathOffsetMode*);

}  // namespace vorn
