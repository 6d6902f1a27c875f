#pragma once
// The two catalogues of unit templates (towers and creeps) share their shape and operations:
// `objList` holds the template objects and the unit list their unit components, kept parallel
// (objList[i] carries unitList[i]). Both are written in files as template paths.
//
// UnitT is the unit component type (it has `prefabID` and `unitName`); Kind gives the resource
// path, the name of the unit list in files and the texts. Header-only so that the catalogue
// can name its unit type while the unit module depends on the catalogues.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/statics.h"
#include "game/content/catalogue.h"
#include "game/content/content_check.h"

namespace vorn {

template <class UnitT, class Kind>
class UnitDB {
 public:
  std::vector<eng::Ref<eng::GameObject>> objList;
  std::vector<eng::Ref<UnitT>> unitList;  // "towerList" / "creepList" in files
  bool copiedFromOldDB = false;

  void VisitFields(eng::FieldVisitor& v) {
    v("objList", objList)(Kind::kListField, unitList)("copiedFromOldDB", copiedFromOldDB);
  }
  // Sizes only: each unit's rules are checked where its template is read.
  void CheckFields(eng::FieldCheck& check) {
    check.AtMost("objList", objList, content_check::kMaxCatalogueEntries);
    check.AtMost(Kind::kListField, unitList, content_check::kMaxCatalogueEntries);
  }

  static inline std::shared_ptr<UnitDB> instance;
  static inline std::vector<std::string> label;

  static std::shared_ptr<UnitDB> LoadDB() { return catalogue::Load<UnitDB>(Kind::kPath); }

  static UnitDB& Init() {
    static const bool resetRegistered = [] {
      eng::Statics::OnReset([] { ResetStatics(); });
      return true;
    }();
    (void)resetRegistered;
    return catalogue::Init(instance, Kind::kPath, &UpdateLabel);
  }
  static UnitDB& GetDB() { return Init(); }

  static void UpdateLabel() {
    UnitDB& db = Init();
    label.clear();
    for (std::size_t i = 0; i < db.unitList.size(); ++i) {
      const UnitT* u = db.unitList[i].get();
      label.push_back(catalogue::Label(i, u ? u->unitName : std::string()));
    }
  }

  // The unit list; with verify, repaired first (VerifyList).
  static std::vector<eng::Ref<UnitT>>& GetList(bool verify) {
    Init();
    if (verify) VerifyList();
    return instance->unitList;
  }

  // nullptr outside 0 .. count-1 and for an entry whose template is gone.
  static UnitT* GetItem(int index) {
    eng::Ref<UnitT>* r = catalogue::ItemAt(Init().unitList, index);
    return r ? r->get() : nullptr;
  }

  static UnitT* GetPrefab(int pID) {
    for (const eng::Ref<UnitT>& r : Init().unitList)
      if (r && r->prefabID == pID) return r.get();
    return nullptr;
  }

  static int GetPrefabIndex(int pID) {
    const std::vector<eng::Ref<UnitT>>& list = Init().unitList;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const UnitT* u = list[i].get();
      if constexpr (Kind::kLogLookups) {
        eng::Log::Info(std::to_string(i) + " " + (u ? u->gameObject()->name() : std::string("null")) + " " +
                       (u ? std::to_string(u->prefabID) : std::string("-")) + " " + std::to_string(pID));
      }
      if (u && u->prefabID == pID) return static_cast<int>(i);
    }
    return -1;
  }
  static int GetPrefabIndex(const UnitT* item) { return item ? GetPrefabIndex(item->prefabID) : -1; }

  static std::vector<int> GetPrefabIDList() {
    std::vector<int> ids;
    for (const eng::Ref<UnitT>& r : Init().unitList) ids.push_back(r ? r->prefabID : -1);
    return ids;
  }

  // Makes the two lists parallel and gap-free: a missing unit entry is restored from the
  // template at the same position when that carries a unit of this kind, else removed; every
  // present entry puts its own template object at its position; objList is trimmed to match.
  // Labels are left as they were built at load.
  static void VerifyList() {
    UnitDB& db = Init();
    std::size_t i = 0;
    while (i < db.unitList.size()) {
      if (!db.unitList[i]) {
        UnitT* fromObj =
            i < db.objList.size() && db.objList[i] ? db.objList[i]->template GetComponent<UnitT>() : nullptr;
        if (!fromObj) {
          db.unitList.erase(db.unitList.begin() + static_cast<std::ptrdiff_t>(i));
          continue;
        }
        db.unitList[i] = eng::Ref<UnitT>(fromObj);
      } else {
        eng::GameObject* go = db.unitList[i]->gameObject();
        if (db.objList.size() < i + 1)
          db.objList.push_back(eng::Ref<eng::GameObject>(go));
        else
          db.objList[i] = eng::Ref<eng::GameObject>(go);
      }
      ++i;
    }
    while (db.objList.size() > db.unitList.size()) db.objList.pop_back();
  }

  // Authoring aid: warns once for every entry whose prefabID an earlier entry already uses.
  static void CheckPrefabID() {
    std::vector<int> seen;
    for (const eng::Ref<UnitT>& r : Init().unitList) {
      if (!r) continue;
      bool dup = false;
      for (int id : seen) dup = dup || id == r->prefabID;
      if (dup)
        eng::Log::Warning(std::string(Kind::kDuplicatePrefix) + r->gameObject()->name() +
                          Kind::kDuplicateSuffix);
      else
        seen.push_back(r->prefabID);
    }
  }

  static bool UpdatedToPost_2018_3() { return Init().copiedFromOldDB; }

  static void ResetStatics() {
    instance.reset();
    label.clear();
  }
};

}  // namespace vorn
