/*
 * Serves effect templates from one catalogue that stays in memory from the first look-up until
 * ResetStatics.
 */
#include "game/content/effect_db.h"

#include "game/content/catalogue.h"

namespace vorn {

std::shared_ptr<Effect_DB> Effect_DB::LoadDB() {
  return catalogue::Load<Effect_DB>(kPath);
}

Effect_DB& Effect_DB::Init() {
  return catalogue::Init(instance, kPath, &UpdateLabel);
}

void Effect_DB::UpdateLabel() {
  label = catalogue::NameLabels(Init().effectList);
}

std::vector<Effect_DBItem>& Effect_DB::GetList() {
  return Init().effectList;
}

Effect_DBItem* Effect_DB::GetItem(int index) {
  return catalogue::ItemAt(Init().effectList, index);
}

// With prefabIDs 4, 7, 7 a search for 7 gives the entry at index 1; the later duplicate is reached
// only by index or through the list.
Effect_DBItem* Effect_DB::GetPrefab(int pID) {
  return catalogue::FirstWithID(Init().effectList, pID);
}

int Effect_DB::GetPrefabIndex(int pID) {
  return catalogue::IndexOf(Init().effectList, pID);
}

int Effect_DB::GetPrefabIndex(const Effect_DBItem* item) {
  return item ? GetPrefabIndex(item->prefabID) : -1;
}

std::vector<int> Effect_DB::GetPrefabIDList() {
  return catalogue::PrefabIDs(Init().effectList);
}

// Pointers and references handed out earlier dangle after this unless another owner holds the
// catalogue.
void Effect_DB::ResetStatics() {
  instance.reset();
  label.clear();
}

}  // namespace vorn
