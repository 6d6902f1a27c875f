#pragma once
// The effect catalogue ("DB/EffectDB"): the effect templates that attacks, buffs and
// abilities copy (Effect, effect.h).

#include "game/content/item_db.h"
#include "game/units/effect.h"

namespace vorn {

using Effect_DBItem = Effect;

struct EffectDBKind {
  static constexpr const char* kPath = "DB/EffectDB";
  static constexpr const char* kListField = "effectList";
  static constexpr bool kHasRscIcon = false;
};

using Effect_DB = ItemDB<Effect_DBItem, EffectDBKind>;

}  // namespace vorn
