#pragma once
// The damage table: how much of an attack's damage type gets through an armour type. The two
// lists come from the damage-table catalogue on first use; without it every modifier is 1.

#include <memory>
#include <string>
#include <vector>

#include "game/content/da_type.h"

namespace vorn {

class DamageTable_DB;

class DamageTable {
 public:
  // Takes the lists from the catalogue once ("Loading Damage Table failed" when there is none).
  static void Init();
  // The factor for damage type dmgID on armour type armorID; negative ids count as 0, ids
  // outside the table (or beyond the armour's own modifier list) give 1.
  static float GetModifier(int armorID, int dmgID);
  static std::string GetArmorName(int armorId);
  static std::string GetDamageName(int damageId);
  // The current lists, without loading.
  static const std::vector<ArmorType>& GetAllArmorType();
  static const std::vector<DamageType>& GetAllDamageType();

  static void ResetStatics();

 private:
  static void LoadPrefab();

  static inline bool init = false;
  // Shared with the catalogue, so the lists are the catalogue's own.
  static inline std::shared_ptr<DamageTable_DB> db_;
};

}  // namespace vorn
