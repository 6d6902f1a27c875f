#pragma once
// A timed change to a unit: a stun, stat deltas (a modifier effect) or stat factors (a
// multiplier effect). Templates live in the effect catalogue; every application takes a copy
// stamped with its source (kind, prefabID and ID: the source's level, or the position in an
// ability's list). A unit keeps the copies in its effect list and two running aggregates, the
// sum of its modifier effects and the product of its multiplier effects, that its stat
// getters read (Unit::ApplyEffect and its neighbours).

#include <span>
#include <type_traits>

#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "game/content/td_item.h"
#include "game/units/stats.h"
#include "game/units/visual_object.h"

namespace vorn {

class Unit;

class Effect : public TDItem {
 public:
  enum class _SrcType { Tower, Ability, Creep, Perk, None };
  enum class _EffType { Modifier, Multiplier };

  int ID = 0;  // source-specific key that recognises repeats (the source unit's level, ...)
  _SrcType srcType = _SrcType::None;
  int srcPrefabID = 0;
  bool stackable = false;
  float duration = 1;
  float durationRemain = 1;
  _EffType effType = _EffType::Multiplier;
  bool stun = false;
  Stats stats;  // deltas or factors; the authored defaults are not neutral (see Reset)
  VisualObject hitVisualEffect;
  // On a template the object shown while the effect lasts; on an applied copy its instance.
  eng::Ref<eng::Transform> activeVisualEffect;
  // Not authored: the unit whose support buff this entry is (compared, never followed). A
  // stackable buff has an entry per source, and each leaves with its source.
  const Unit* supportSrc = nullptr;

  bool IsMultiplier() const { return effType == _EffType::Multiplier; }
  void SetAsModifier(bool reset);
  void SetAsMultiplier(bool reset);
  // Neutral stats for the kind (0 for a modifier, 1 for a multiplier) and no stun; a perk
  // effect also takes the neutral duration (0, or 1).
  void Reset(bool isPerkEffect);
  // Stamps the source: ID = id, srcPrefabID = the unit's, srcType Tower or Creep by its kind.
  void SetType(int id, const Unit* unit);
  // An ability source (AbilityT has prefabID).
  template <class AbilityT>
  requires(!std::is_pointer_v<AbilityT>) void SetType(int id, const AbilityT& ability) {
    ID = id;
    srcType = _SrcType::Ability;
    srcPrefabID = ability.prefabID;
  }
  // Same ID, same kind of source, same source prefabID.
  static bool FromSimilarSource(const Effect& eff1, const Effect& eff2) {
    return eff1.ID == eff2.ID && eff1.srcType == eff2.srcType && eff1.srcPrefabID == eff2.srcPrefabID;
  }
  bool FromTower() const { return srcType == _SrcType::Tower; }
  bool FromCreep() const { return srcType == _SrcType::Creep; }

  // Deep copy of the stats; the active visual is shared and durationRemain starts again at 1.
  Effect Clone() const;
  // A copy changed by the owned effect perks (and lengthened by 1 s; EffectPerkQuery).
  Effect ModifyWithPerk() const;

  // Adds effMod in: stun, duration and the combined stat fields (hpRate scaled by
  // hpRateMultiplier, the damage-table factor of a damage over time).
  void ApplyModifier(const Effect& effMod, float hpRateMultiplier);
  // Multiplies effMul in: duration and the combined stat fields; stun is left alone.
  void ApplyMultiplier(const Effect& effMul);

  void VisitFields(eng::FieldVisitor& v) override;
  // A catalogue entry's duration: 0 or more seconds.
  void CheckFields(eng::FieldCheck& check, const std::string& at);
};

std::span<const char* const> EnumNames(Effect::_SrcType*);
std::span<const char* const> EnumNames(Effect::_EffType*);

}  // namespace vorn
