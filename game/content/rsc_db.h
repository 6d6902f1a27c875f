#pragma once
// The resource catalogue ("DB/RscDB"): which currencies exist, in resource-list order.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/field_check.h"
#include "game/content/rsc_item.h"

namespace vorn {

class Rsc_DB {
 public:
  std::vector<RscItem> rscList;
  bool copiedFromOldDB = false;

  void VisitFields(eng::FieldVisitor& v) { v("rscList", rscList)("copiedFromOldDB", copiedFromOldDB); }
  // At least one resource type (every cost, stock and bounty has one entry per type), and no
  // more than a catalogue holds.
  void CheckFields(eng::FieldCheck& check);

  static constexpr const char* kPath = "DB/RscDB";
  static inline std::shared_ptr<Rsc_DB> instance;
  static inline std::vector<std::string> rsclb;

  static std::shared_ptr<Rsc_DB> LoadDB();
  static Rsc_DB& Init();
  static Rsc_DB& GetDB() { return Init(); }
  static void UpdateLabel();
  static std::vector<RscItem>& GetList();
  static RscItem* GetItem(int index);
  static int GetCount();
  // Name and icon of entry idx (0 <= idx < GetCount()).
  static const std::string& GetName(int idx);
  static const std::string& GetIcon(int idx);
  static bool UpdatedToPost_2018_3() { return Init().copiedFromOldDB; }

  static void ResetStatics();
};

}  // namespace vorn
