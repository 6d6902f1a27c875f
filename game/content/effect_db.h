#pragma once
// The effect catalogue ("DB/EffectDB").
//
// Entries are read as their identity records (TDItem) until the effect record type exists; it
// derives from TDItem, so Effect_DBItem is the one name to change and authored files stay valid.

#include <memory>
#include <string>
#include <vector>

#include "game/content/td_item.h"

namespace vorn {

using Effect_DBItem = TDItem;

class Effect_DB {
 public:
  std::vector<Effect_DBItem> effectList;
  bool copiedFromOldDB = false;

  void VisitFields(eng::FieldVisitor& v) { v("effectList", effectList)("copiedFromOldDB", copiedFromOldDB); }

  static constexpr const char* kPath = "DB/EffectDB";
  static inline std::shared_ptr<Effect_DB> instance;
  static inline std::vector<std::string> label;

  static std::shared_ptr<Effect_DB> LoadDB();
  static Effect_DB& Init();
  static Effect_DB& GetDB() { return Init(); }
  static void UpdateLabel();
  static std::vector<Effect_DBItem>& GetList();
  // nullptr outside 0 .. count-1.
  static Effect_DBItem* GetItem(int index);
  // The first entry with this prefabID, or nullptr.
  static Effect_DBItem* GetPrefab(int pID);
  // Position of the first entry with this prefabID, or -1 (also for a null item).
  static int GetPrefabIndex(int pID);
  static int GetPrefabIndex(const Effect_DBItem* item);
  static std::vector<int> GetPrefabIDList();
  static bool UpdatedToPost_2018_3() { return Init().copiedFromOldDB; }

  static void ResetStatics();
};

}  // namespace vorn
