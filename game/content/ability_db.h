#pragma once
// The ability catalogue ("DB/AbilityDB").
//
// Entries are read as their identity records (TDItem) until the ability record type exists; it
// derives from TDItem, so Ability_DBItem is the one name to change and authored files stay valid.

#include <memory>
#include <string>
#include <vector>

#include "game/content/td_item.h"

namespace vorn {

using Ability_DBItem = TDItem;

class Ability_DB {
 public:
  std::string rscIcon;  // icon of the ability currency (path of the sprite)
  std::vector<Ability_DBItem> abilityList;
  bool copiedFromOldDB = false;

  void VisitFields(eng::FieldVisitor& v) {
    v("rscIcon", rscIcon)("abilityList", abilityList)("copiedFromOldDB", copiedFromOldDB);
  }

  static constexpr const char* kPath = "DB/AbilityDB";
  static inline std::shared_ptr<Ability_DB> instance;
  static inline std::vector<std::string> label;

  static std::shared_ptr<Ability_DB> LoadDB();
  static Ability_DB& Init();
  static Ability_DB& GetDB() { return Init(); }
  static void UpdateLabel();
  static std::vector<Ability_DBItem>& GetList();
  // nullptr outside 0 .. count-1.
  static Ability_DBItem* GetItem(int index);
  // The first entry with this prefabID, or nullptr.
  static Ability_DBItem* GetPrefab(int pID);
  // Position of the first entry with this prefabID, or -1 (also for a null item).
  static int GetPrefabIndex(int pID);
  static int GetPrefabIndex(const Ability_DBItem* item);
  static std::vector<int> GetPrefabIDList();
  static const std::string& GetRscIcon() { return Init().rscIcon; }
  static void SetRscIcon(std::string icon) { Init().rscIcon = std::move(icon); }
  static bool UpdatedToPost_2018_3() { return Init().copiedFromOldDB; }

  static void ResetStatics();
};

}  // namespace vorn
