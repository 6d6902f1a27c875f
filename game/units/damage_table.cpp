/*
 * Answers how strongly a damage type acts on an armour type, and gives both kinds their names,
 * from lists held by a shared catalogue object. Lookups by id go through Init, which fetches that
 * object on first use, while the whole-list getters return empty lists until then. ResetStatics
 * drops the object, so the next lookup by id loads afresh.
 */
#include "game/units/damage_table.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/statics.h"
#include "game/content/damage_table_db.h"

namespace vorn {

namespace {

// The list getters return references, so these empty lists must outlive the calls.
const std::vector<ArmorType> kNoArmor;
const std::vector<DamageType> kNoDamage;

const bool kResetRegistered = [] {
  eng::Statics::OnReset(&DamageTable::ResetStatics);
  return true;
}();

}  // namespace

void DamageTable::Init() {
  if (init) return;
  // Set before loading, so a failed load and its warning do not repeat on each lookup.
  init = true;
  LoadPrefab();
}

void DamageTable::LoadPrefab() {
  std::shared_ptr<DamageTable_DB> db = DamageTable_DB::LoadDB();
  if (!db) {
    eng::Log::Warning("Loading Damage Table failed");
    return;
  }
  db_ = std::move(db);
}

float DamageTable::GetModifier(int armorID, int dmgID) {
  Init();
  // Ids (-1, 2) read modifier 2 of armour 0, or give 1 if that armour has just two modifiers.
  armorID = std::max(0, armorID);
  dmgID = std::max(0, dmgID);
  const std::vector<ArmorType>& armour = GetAllArmorType();
  if (armorID >= static_cast<int>(armour.size()) || dmgID >= static_cast<int>(GetAllDamageType().size()))
    return 1;
  // An armour type authored with too few modifiers answers 1 for the missing ones.
  const std::vector<float>& mods = armour[static_cast<std::size_t>(armorID)].modifiers;
  if (dmgID >= static_cast<int>(mods.size())) return 1;
  return mods[static_cast<std::size_t>(dmgID)];
}

std::string DamageTable::GetArmorName(int armorId) {
  Init();
  const std::vector<ArmorType>& list = GetAllArmorType();
  if (armorId < 0 || armorId >= static_cast<int>(list.size())) return "";
  return list[static_cast<std::size_t>(armorId)].name;
}

std::string DamageTable::GetDamageName(int damageId) {
  Init();
  const std::vector<DamageType>& list = GetAllDamageType();
  if (damageId < 0 || damageId >= static_cast<int>(list.size())) return "";
  return list[static_cast<std::size_t>(damageId)].name;
}

const std::vector<ArmorType>& DamageTable::GetAllArmorType() {
  return db_ ? db_->armorTypeList : kNoArmor;
}

const std::vector<DamageType>& DamageTable::GetAllDamageType() {
  return db_ ? db_->damageTypeList : kNoDamage;
}

void DamageTable::ResetStatics() {
  init = false;
  db_.reset();
}

}  // namespace vorn
