#pragma once
// The player's building: a unit that stands on a node of a build platform, takes time to
// construct, can be upgraded (to its next level or into another tower type), sold for a
// refund, and destroyed by creeps. Besides the turret attack cycle it can run three more
// functions on their own timers (area pulse, mine, resource production), buff other towers
// in range (support) or only block the way. The tower manager creates, registers and
// unregisters towers; this class gives a tower its own life.
//
// One construction runs at a time (build, level upgrade or sale); while it runs the tower
// neither targets nor attacks nor runs its functions, but it can be attacked. A construction
// ends exactly once, and a destroyed tower does nothing more (no refund, no level-up, no
// second removal).

#include <span>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/audio/audio_clip.h"
#include "game/paths/grid_tower.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/unit.h"

namespace vorn {

class BuildPlatform;

class UnitTower : public Unit, public GridTower {
  ENG_COMPONENT(UnitTower)

 public:
  // Authoring classification only; the logic reads the five flags.
  enum class _TowerType { Turret, AOE, Support, Resource, Mine, Block };
  // Which creeps the tower may target and pulse: the spawn manager's range groups.
  // What the current construction does when it ends.
  enum class _ConstructState { Build, Sell, Upgrade };

  _TowerType towerType = _TowerType::Turret;
  bool isTurret = true;
  bool isAOE = false;
  bool isSupport = false;
  bool isResource = false;
  bool isMine = false;
  _TargetGroup targetGroup = _TargetGroup::All;
  bool isPreview = false;  // a placement preview: no logic runs
  bool prebuilt = false;   // every construction finishes at the next step
  bool disableSelling = false;
  int lifeCostOnDestroyed = 0;   // life lost when creeps destroy it
  bool hideInInspector = false;  // kept out of the build list

 private:
  float constructDuration = 1;  // length of the current construction or sale
  float constructRemained = 1;  // time left of it; above 0: in construction, below 0: idle

 public:
  _ConstructState constructState = _ConstructState::Build;
  int limitInScene = 0;  // towers of this type standing at once; 0 or less: no limit

 private:
  int typeID = -1;  // type key for counting; the template's prefabID unless kept through an upgrade

 public:
  bool destroyOnTrigger = true;  // a mine goes with its first trigger
  VisualObject effectBuilding;
  VisualObject effectBuilt;
  VisualObject effectSold;
  VisualObject effectDestroyed;
  eng::AssetRef<eng::AudioClip> soundBuilding;
  eng::AssetRef<eng::AudioClip> soundBuilt;
  eng::AssetRef<eng::AudioClip> soundUpgrading;
  eng::AssetRef<eng::AudioClip> soundUpgraded;
  eng::AssetRef<eng::AudioClip> soundSold;
  eng::AssetRef<eng::AudioClip> soundDestroyed;
  float radius = 0.5f;  // footprint in free-form placement

 private:
  bool isUpgrading = false;  // the current construction is a level upgrade

 public:
  std::vector<eng::Ref<UnitTower>> supportTgtList;  // support tower: the towers it buffs
  std::vector<eng::Ref<UnitTower>> supportSrcList;  // the support towers buffing this one
  eng::Ref<BuildPlatform> buildPlatform;            // set by the tower manager
  int nodeID = 0;
  bool unlockUpgradeViaPerk = false;                  // upgrades into other towers need a perk
  std::vector<eng::Ref<UnitTower>> upgradeTowerList;  // tower templates it can become

 private:
  double lastReadyForUpgradeCall = -1;   // game time of the last unlock look-up; -1: none yet
  std::vector<int> readyForUpgradeList;  // indices into upgradeTowerList that perks unlocked

 public:
  void VisitFields(eng::FieldVisitor& v) override;
  void CheckFields(eng::FieldCheck& check) override;
  void Awake() override;
  void FixedUpdate() override;

  // Unit queries.
  _UnitType GetUnitType() const override { return _UnitType::Tower; }
  bool IsTower() const override { return true; }
  UnitTower* GetTower() override { return this; }
  bool IsPreview() const override { return isPreview; }
  bool IsTurret() const override { return isTurret; }
  bool IsAOE() const override { return isAOE; }
  bool IsSupport() const override { return isSupport; }
  bool IsResource() const override { return isResource; }
  bool IsMine() const override { return isMine; }
  _TargetGroup GetTargetGroup() const override { return targetGroup; }
  bool InConstruction() const override { return constructRemained > 0; }
  bool OwnsCollider(const eng::Collider* c) const override;
  // A tower that only blocks the way.
  bool IsBlock() const { return !isTurret && !isAOE && !isSupport && !isResource && !isMine; }
  // Destroyed already (sold, triggered, or brought down), though its object may linger for
  // the destroyed animation.
  bool IsRemoved() const { return removed_; }

  // Starts construction: a new tower, or a level upgrade (paid by the caller).
  void Build(bool isUpgrade);
  // Starts a sale; false when selling is disabled, a sale already runs or the tower is gone.
  bool Sell();
  // A level upgrade (paid here), or the replacement by entry upgradeIdx of upgradeTowerList
  // (paid through the tower manager). Refused (false, nothing changed) when the payment would
  // fail, the option does not exist, a construction is under way or the replacement would cut
  // every creep route.
  bool Upgrade(int upgradeIdx);
  // 0: a next level exists; 1: no next level but upgradeTowerList is not empty; -1: none.
  int GetUpgradeType() const;
  int GetUpgradeOptionCount() const;
  UnitTower* GetUpgradeTower(int idx) const;
  bool ReadyForUpgrade(int idx);
  std::vector<float> GetUpgradeCost(int upgradeIdx) const;
  // Build price of level lvl (the current level when lvl <= -1) with the perk terms.
  std::vector<float> GetCost(int lvl = -1) const;
  std::vector<float> GetSellValue() const;
  float GetBuildDuration(int lvl) const;
  // With the sell-duration perk terms; a sale itself takes the level's authored sellDuration.
  float GetSellDuration(int lvl) const;
  // 0..1 of the current construction (a sale counts down from 1); 1 when idle or instant.
  float GetConstructionStatus() const;
  int GetDisplayLevel() const { return isUpgrading ? level + 2 : level + 1; }
  int GetTypeID() const { return typeID >= 0 ? typeID : prefabID; }
  void SetTypeID(int ID) { typeID = ID; }
  void SetBuildPoint(BuildPlatform* platform, int ID);
  _ConstructState GetConstructState() const { return constructState; }
  bool IsUpgrading() const { return isUpgrading; }

  // Support buffs: effects of unlimited duration on towers in range.
  void SupportBuffTower(UnitTower* tower);
  void SupportUnbuffTower(UnitTower* tower, bool removeFromList);
  // A tower entered / left play: set up or end the support links (from the tower manager).
  static void NewTower(UnitTower* tower);
  static void RemoveTower(UnitTower* tower);

  void Destroyed(bool spawnEffDestroyed, bool destroyedByAttack) override;

 protected:
  void Init() override;

 private:
  void ConstructionStep(float dt);
  void EndConstruction();
  void TowerFunctions();
  void FireMiscEffect(const VisualObject& vObj);
  eng::Routine FireMiscEffectRoutine(VisualObject vObj);
  // Cost list of a level of `t` (its current one when lvl <= -1) with the perk terms of t's
  // template.
  static std::vector<float> CostWithPerks(const UnitTower* t, int lvl);
  // The level `target` was buffed with by this tower, or -1 when it is not buffed by it.
  int BuffLevelOn(const UnitTower* target) const;
  // Pooled copies (shots, visuals) parented under this tower go back to the scene root so
  // that they outlive it.
  void ReleasePooledChildren();
  bool ReplaceWith(int upgradeIdx);

  std::vector<int> supportTgtLevel_;  // the level each entry of supportTgtList was buffed with
  bool initialised_ = false;          // Init ran; constructions count from then on
  bool constructionGiven_ = false;    // a construction or sale was started (Init leaves it)
  bool removed_ = false;
};

std::span<const char* const> EnumNames(UnitTower::_TowerType*);
std::span<const char* const> EnumNames(UnitTower::_ConstructState*);

}  // namespace vorn
