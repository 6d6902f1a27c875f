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

namespace content_check {
// Effect template IDs: each names an effect of the effect catalogue; unknown ones are dropped.
void EffectIDs(eng::FieldCheck& check, const std::string& path, std::vector<int>& ids);
}  // namespace content_check

}  // namespace vorn
