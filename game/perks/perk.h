#pragma once
// A permanent upgrade the player buys with perk points (or the level's resources): it grants
// a tower or an ability, changes the stats of chosen towers, abilities or status effects,
// changes life, resources, their gains and regeneration or the ability energy, or unlocks
// tower upgrades. Templates live in the perk catalogue; the perk manager plays clones.
//
// Perks that change stats answer value queries (GetMod / GetMul for one quantity and one
// template prefabID). A copy answers neutrally (0, 1, no list) until it is bought in a level,
// when SetupCallback makes it answer with its own values for the ids it applies to.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/abilities/ability_perk_query.h"
#include "game/content/td_item.h"
#include "game/units/effect.h"
#include "game/units/effect_perk_query.h"
#include "game/units/unit_perk_query.h"

namespace vorn {

class Perk : public TDItem {
 public:
  // clang-format off
  enum class _PerkType {
    NewTower, NewAbility, ModifyTower, ModifyAbility, ModifyEffect, ModifyPerkCost,
    GainLife, LifeCap, LifeRegen, LifeGainWaveCleared,
    GainRsc, RscRegen, RscGain, RscGainCreepDestroyed, RscGainWaveCleared, RscGainResourceTower,
    AbilityRscCap, AbilityRscRegen, AbilityRscGainWaveCleared,
    UnlockTowerUpgrade,
  };
  // clang-format on
  enum class _EffType { Modifier, Multiplier };
  enum class _Status { Ready, Purchased, PrereqNoMet, InsufficientPP, InsufficientWave, InsufficientLvl };

  _PerkType type = _PerkType::NewTower;
  int groupID = 0;               // authoring only
  bool hideInInspector = false;  // authoring only
  int autoUnlockOnLevel = -1;    // authoring only
  int autoUnlockOnWave = -1;     // > 0: granted once this wave number is cleared
  int cost = 0;                  // perk points
  std::vector<float> costRsc;    // resources, when the manager pays with them
  int minLevel = 0;
  int minWave = 0;
  int minPerkCount = 0;
  std::vector<int> prereq;  // perk prefabIDs; bought ones drop out as the status is asked
  bool repeatable = false;  // authoring only
  _EffType effType = _EffType::Multiplier;
  int newTowerPID = -1;
  int newAbilityPID = -1;
  int replaceTowerPID = -1;
  int replaceAbilityPID = -1;
  bool applyToAll = false;
  std::vector<int> towerPIDList;
  std::vector<int> abilityPIDList;
  std::vector<int> perkPIDList;
  std::vector<int> effectPIDList;
  Effect effect;      // stat block of the three Modify* types
  float costMul = 1;  // ModifyAbility: energy cost factor; ModifyPerkCost: price factor
  float gain = 0;
  std::vector<float> gainList;
  bool unlockAllUpgrade = false;
  std::vector<int> towerUpgradeList;
  _Status status = _Status::Ready;
  int purchasedCount = 0;  // authored; the game never changes it

  void VisitFields(eng::FieldVisitor& v) override;

  // Same item and authored fields, fresh lists and effect; Ready, neutral value functions.
  Perk Clone() const;

  bool IsPurchased() const { return status == _Status::Purchased; }
  _Status UpdateStatus();
  bool IsAvailable() { return UpdateStatus() == _Status::Ready; }
  void VerifyPrereq();
  std::string GetDespUnavailable() const;
  bool HasSufficientRsc() const;
  int GetPurchaseCost() const;
  std::vector<float> GetPurchaseCostRsc() const;
  // Pays when useRsc, marks the perk bought and, in a level, applies it. Refuses (Ready,
  // nothing changed) only when the payment itself fails; the price is the caller's check.
  _Status Purchase(bool useRsc);
  bool CheckID(int prefabID) const;

  bool UseStats() const;
  bool UseGainValue() const;
  bool UseGainList() const;
  bool IsRscGain() const;
  bool IsForPerk() const { return type == _PerkType::ModifyPerkCost; }
  bool IsMultiplier() const { return effType == _EffType::Multiplier; }
  bool SupportModNMul() const;

  // Value functions: neutral (0 / 1 / none) until SetupCallback.
  float GetMod(UnitPerkStat stat, int prefabID) const;
  float GetMul(UnitPerkStat stat, int prefabID) const;
  float GetMod(AbilityPerkStat stat, int prefabID) const;
  float GetMul(AbilityPerkStat stat, int prefabID) const;
  std::optional<std::vector<float>> GetModCostRsc(int prefabID) const;
  std::optional<std::vector<float>> GetMulCostRsc(int prefabID) const;
  std::optional<std::vector<float>> GetModRscGain(int prefabID) const;
  std::optional<std::vector<float>> GetMulRscGain(int prefabID) const;
  std::optional<std::vector<int>> GetOverrideOnHitEff(OnHitList list, int prefabID) const;
  std::optional<std::vector<int>> GetAppendOnHitEff(OnHitList list, int prefabID) const;
  // Perk-price queries; only a bought ModifyPerkCost perk answers them.
  std::vector<float> GetCost(int prefabID) const;
  float GetCostMul(int prefabID) const;

  void SetupCallback();

 private:
  enum class Answers { Neutral, Modifier, Multiplier };
  Answers answers_ = Answers::Neutral;  // which value functions SetupCallback installed
  bool answersPerkCost_ = false;

  bool Answering(Answers kind, int id) const { return answers_ == kind && CheckID(id); }
  std::optional<std::vector<float>> ListAnswer(Answers kind, int prefabID,
                                               const std::vector<float>& src) const;
  void ApplyEffect();
  void TopUpStandingTowers() const;
};

std::span<const char* const> EnumNames(Perk::_PerkType*);
std::span<const char* const> EnumNames(Perk::_EffType*);
std::span<const char* const> EnumNames(Perk::_Status*);

}  // namespace vorn
