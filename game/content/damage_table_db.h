#pragma once
// The damage and armour types ("DB/DamageTableDB"). ArmorType.modifiers[d] scales damage of
// damage type d against that armour.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/field_check.h"
#include "game/content/da_type.h"

namespace vorn {

class DamageTable_DB {
 public:
  std::vector<ArmorType> armorTypeList;
  std::vector<DamageType> damageTypeList;
  bool copiedFromOldDB = false;

  void VisitFields(eng::FieldVisitor& v) {
    v("armorTypeList", armorTypeList)("damageTypeList", damageTypeList)("copiedFromOldDB", copiedFromOldDB);
  }

  static constexpr const char* kPath = "DB/DamageTableDB";
  static inline std::shared_ptr<DamageTable_DB> instance;
  static inline std::vector<std::string> armorlb;
  static inline std::vector<std::string> damagelb;

  // Every armour type comes back with exactly one modifier per damage type: a wrong count is
  // reported as an error when the file is read (so the validator lists it) and fitted: missing
  // modifiers are 1, surplus ones dropped.
  void CheckFields(eng::FieldCheck& check);
  static std::shared_ptr<DamageTable_DB> LoadDB();
  static DamageTable_DB& Init();
  static DamageTable_DB& GetDB() { return Init(); }
  static void UpdateLabel();
  static std::vector<ArmorType>& GetArmorList();
  static std::vector<DamageType>& GetDamageList();
  static bool UpdatedToPost_2018_3() { return Init().copiedFromOldDB; }

  static void ResetStatics();
};

}  // namespace vorn
