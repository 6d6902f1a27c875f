/*
 * Serves the resource types from one shared catalogue that Init loads on first use, with look-ups
 * by index and labels built from the names.
 */
#include "game/content/rsc_db.h"

#include "game/content/catalogue.h"
#include "game/content/content_check.h"

namespace vorn {

std::shared_ptr<Rsc_DB> Rsc_DB::LoadDB() {
  return catalogue::Load<Rsc_DB>(kPath);
}

void Rsc_DB::CheckFields(eng::FieldCheck& check) {
  if (rscList.empty())
    check.Error("rscList", "is empty; a level needs at least one resource type to pay with");
  check.AtMost("rscList", rscList, content_check::kMaxCatalogueEntries);
}

Rsc_DB& Rsc_DB::Init() {
  // The instance is set before UpdateLabel is called, so the Init call inside it returns at once.
  return catalogue::Init(instance, kPath, &UpdateLabel);
}

void Rsc_DB::UpdateLabel() {
  // The labels are copies, so a changed name shows in them only after this runs again.
  rsclb = catalogue::NameLabels(Init().rscList);
}

std::vector<RscItem>& Rsc_DB::GetList() {
  return Init().rscList;
}

RscItem* Rsc_DB::GetItem(int index) {
  return catalogue::ItemAt(Init().rscList, index);
}

int Rsc_DB::GetCount() {
  return static_cast<int>(Init().rscList.size());
}

// Callers pass indices below the count; anything else answers an empty text rather than
// reading out of range.
const std::string& Rsc_DB::GetName(int idx) {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  const RscItem* item = GetItem(idx);
  return item ? item->name : none;
}

const std::string& Rsc_DB::GetIcon(int idx) {
  static const std::string none;
  const RscItem* item = GetItem(idx);
  return item ? item->icon : none;
}

void Rsc_DB::ResetStatics() {
  instance.reset();
  rsclb.clear();
}

}  // namespace vorn
