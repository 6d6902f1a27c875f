#pragma once
// A player-cast ability: picked from the ability bar (with a spot or unit on the map when it
// needs one), paid with ability energy or with the level's resources, and after an optional
// delay striking every unit of its side within its radius of the spot (or on the whole map)
// with damage, critical hits and on-hit effects rolled like a unit attack. Templates live in
// the ability catalogue; the ability manager plays clones (use count and cooldown live on the
// clone). Stat getters add the perk terms (AbilityPerkQuery); abilities take no effects and
// nothing is clamped.

#include <span>
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"
#include "game/content/td_item.h"
#include "game/units/effect.h"
#include "game/units/stats.h"
#include "game/units/visual_object.h"

namespace vorn {

class Unit;

class Ability : public TDItem {
 public:
  enum class _TargetType { Hostile, Friendly, All };
  enum class _EffectType { Default, Custom };
  enum class _Status { Ready, OnCooldown, InsufficientRsc, UseLimitReached };

  bool requireTargetSelection = true;  // false: strikes every unit of its side on the map
  bool requireUnitAsTarget = false;
  _TargetType targetType = _TargetType::Hostile;
  int useLimit = -1;  // uses per level; 0 or less: unlimited
  int useCount = 0;
  float currentCD = 0;
  float cost = 10;  // energy, when the ability manager's own energy pays
  _EffectType effectType = _EffectType::Default;
  float effectDelay = 0;
  Stats stats;  // damage, aoeRange, cooldown, hit, crit, on-hit effects, damageType, cost list
  // Own target marker (a template; Init puts a hidden copy under the manager); none = the
  // manager's default marker.
  eng::Ref<eng::GameObject> tgtSelectIndicator;
  VisualObject effectOnActivate;
  VisualObject effectOnTarget;
  eng::AssetRef<eng::AudioClip> soundOnActivate;
  bool hideInInspector = false;  // not put into play at level start (perks grant it)
  bool doubleShoot = false;
  float doubleShootDelay = 0;

  // Everything but currentCD (a copy starts at 0); stats deep, marker and sound shared.
  Ability Clone() const;
  void Init(int ID, eng::Transform* abManagerT);

  bool CanTargetAll() const { return targetType == _TargetType::All; }
  bool MustTargetHostile() const { return targetType == _TargetType::Hostile; }
  bool MustTargetFriendly() const { return targetType == _TargetType::Friendly; }

  // Pays, starts the cooldown and the strike. It does not check IsReady (its callers do).
  void Activate(eng::Vec3 pos);
  _Status IsReady() const;
  static const char* StatusMessage(_Status status);  // nullptr for Ready

  bool OnCooldown() const { return currentCD > 0; }
  // The cooldown fill of the ability button: 1 when ready (and for a zero cooldown).
  float GetCDRatio() const;
  void IterateCooldown();
  bool UseLimitReached() const;
  int GetUseLimit() const;
  std::string GetUseLimitText() const;
  int GetDamageType() const { return stats.damageType; }
  int GetCost() const;
  std::vector<float> GetCostRsc() const;

  float GetDamageMin() const;
  float GetDamageMax() const;
  float GetAOERange() const;
  float GetCooldown() const;
  float GetHit() const;
  float GetCrit() const;
  float GetCritMultiplier() const;
  float GetEffectOnHitChance() const;
  std::vector<Effect> GetEffectOnHit() const;

  // What one strike hits at pos: a snapshot, so kills during the strike do not disturb it.
  std::vector<Unit*> GetStrikeTargets(eng::Vec3 pos) const;
  // One strike on every unit of GetStrikeTargets, rolled per unit.
  void Strike(eng::Vec3 pos) const;

  void VisitFields(eng::FieldVisitor& v) override;
  // Costs and delays not negative; the strike as a unit's main attack (Stats::CheckAttack).
  void CheckFields(eng::FieldCheck& check, const std::string& at);

  // The strike routines run on the ability manager with their own copy of the ability, so a
  // later change to the list in play cannot pull it from under them.
  static eng::Routine AbilityEffect(Ability ability, eng::Vec3 pos);
  static eng::Routine DoubleStrike(Ability ability, eng::Vec3 pos);
};

std::span<const char* const> EnumNames(Ability::_TargetType*);
std::span<const char* const> EnumNames(Ability::_EffectType*);

}  // namespace vorn
