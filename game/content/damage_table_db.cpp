/*
 * Loads the damage table on first use, keeps it in one shared instance and serves the lists and
 * their labels from it. The getters and UpdateLabel go through Init, so callers need not load
 * first. CheckFields works on a table's own lists and makes each armour type's modifiers match the
 * damage types in number.
 */
#include "game/content/damage_table_db.h"

#include "game/content/catalogue.h"
#include "game/content/content_check.h"

namespace vorn {

std::shared_ptr<DamageTable_DB> DamageTable_DB::LoadDB() {
  return catalogue::Load<DamageTable_DB>(kPath);
}

DamageTable_DB& DamageTable_DB::Init() {
  if (!instance) {
    instance = LoadDB();
    if (!instance) {
      eng::Log::Warning(std::string("\"") + kPath + "\" could not be loaded; using an empty catalogue");
      instance = std::make_shared<DamageTable_DB>();
    }
    // The instance must be set by now: UpdateLabel calls Init again, which would otherwise load
    // and recurse without end.
    UpdateLabel();
  }
  return *instance;
}

void DamageTable_DB::CheckFields(eng::FieldCheck& check) {
  // Every unit names one of each; an empty list leaves every index dangling.
  if (damageTypeList.empty()) check.Error("damageTypeList", "is empty; units need at least one damage type");
  if (armorTypeList.empty()) check.Error("armorTypeList", "is empty; units need at least one armour type");
  check.AtMost("damageTypeList", damageTypeList, content_check::kMaxCatalogueEntries);
  check.AtMost("armorTypeList", armorTypeList, content_check::kMaxCatalogueEntries);
  const std::size_t n = damageTypeList.size();
  for (std::size_t i = 0; i < armorTypeList.size(); ++i) {
    ArmorType& a = armorTypeList[i];
    if (a.modifiers.size() == n) continue;
    check.Error("armorTypeList/" + std::to_string(i) + "/modifiers",
                "of armour type \"" + a.name + "\" has " + std::to_string(a.modifiers.size()) +
                    " entries for " + std::to_string(n) +
                    " damage types; missing ones count as 1, extra ones are dropped");
    // With three damage types, {0.5, 2} becomes {0.5, 2, 1}, so a valid damage-type index is also
    // valid here.
    a.modifiers.resize(n, 1.0f);
  }
}

void DamageTable_DB::UpdateLabel() {
  armorlb = catalogue::NameLabels(Init().armorTypeList);
  damagelb = catalogue::NameLabels(Init().damageTypeList);
}

std::vector<ArmorType>& DamageTable_DB::GetArmorList() {
  return Init().armorTypeList;
}

std::vector<DamageType>& DamageTable_DB::GetDamageList() {
  return Init().damageTypeList;
}

// The next Init loads again and rebuilds the labels; don't keep references from the list getters
// across this call.
void DamageTable_DB::ResetStatics() {
  instance.reset();
  armorlb.clear();
  damagelb.clear();
}

}  // namespace vorn
