#pragma once
// The creep catalogue ("DB/CreepDB"): the creep templates the wave generator draws from.
// Its entries are the creep unit components of the templates.

#include "game/content/unit_db.h"

namespace vorn {

struct CreepDBKind {
  static constexpr const char* kPath = "DB/CreepDB";
  static constexpr const char* kListField = "creepList";
  static constexpr const char* kDuplicatePrefix = "Creep prefab - ";
  static constexpr const char* kDuplicateSuffix = " is using a prefabID used by other creep prefab";
  static constexpr bool kLogLookups = false;
};

// The creep unit component; callers of the operations include its header, which the
// operations need complete.
class UnitCreep;
using Creep_DB = UnitDB<UnitCreep, CreepDBKind>;

}  // namespace vorn
