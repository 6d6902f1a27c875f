#pragma once
// The perk catalogue ("DB/PerkDB").
//
// Entries are read as their identity records (TDItem) until the perk record type exists; it
// derives from TDItem, so Perk_DBItem is the one name to change and authored files stay valid.

#include "game/content/item_db.h"

namespace vorn {

using Perk_DBItem = TDItem;

struct PerkDBKind {
  static constexpr const char* kPath = "DB/PerkDB";
  static constexpr const char* kListField = "perkList";
  static constexpr bool kHasRscIcon = true;
};

using Perk_DB = ItemDB<Perk_DBItem, PerkDBKind>;

}  // namespace vorn
