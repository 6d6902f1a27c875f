#pragma once
// The three catalogues of plain items (abilities, perks, effects) share their shape and
// operations; Kind gives the resource path, the name of the list in files and whether the
// catalogue names the icon of its currency. Header-only, like the unit catalogues.

#include <memory>
#include <string>
#include <vector>

#include "game/content/catalogue.h"
#include "game/content/content_check.h"
#include "game/content/td_item.h"

namespace vorn {

template <class Item, class Kind>
class ItemDB {
 public:
  std::string rscIcon;     // icon of the catalogue's currency (sprite path); only where Kind has one
  std::vector<Item> list;  // "abilityList" / "perkList" / "effectList" in files
  bool copiedFromOldDB = false;

  void VisitFields(eng::FieldVisitor& v) {
    if constexpr (Kind::kHasRscIcon) v("rscIcon", rscIcon);
    v(Kind::kListField, list)("copiedFromOldDB", copiedFromOldDB);
  }
  // The list's size, then each item's own rules where it has some (its path with a trailing '/').
  void CheckFields(eng::FieldCheck& check) {
    check.AtMost(Kind::kListField, list, content_check::kMaxCatalogueEntries);
    if constexpr (requires(Item & item, eng::FieldCheck & c, const std::string& at) {
                    item.CheckFields(c, at);
                  }) {
      for (std::size_t i = 0; i < list.size(); ++i)
        list[i].CheckFields(check, std::string(Kind::kListField) + "/" + std::to_string(i) + "/");
    }
  }

  static constexpr const char* kPath = Kind::kPath;
  static inline std::shared_ptr<ItemDB> instance;
  static inline std::vector<std::string> label;

  static std::shared_ptr<ItemDB> LoadDB() { return catalogue::Load<ItemDB>(kPath); }
  static ItemDB& Init() { return catalogue::Init(instance, kPath, &UpdateLabel); }
  static ItemDB& GetDB() { return Init(); }
  static void UpdateLabel() { label = catalogue::NameLabels(Init().list); }
  static std::vector<Item>& GetList() { return Init().list; }
  // nullptr outside 0 .. count-1.
  static Item* GetItem(int index) { return catalogue::ItemAt(Init().list, index); }
  // The first entry with this prefabID, or nullptr.
  static Item* GetPrefab(int pID) { return catalogue::FirstWithID(Init().list, pID); }
  // Position of the first entry with this prefabID, or -1 (also for a null item).
  static int GetPrefabIndex(int pID) { return catalogue::IndexOf(Init().list, pID); }
  static int GetPrefabIndex(const Item* item) { return item ? GetPrefabIndex(item->prefabID) : -1; }
  static std::vector<int> GetPrefabIDList() { return catalogue::PrefabIDs(Init().list); }
  static const std::string& GetRscIcon() requires Kind::kHasRscIcon { return Init().rscIcon; }
  static void SetRscIcon(std::string icon) requires Kind::kHasRscIcon { Init().rscIcon = std::move(icon); }
  static bool UpdatedToPost_2018_3() { return Init().copiedFromOldDB; }

  static void ResetStatics() {
    instance.reset();
    label.clear();
  }
};

}  // namespace vorn
