/*
 * Gives access to the shared perk catalogue, loaded by the first call that needs its entries.
 */
#include "game/content/perk_db.h"

#include "game/content/catalogue.h"

namespace vorn {

std::shared_ptr<Perk_DB> Perk_DB::LoadDB() {
  return catalogue::Load<Perk_DB>(kPath);
}

Perk_DB& Perk_DB::Init() {
  return catalogue::Init(instance, kPath, &UpdateLabel);
}

void Perk_DB::UpdateLabel() {
  label = catalogue::NameLabels(Init().perkList);
}

// This is the live list: adding entries may move the others in memory, and the labels stay as they
// were until UpdateLabel runs.
std::vector<Perk_DBItem>& Perk_DB::GetList() {
  return Init().perkList;
}

Perk_DBItem* Perk_DB::GetItem(int index) {
  return catalogue::ItemAt(Init().perkList, index);
}

Perk_DBItem* Perk_DB::GetPrefab(int pID) {
  return catalogue::FirstWithID(Init().perkList, pID);
}

int Perk_DB::GetPrefabIndex(int pID) {
  return catalogue::IndexOf(Init().perkList, pID);
}

// Matches by prefabID, not by address, so a copy of an entry also finds its position.
int Perk_DB::GetPrefabIndex(const Perk_DBItem* item) {
  return item ? GetPrefabIndex(item->prefabID) : -1;
}

std::vector<int> Perk_DB::GetPrefabIDList() {
  return catalogue::PrefabIDs(Init().perkList);
}

void Perk_DB::ResetStatics() {
  instance.reset();
  label.clear();
}

}  // namespace vorn
