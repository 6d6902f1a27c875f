#pragma once
// The tower catalogue ("DB/TowerDB"): the tower templates the levels build from, in build-list
// order. Its entries are the tower unit components of the templates; its look-up by
// prefabID writes one diagnostic line per entry examined.

#include "game/content/unit_db.h"

namespace vorn {

struct TowerDBKind {
  static constexpr const char* kPath = "DB/TowerDB";
  static constexpr const char* kListField = "towerList";
  static constexpr const char* kDuplicatePrefix = "Tower prefab - ";
  static constexpr const char* kDuplicateSuffix = " is using a prefabID used by other tower prefab";
  static constexpr bool kLogLookups = true;
};

// The tower unit component; callers of the operations include its header, which the
// operations need complete.
class UnitTower;
using Tower_DB = UnitDB<UnitTower, TowerDBKind>;

}  // namespace vorn
