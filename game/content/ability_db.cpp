/*
 * Answers look-ups of ability templates by position or prefabID from one shared catalogue; each
 * look-up goes through Init, so whichever comes first loads the data and builds the labels.
 */
#include "game/content/ability_db.h"

#include "game/content/catalogue.h"

namespace vorn {

std::shared_ptr<Ability_DB> Ability_DB::LoadDB() {
  return catalogue::Load<Ability_DB>(kPath);
}

Ability_DB& Ability_DB::Init() {
  return catalogue::Init(instance, kPath, &UpdateLabel);
}

// Init sets instance before it calls this, so the nested Init call here returns at once instead of
// recursing.
void Ability_DB::UpdateLabel() {
  label = catalogue::NameLabels(Init().abilityList);
}

std::vector<Ability_DBItem>& Ability_DB::GetList() {
  return Init().abilityList;
}

Ability_DBItem* Ability_DB::GetItem(int index) {
  return catalogue::ItemAt(Init().abilityList, index);
}

Ability_DBItem* Ability_DB::GetPrefab(int pID) {
  return catalogue::FirstWithID(Init().abilityList, pID);
}

int Ability_DB::GetPrefabIndex(int pID) {
  return catalogue::IndexOf(Init().abilityList, pID);
}

int Ability_DB::GetPrefabIndex(const Ability_DBItem* item) {
  return item ? GetPrefabIndex(item->prefabID) : -1;
}

std::vector<int> Ability_DB::GetPrefabIDList() {
  return catalogue::PrefabIDs(Init().abilityList);
}

void Ability_DB::ResetStatics() {
  instance.reset();
  label.clear();
}

}  // namespace vorn
