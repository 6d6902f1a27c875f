#pragma once
// The ability catalogue ("DB/AbilityDB"): the ability templates the ability manager clones.

#include "game/abilities/ability.h"
#include "game/content/item_db.h"

namespace vorn {

using Ability_DBItem = Ability;

struct AbilityDBKind {
  static constexpr const char* kPath = "DB/AbilityDB";
  static constexpr const char* kListField = "abilityList";
  static constexpr bool kHasRscIcon = true;
};

using Ability_DB = ItemDB<Ability_DBItem, AbilityDBKind>;

}  // namespace vorn
