#include "game/units/effect.h"

namespace vorn {

std::span<const char* const> EnumNames(Effect::_SrcType*) {
  static const char* const names[] = {"Tower", "Ability", "Creep", "Perk", "None"};
  return names;
}

std::span<const char* const> EnumNames(Effect::_EffType*) {
  static const char* const names[] = {"Modifier", "Multiplier"};
  return names;
}

void Effect::SetAsModifier(bool reset) {
  effType = _EffType::Modifier;
  if (reset) Reset(false);
}

void Effect::SetAsMultiplier(bool reset) {
  effType = _EffType::Multiplier;
  if (reset) Reset(false);
}

void Effect::Reset(bool isPerkEffect) {
  stun = false;
  if (IsMultiplier()) {
    stats.Reset(true);
    if (isPerkEffect) duration = 1;
  } else {
    stats.Reset(false);
    if (isPerkEffect) duration = 0;
  }
}

Effect Effect::Clone() const {
  Effect e;
  TDItem::Clone(*this, e);
  e.ID = ID;
  e.srcType = srcType;
  e.srcPrefabID = srcPrefabID;
  e.stackable = stackable;
  e.duration = duration;
  e.effType = effType;
  e.stun = stun;
  e.stats = stats.Clone();
  e.hitVisualEffect = hitVisualEffect.Clone();
  e.activeVisualEffect = activeVisualEffect;
  return e;
}

void Effect::VisitFields(eng::FieldVisitor& v) {
  TDItem::VisitFields(v);
  v("ID", ID)("srcType", srcType)("srcPrefabID", srcPrefabID)("stackable", stackable)("duration", duration)(
      "durationRemain", durationRemain)("effType", effType)("stun", stun)("stats", stats)(
      "hitVisualEffect", hitVisualEffect)("activeVisualEffect", activeVisualEffect);
}

}  // namespace vorn
