#pragma once
// The perk catalogue ("DB/PerkDB").
//
// Entries are read as their identity records (TDItem) until the perk record type exists; it
// derives from TDItem, so Perk_DBItem is the one name to change and authored files stay valid.

#include <memory>
#include <string>
#include <vector>

#include "game/content/td_item.h"

namespace vorn {

using Perk_DBItem = TDItem;

class Perk_DB {
 public:
  std::string rscIcon;  // icon of the perk currency (path of the sprite)
  std::vector<Perk_DBItem> perkList;
  bool copiedFromOldDB = false;

  void VisitFields(eng::FieldVisitor& v) {
    v("rscIcon", rscIcon)("perkList", perkList)("copiedFromOldDB", copiedFromOldDB);
  }

  static constexpr const char* kPath = "DB/PerkDB";
  static inline std::shared_ptr<Perk_DB> instance;
  static inline std::vector<std::string> label;

  static std::shared_ptr<Perk_DB> LoadDB();
  static Perk_DB& Init();
  static Perk_DB& GetDB() { return Init(); }
  static void UpdateLabel();
  static std::vector<Perk_DBItem>& GetList();
  // nullptr outside 0 .. count-1.
  static Perk_DBItem* GetItem(int index);
  // The first entry with this prefabID, or nullptr.
  static Perk_DBItem* GetPrefab(int pID);
  // Position of the first entry with this prefabID, or -1 (also for a null item).
  static int GetPrefabIndex(int pID);
  static int GetPrefabIndex(const Perk_DBItem* item);
  static std::vector<int> GetPrefabIDList();
  static const std::string& GetRscIcon() { return Init().rscIcon; }
  static void SetRscIcon(std::string icon) { Init().rscIcon = std::move(icon); }
  static bool UpdatedToPost_2018_3() { return Init().copiedFromOldDB; }

  static void ResetStatics();
};

}  // namespace vorn
