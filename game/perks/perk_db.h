/*
 * Binds the generic ItemDB to Perk, so that Perk_DB uses the path and list field named here.
 */
#pragma once
// The perk catalogue ("DB/PerkDB").
//
#include "game/content/item_db.h"
#include "game/perks/perk.h"

namespace vorn {

using Perk_DBItem = Perk;

struct PerkDBKind {
  static constexpr const char* kPath = "DB/PerkDB";
  static constexpr const char* kListField = "perkList";
  static constexpr bool kHasRscIcon = true;
};

using Perk_DB = ItemDB<Perk_DBItem, PerkDBKind>;

}  // namespace vorn
