#pragma once
// A timed change to a unit: a stun, stat deltas (a modifier effect) or stat factors (a
// multiplier effect). Here is the record itself, enough for a unit's two running aggregates
// (the sum of its modifier effects and the product of its multiplier effects) that the stat
// getters read. Applying, stacking, timing and combining effects come with the status
// effects; until then a unit's aggregates stay neutral.

#include <span>

#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "game/content/td_item.h"
#include "game/units/stats.h"
#include "game/units/visual_object.h"

namespace vorn {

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

  bool IsMultiplier() const { return effType == _EffType::Multiplier; }
  void SetAsModifier(bool reset);
  void SetAsMultiplier(bool reset);
  // Neutral stats for the kind (0 for a modifier, 1 for a multiplier) and no stun; a perk
  // effect also takes the neutral duration (0, or 1).
  void Reset(bool isPerkEffect);
  // Deep copy of the stats; the active visual is shared and durationRemain starts again at 1.
  Effect Clone() const;

  void VisitFields(eng::FieldVisitor& v) override;
};

std::span<const char* const> EnumNames(Effect::_SrcType*);
std::span<const char* const> EnumNames(Effect::_EffType*);

}  // namespace vorn
