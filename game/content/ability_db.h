#pragma once
// The ability catalogue ("DB/AbilityDB").
//
// Entries are read as their identity records (TDItem) until the ability record type exists; it
// derives from TDItem, so Ability_DBItem is the one name to change and authored files stay valid.

#include "game/content/item_db.h"

namespace vorn {

using Ability_DBItem = TDItem;

struct AbilityDBKind {
  static constexpr const char* kPath = "DB/AbilityDB";
  static constexpr const char* kListField = "abilityList";
  static constexpr bool kHasRscIcon = true;
};

using Ability_DB = ItemDB<Ability_DBItem, AbilityDBKind>;

}  // namespace vorn
