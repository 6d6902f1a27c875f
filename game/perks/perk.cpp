/*
 * Decides whether a perk can be bought, takes its price and puts its effect into play.
 * UpdateStatus sets the status, Purchase pays and marks the perk bought, and ApplyEffect then
 * either acts on the game systems at once or registers the prefabID with PerkManager. Registered
 * stat perks work by being asked later: SetupCallback sets answers_, after which the GetMod and
 * GetMul families return the perk's own values for ids that CheckID accepts. Outside a level
 * Purchase stops before ApplyEffect, so those queries stay neutral there.
 */
#include "game/perks/perk.h"

#include <algorithm>

#include "game/abilities/ability_manager.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/core/rounding.h"
#include "game/core/rsc_manager.h"
#include "game/perks/perk_db.h"
#include "game/perks/perk_manager.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/unit_tower.h"

namespace vorn {

// The unnamed pointer only selects the overload and is never read. The names stand in the order of
// the enum's values, so a new perk type has to be inserted at the same position in both places.
std::span<const char* const> EnumNames(Perk::_PerkType*) {
  static const char* const names[] = {"NewTower",
                                      "NewAbility",
                                      "ModifyTower",
                                      "ModifyAbility",
                                      "ModifyEffect",
                                      "ModifyPerkCost",
                                      "GainLife",
                                      "LifeCap",
                                      "LifeRegen",
                                      "LifeGainWaveCleared",
                                      "GainRsc",
                                      "RscRegen",
                                      "RscGain",
                                      "RscGainCreepDestroyed",
                                      "RscGainWaveCleared",
                                      "RscGainResourceTower",
                                      "AbilityRscCap",
                                      "AbilityRscRegen",
                                      "AbilityRscGainWaveCleared",
                                      "UnlockTowerUpgrade"};
  return names;
}
std::span<const char* const> EnumNames(Perk::_EffType*) {
  static const char* const names[] = {"Modifier", "Multiplier"};
  return names;
}
// Follows the order of _Status, as the other name tables follow their enums.
std::span<const char* const> EnumNames(Perk::_Status*) {
  static const char* const names[] = {"Ready",          "Purchased",        "PrereqNoMet",
                                      "InsufficientPP", "InsufficientWave", "InsufficientLvl"};
  return names;
}

namespace {

bool Contains(const std::vector<int>& list, int id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// The stat of a perk's effect block that answers for a unit stat.
float StatValue(const Stats& s, UnitPerkStat stat) {
  // There is no default case, so a compiler that warns about unhandled enum values can point out a
  // stat added to UnitPerkStat but not here. At run time such a value falls through to the 0 at
  // the end.
  switch (stat) {
    case UnitPerkStat::HP:
      return s.hp;
    case UnitPerkStat::SH:
      return s.sh;
    case UnitPerkStat::SHRegen:
      return s.shRegen;
    case UnitPerkStat::SHStagger:
      return s.shStagger;
    case UnitPerkStat::DmgMin:
      return s.damageMin;
    case UnitPerkStat::DmgMax:
      return s.damageMax;
    case UnitPerkStat::AttackRange:
      return s.attackRange;
    case UnitPerkStat::AOE:
      return s.aoeRange;
    case UnitPerkStat::CD:
      return s.cooldown;
    case UnitPerkStat::Hit:
      return s.hit;
    case UnitPerkStat::Crit:
      return s.critChance;
    case UnitPerkStat::CritMul:
      return s.critMultiplier;
    case UnitPerkStat::DmgMin_AOE:
      return s.damageMin_AOE;
    case UnitPerkStat::DmgMax_AOE:
      return s.damageMax_AOE;
    case UnitPerkStat::AttackRange_AOE:
      return s.attackRange_AOE;
    case UnitPerkStat::CD_AOE:
      return s.cooldown_AOE;
    case UnitPerkStat::Hit_AOE:
      return s.hit_AOE;
    case UnitPerkStat::Crit_AOE:
      return s.critChance_AOE;
    case UnitPerkStat::CritMul_AOE:
      return s.critMultiplier_AOE;
    case UnitPerkStat::AttackRange_Support:
      return s.attackRange_Support;
    case UnitPerkStat::DmgMin_Mine:
      return s.damageMin_Mine;
    case UnitPerkStat::DmgMax_Mine:
      return s.damageMax_Mine;
    case UnitPerkStat::AOE_Mine:
      return s.aoeRange_Mine;
    case UnitPerkStat::CD_Mine:
      return s.cooldown_Mine;
    case UnitPerkStat::Hit_Mine:
      return s.hit_Mine;
    case UnitPerkStat::Crit_Mine:
      return s.critChance_Mine;
    case UnitPerkStat::CritMul_Mine:
      return s.critMultiplier_Mine;
    case UnitPerkStat::CD_Rsc:
      return s.cooldown_Rsc;
    case UnitPerkStat::Dodge:
      return s.dodge;
    case UnitPerkStat::DmgReduc:
      return s.dmgReduc;
    case UnitPerkStat::CritReduc:
      return s.critReduc;
    case UnitPerkStat::EffOnHitChance:
      return s.effectOnHitChance;
    case UnitPerkStat::EffOnHitChance_AOE:
      return s.effectOnHitChance_AOE;
    case UnitPerkStat::EffOnHitChance_Mine:
      return s.effectOnHitChance_Mine;
    case UnitPerkStat::BuildDur:
      return s.buildDuration;
    case UnitPerkStat::SellDur:
      return s.sellDuration;
  }
  return 0;
}

}  // namespace

void Perk::VisitFields(eng::FieldVisitor& v) {
  // Base fields go first, then the perk's own. The answering state (answers_, answersPerkCost_) is
  // not visited, because it comes from ApplyEffect and not from data.
  TDItem::VisitFields(v);
  v("type", type)("groupID", groupID)("hideInInspector", hideInInspector)(
      "autoUnlockOnLevel", autoUnlockOnLevel)("autoUnlockOnWave", autoUnlockOnWave)("cost", cost)(
      "costRsc", costRsc)("minLevel", minLevel)("minWave", minWave)("minPerkCount", minPerkCount)(
      "prereq", prereq)("repeatable", repeatable)("effType", effType)("newTowerPID", newTowerPID)(
      "newAbilityPID", newAbilityPID)("replaceTowerPID", replaceTowerPID)(
      "replaceAbilityPID", replaceAbilityPID)("applyToAll", applyToAll)("towerPIDList", towerPIDList)(
      "abilityPIDList", abilityPIDList)("perkPIDList", perkPIDList)("effectPIDList", effectPIDList)(
      "effect", effect)("costMul", costMul)("gain", gain)("gainList", gainList)(
      "unlockAllUpgrade", unlockAllUpgrade)("towerUpgradeList", towerUpgradeList)("status", status)(
      "purchasedCount", purchasedCount);
}

// Copies field by field, so a new authored field must be added here or clones lose it. status,
// purchasedCount and the answering state are left out on purpose of the copy: they keep their
// defaults, and a clone of a bought perk starts unbought.
Perk Perk::Clone() const {
  Perk p;
  TDItem::Clone(*this, p);
  p.type = type;
  p.groupID = groupID;
  p.hideInInspector = hideInInspector;
  p.autoUnlockOnLevel = autoUnlockOnLevel;
  p.autoUnlockOnWave = autoUnlockOnWave;
  p.cost = cost;
  p.costRsc = costRsc;
  p.minLevel = minLevel;
  p.minWave = minWave;
  p.minPerkCount = minPerkCount;
  p.prereq = prereq;
  p.repeatable = repeatable;
  p.effType = effType;
  p.newTowerPID = newTowerPID;
  p.newAbilityPID = newAbilityPID;
  p.replaceTowerPID = replaceTowerPID;
  p.replaceAbilityPID = replaceAbilityPID;
  p.applyToAll = applyToAll;
  p.towerPIDList = towerPIDList;
  p.abilityPIDList = abilityPIDList;
  p.perkPIDList = perkPIDList;
  p.effectPIDList = effectPIDList;
  p.effect = effect.Clone();
  p.costMul = costMul;
  p.gain = gain;
  p.gainList = gainList;
  p.unlockAllUpgrade = unlockAllUpgrade;
  p.towerUpgradeList = towerUpgradeList;
  return p;
}

// Each failed check overwrites the one before, so the last failure is the one reported: a missing
// prerequisite wins over the perk count, that over the wave, and the wave over the level. With
// minWave 5 at wave index 1 and one prerequisite still unbought, the result is PrereqNoMet.
Perk::_Status Perk::UpdateStatus() {
  // Bought is final. Without this return a bought perk would be rated Ready again and could be
  // offered a second time.
  if (status == _Status::Purchased) return status;
  _Status s = _Status::Ready;
  if (minLevel > 0 && GameControl::GetHighestLevelID() < minLevel) s = _Status::InsufficientLvl;
  // The wave index is zero-based and minWave counts from 1: minWave 5 is met from index 4 on,
  // since 4 + 1 is not below 5.
  if (minWave > 0 && SpawnManager::GetCurrentWaveIndex() + 1 < minWave) s = _Status::InsufficientWave;
  if (minPerkCount >= 0 && PerkManager::GetPurchasedPerkCount() < minPerkCount) s = _Status::InsufficientPP;
  // Has to run before the emptiness test, because it removes the bought ids from prereq; what is
  // left is exactly what is still missing.
  VerifyPrereq();
  if (!prereq.empty()) s = _Status::PrereqNoMet;
  status = s;
  return status;
}

// Hands over the perk's own list, which is shortened in place. Without a manager instance nothing
// is removed, and the perk stays locked behind its prerequisites.
void Perk::VerifyPrereq() {
  PerkManager::VerifyPerkPrereq(prereq);
}

// Explains the status stored by the last UpdateStatus and does not refresh it, so ask for the
// status first. Ready and Purchased have nothing to explain and give no text.
std::string Perk::GetDespUnavailable() const {
  switch (status) {
    case _Status::PrereqNoMet: {
      std::string text = "require ";
      for (std::size_t i = 0; i < prereq.size(); ++i) {
        if (i > 0) text += ", ";
        // An id that the catalogue does not know is shown as its number, so the list still names
        // every missing prerequisite.
        const Perk* p = Perk_DB::GetPrefab(prereq[i]);
        text += p ? p->name : std::to_string(prereq[i]);
      }
      return text;
    }
    case _Status::InsufficientPP:
      return "available after " + std::to_string(minPerkCount) + " perks has been purchased";
    case _Status::InsufficientWave:
      return "available after wave " + std::to_string(minWave);
    case _Status::InsufficientLvl:
      return "available in later game";
    default:
      return "";
  }
}

// Tests the same currency and the same computed price that Purchase will charge; the two must keep
// choosing by UseRscManagerForCost alike.
bool Perk::HasSufficientRsc() const {
  if (PerkManager::UseRscManagerForCost()) return RscManager::HasSufficientRsc(GetPurchaseCostRsc());
  return PerkManager::HasSufficientRsc(static_cast<float>(GetPurchaseCost()));
}

// Computed anew at each call, so a price perk bought in between counts at once. A cost of 10 with
// a factor of 0.5 gives 5; the product is formed in double and rounded to whole points.
int Perk::GetPurchaseCost() const {
  return RoundToInt(static_cast<double>(cost) * PerkManager::GetPerkCostMul(prefabID, 1));
}

std::vector<float> Perk::GetPurchaseCostRsc() const {
  // Works on a copy, so the authored costRsc stays the base for the next price.
  std::vector<float> price = costRsc;
  return RscManager::ApplyMultiplier(price, PerkManager::GetPerkCost(prefabID, {}));
}

// With useRsc false nothing is charged, which is how wave unlocks and perks replayed at level
// start come in. Neither the status nor the prerequisites are tested here, and a second call on a
// bought perk would apply its effect again, so callers choose the perk with care.
Perk::_Status Perk::Purchase(bool useRsc) {
  if (useRsc) {
    // A payment that fails refuses the purchase instead of granting it for free.
    if (PerkManager::UseRscManagerForCost()) {
      // The status is still what it was before the call, which tells _PurchasePerk that the
      // purchase did not happen.
      if (!RscManager::SpendRsc(GetPurchaseCostRsc())) return status;
    } else {
      // Kept in a local so that the amount tested and the amount spent are the same number.
      const int price = GetPurchaseCost();
      if (!PerkManager::HasSufficientRsc(static_cast<float>(price))) return status;
      PerkManager::SpendRsc(price);
    }
  }
  // Set in the menu as well: PerkManager records bought perks by this status, and the next level
  // applies them from that record.
  status = _Status::Purchased;
  if (!PerkManager::InGameScene()) return status;  // the perk menu: applied when a level starts
  ApplyEffect();
  return status;
}

// Runs once per purchase or replay. Depending on the type it calls a game system directly,
// registers the prefabID for later queries, or adds to running totals in PerkManager. Where both
// forms exist, mul picks the multiplying one over the adding one.
void Perk::ApplyEffect() {
  const bool mul = IsMultiplier();
  switch (type) {
    case _PerkType::NewTower:
      TowerManager::AddBuildable(newTowerPID, replaceTowerPID);
      break;
    case _PerkType::NewAbility:
      AbilityManager::AddAbility(newAbilityPID, replaceAbilityPID);
      break;
    // Registration alone has no effect on stats: the perk keeps answering 0 or 1 until
    // SetupCallback has run. Towers already built are then handled separately.
    case _PerkType::ModifyTower:
      PerkManager::AddUnitPerkID(prefabID);
      SetupCallback();
      TopUpStandingTowers();
      break;
    case _PerkType::ModifyAbility:
      PerkManager::AddAbilityPerkID(prefabID);
      SetupCallback();
      break;
    case _PerkType::ModifyEffect:
      PerkManager::AddEffectPerkID(prefabID);
      SetupCallback();
      break;
    // Uses its own flag instead of SetupCallback, because GetCost and GetCostMul answer in the
    // same way for either effType.
    case _PerkType::ModifyPerkCost:
      PerkManager::AddPerkPerkID(prefabID);
      answersPerkCost_ = true;
      break;
    case _PerkType::GainLife:
      // The cast drops the fraction: a gain of 2.9 gives 2 lives.
      GameControl::GainLife(static_cast<int>(gain));
      break;
    case _PerkType::LifeCap:
      GameControl::ModifyLifeCap(static_cast<int>(gain));
      break;
    case _PerkType::LifeRegen:
      if (mul)
        GameControl::ModifyLifeRegenMultiplier(gain);
      else
        GameControl::ModifyLifeRegen(gain);
      break;
    // Totals build up over several perks: two multipliers of 1.5 scale the life gain by 2.25,
    // while two modifiers of 2 add 4.
    case _PerkType::LifeGainWaveCleared:
      if (mul)
        PerkManager::lifeGainOnWaveClearedMul *= gain;
      else
        PerkManager::lifeGainOnWaveClearedMod += RoundToInt(gain);
      break;
    // A single payment of gainList at the moment of purchase, with nothing registered for later.
    case _PerkType::GainRsc:
      RscManager::GainRsc(gainList, RscManager::_GainType::Generic);
      break;
    case _PerkType::RscRegen:
      if (mul)
        RscManager::ModifyRegenMulRate(gainList);
      else
        RscManager::ModifyRegenModRate(gainList);
      break;
    // RscGainWaveCleared is value 14 and RscGain value 12, so the source becomes gain type 2.
    // Inserting a type between these four, or reordering the gain types, would credit the wrong
    // source.
    case _PerkType::RscGain:
    case _PerkType::RscGainCreepDestroyed:
    case _PerkType::RscGainWaveCleared:
    case _PerkType::RscGainResourceTower: {
      // The four gain perk types follow the order of the gain types.
      const auto source =
          static_cast<RscManager::_GainType>(static_cast<int>(type) - static_cast<int>(_PerkType::RscGain));
      // The scalar gain and the per-resource gainList are recorded side by side, so one perk can
      // use either or both.
      if (mul) {
        PerkManager::AddRscGainMul(source, gain);
        PerkManager::AddRscGainMulList(source, gainList);
      } else {
        PerkManager::AddRscGainMod(source, static_cast<int>(gain));
        PerkManager::AddRscGainModList(source, gainList);
      }
      break;
    }
    case _PerkType::AbilityRscCap: {
      const int v = RoundToInt(gain);
      if (mul)
        AbilityManager::MultiplyRscCap(static_cast<float>(v));
      else
        AbilityManager::ModifyRscCap(v);
      break;
    }
    case _PerkType::AbilityRscRegen:
      if (mul)
        AbilityManager::ModifyRscRegenMultiplier(gain);
      else
        AbilityManager::ModifyRscRegen(gain);
      break;
    case _PerkType::AbilityRscGainWaveCleared:
      if (mul)
        PerkManager::abRscGainOnWaveClearedMul *= gain;
      else
        PerkManager::abRscGainOnWaveClearedMod += RoundToInt(gain);
      break;
    case _PerkType::UnlockTowerUpgrade:
      PerkManager::AddTowerUpgradePerkID(prefabID);
      break;
  }
}

void Perk::TopUpStandingTowers() const {
  std::vector<eng::Ref<UnitTower>>* towers = TowerManager::GetActiveTowerList();
  // Without a tower list there is nothing standing to adjust, and the purchase itself still
  // counts.
  if (!towers) return;
  const Stats& s = effect.stats;
  for (const eng::Ref<UnitTower>& ref : *towers) {
    UnitTower* t = ref.get();
    if (!t) continue;
    if (IsMultiplier()) {
      // A level beyond the end reads the last entry: level 5 with three entries uses entry 2. The
      // list needs at least one entry, as the upper bound is its size minus one.
      const Stats& lvl = t->statsList[std::clamp<std::size_t>(t->level, 0, t->statsList.size() - 1)];
      if (s.hp > 1) t->hp += lvl.hp * s.hp;
      if (s.sh > 1) t->sh += lvl.sh * s.sh;
    } else {
      // A flat bonus goes straight onto the tower's hp and sh; a zero or negative value leaves
      // them alone.
      if (s.hp > 0) t->hp += s.hp;
      if (s.sh > 0) t->sh += s.sh;
    }
  }
}

// applyToAll is tested before the type, so it also accepts ids for types that have no list.
// Otherwise only the list belonging to the type counts, and an empty list matches nothing.
bool Perk::CheckID(int id) const {
  if (applyToAll) return true;
  switch (type) {
    case _PerkType::ModifyTower:
    case _PerkType::UnlockTowerUpgrade:
      return Contains(towerPIDList, id);
    case _PerkType::ModifyAbility:
      return Contains(abilityPIDList, id);
    case _PerkType::ModifyEffect:
      return Contains(effectPIDList, id);
    case _PerkType::ModifyPerkCost:
      return Contains(perkPIDList, id);
    default:
      return false;
  }
}

// These are the types whose ids are registered for stat queries and whose values come from the
// effect block.
bool Perk::UseStats() const {
  return type == _PerkType::ModifyTower || type == _PerkType::ModifyAbility ||
         type == _PerkType::ModifyEffect;
}
// The numbers are positions in _PerkType: 6 to 9 run from GainLife to LifeGainWaveCleared, 12 to
// 18 from RscGain to AbilityRscGainWaveCleared. 10 and 11, GainRsc and RscRegen, are left out
// because they read gainList alone. Adding a type in the middle of the enum shifts these bounds.
bool Perk::UseGainValue() const {
  const int t = static_cast<int>(type);
  return (t >= 6 && t <= 9) || (t >= 12 && t <= 18);
}
// Positions 10 to 15, GainRsc to RscGainResourceTower. 12 to 15 also pass UseGainValue, since
// those types read both gain and gainList.
bool Perk::UseGainList() const {
  const int t = static_cast<int>(type);
  return t >= 10 && t <= 15;
}
// The same four types that ApplyEffect converts to a gain source.
bool Perk::IsRscGain() const {
  const int t = static_cast<int>(type);
  return t >= 12 && t <= 15;
}
// The four excluded types grant something outright, so there is no choice between adding and
// multiplying; every other type returns true.
bool Perk::SupportModNMul() const {
  return type != _PerkType::NewTower && type != _PerkType::NewAbility && type != _PerkType::GainLife &&
         type != _PerkType::GainRsc;
}

// Fixes one side for good: a perk answers either the Mod or the Mul queries, never both, and a
// later change of effType has no effect until this runs again.
void Perk::SetupCallback() {
  answers_ = IsMultiplier() ? Answers::Multiplier : Answers::Modifier;
}

// 0 is neutral for a sum, so callers can add the answer without asking whether the perk applies.
float Perk::GetMod(UnitPerkStat stat, int id) const {
  return Answering(Answers::Modifier, id) ? StatValue(effect.stats, stat) : 0;
}
// 1 is neutral for a product. A multiplier perk with hp 1.2 answers 1.2 for a listed tower and 1
// for the others, while GetMod gives 0 for both.
float Perk::GetMul(UnitPerkStat stat, int id) const {
  return Answering(Answers::Multiplier, id) ? StatValue(effect.stats, stat) : 1;
}

namespace {
// Ability stats answer from the same stat block, except the energy cost (costMul) and the use
// limit (gain, modifier only).
UnitPerkStat AsUnitStat(AbilityPerkStat stat) {
  switch (stat) {
    case AbilityPerkStat::DmgMin:
      return UnitPerkStat::DmgMin;
    case AbilityPerkStat::DmgMax:
      return UnitPerkStat::DmgMax;
    case AbilityPerkStat::AOE:
      return UnitPerkStat::AOE;
    case AbilityPerkStat::CD:
      return UnitPerkStat::CD;
    case AbilityPerkStat::Hit:
      return UnitPerkStat::Hit;
    case AbilityPerkStat::Crit:
      return UnitPerkStat::Crit;
    case AbilityPerkStat::CritMul:
      return UnitPerkStat::CritMul;
    // Catches every stat without a case above. Cost and UseLimit must be handled before this
    // mapping, or they would be read as the on-hit effect chance.
    default:
      return UnitPerkStat::EffOnHitChance;
  }
}
}  // namespace

float Perk::GetMod(AbilityPerkStat stat, int id) const {
  if (!Answering(Answers::Modifier, id)) return 0;
  // Cost and UseLimit are kept outside the stat block, so they return before the mapping. In
  // modifier form costMul is handed out unchanged as the amount.
  if (stat == AbilityPerkStat::Cost) return costMul;
  if (stat == AbilityPerkStat::UseLimit) return gain;
  return StatValue(effect.stats, AsUnitStat(stat));
}
float Perk::GetMul(AbilityPerkStat stat, int id) const {
  // The use limit has no multiplying form, so even a bought multiplier perk answers 1 for it.
  if (stat == AbilityPerkStat::UseLimit || !Answering(Answers::Multiplier, id)) return 1;
  if (stat == AbilityPerkStat::Cost) return costMul;
  return StatValue(effect.stats, AsUnitStat(stat));
}

// No value means that the perk does not take part, which differs from an empty list coming from a
// perk that does. The list is returned as a copy.
std::optional<std::vector<float>> Perk::ListAnswer(Answers kind, int id,
                                                   const std::vector<float>& src) const {
  if (!Answering(kind, id)) return std::nullopt;
  return src;
}
// This and the next three queries differ only in side and source list. A modifier perk answers the
// two Mod ones and a multiplier perk the two Mul ones.
std::optional<std::vector<float>> Perk::GetModCostRsc(int id) const {
  return ListAnswer(Answers::Modifier, id, effect.stats.cost);
}
std::optional<std::vector<float>> Perk::GetMulCostRsc(int id) const {
  return ListAnswer(Answers::Multiplier, id, effect.stats.cost);
}
std::optional<std::vector<float>> Perk::GetModRscGain(int id) const {
  return ListAnswer(Answers::Modifier, id, effect.stats.rscGain);
}
std::optional<std::vector<float>> Perk::GetMulRscGain(int id) const {
  return ListAnswer(Answers::Multiplier, id, effect.stats.rscGain);
}

namespace {
// Points into the Stats it was taken from, so it must not outlive them. The list pointer is never
// null.
struct OnHitSource {
  bool override_;
  const std::vector<int>* list;
};
OnHitSource OnHitOf(const Stats& s, OnHitList which) {
  switch (which) {
    case OnHitList::AOE:
      return {s.overrideExistingEffect_AOE, &s.effectOnHitIDList_AOE};
    case OnHitList::Support:
      return {s.overrideExistingEffect_Support, &s.effectOnHitIDList_Support};
    case OnHitList::Mine:
      return {s.overrideExistingEffect_Mine, &s.effectOnHitIDList_Mine};
    // The default covers the plain attack list.
    default:
      return {s.overrideExistingEffect, &s.effectOnHitIDList};
  }
}
}  // namespace

// Only Neutral is ruled out, because replacing effects does not depend on effType. An empty list
// gives no answer even with the flag set, so a perk cannot override existing effects with nothing.
std::optional<std::vector<int>> Perk::GetOverrideOnHitEff(OnHitList which, int id) const {
  if (answers_ == Answers::Neutral || !CheckID(id)) return std::nullopt;
  const OnHitSource src = OnHitOf(effect.stats, which);
  if (!src.override_ || src.list->empty()) return std::nullopt;
  return *src.list;
}
// The counterpart of the override query: the same list is answered by one of the two at most. With
// the flag off and the list holding 3 and 7, this returns both ids and GetOverrideOnHitEff returns
// none.
std::optional<std::vector<int>> Perk::GetAppendOnHitEff(OnHitList which, int id) const {
  if (answers_ == Answers::Neutral || !CheckID(id)) return std::nullopt;
  const OnHitSource src = OnHitOf(effect.stats, which);
  if (src.override_ || src.list->empty()) return std::nullopt;
  return *src.list;
}

// A bought price perk scales the points price by costMul and the resource price by gainList;
// an empty gainList is neutral (a list of another length changes nothing).
std::vector<float> Perk::GetCost(int id) const {
  if (!answersPerkCost_ || !CheckID(id)) return {};
  return gainList;
}
// An unbought price perk, or one that does not cover the id, gives 1 and leaves the price as it
// is.
float Perk::GetCostMul(int id) const {
  if (!answersPerkCost_ || !CheckID(id)) return 1;
  return costMul;
}

}  // namespace vorn
