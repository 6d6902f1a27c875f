#pragma once
// The effect catalogue ("DB/EffectDB").
//
// Entries are read as their identity records (TDItem) until the effect record type exists; it
// derives from TDItem, so Effect_DBItem is the one name to change and authored files stay valid.

#include "game/content/item_db.h"

namespace vorn {

using Effect_DBItem = TDItem;

struct EffectDBKind {
  static constexpr const char* kPath = "DB/EffectDB";
  static constexpr const char* kListField = "effectList";
  static constexpr bool kHasRscIcon = false;
};

using Effect_DB = ItemDB<Effect_DBItem, EffectDBKind>;

}  // namespace vorn
