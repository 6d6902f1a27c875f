#pragma once
// Range rules shared by the content types that point into the catalogues: damage and armour
// types, effect IDs, resource amounts, catalogue sizes. Each is checked against the catalogue
// file of the asset folder the content comes from; where that folder has no such file (a test
// world), the rule is skipped.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/scene/field_check.h"

namespace vorn::content_check {

// The catalogue as its file in the asset folder reads; nullptr when the folder has none. Read
// through the resource cache (not the catalogue's run-time instance, which code may replace).
template <class DB>
std::shared_ptr<DB> FromFile() {
  std::error_code ec;
  const std::string file = eng::Resources::FilePath(std::string("resources/") + DB::kPath + ".json");
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  return eng::Resources::Load<DB>(DB::kPath);
}

// A catalogue path as messages quote it.
inline std::string Where(const char* path) {
  return std::string("\"") + path + "\"";
}

// Entries of one catalogue list. Every entry is a button, a look-up or a template the level
// keeps, and the interface and the per-frame searches are sized for a few dozen.
inline constexpr std::size_t kMaxCatalogueEntries = 1000;

// An index into the damage types (armour types) of the damage table.
void DamageType(eng::FieldCheck& check, const std::string& path, int& v);
void ArmorType(eng::FieldCheck& check, const std::string& path, int& v);
// A list of amounts, one per resource type: no more entries than there are resource types,
// none negative or not a number.
void Amounts(eng::FieldCheck& check, const std::string& path, std::vector<float>& list);
void Amounts(eng::FieldCheck& check, const std::string& path, std::vector<int>& list);
// A min..max pair: min at most max (swapped otherwise). Negative damage heals, so it may be.
void Span(eng::FieldCheck& check, const std::string& at, const std::string& minField, float& lo,
          const std::string& maxField, float& hi);

}  // namespace vorn::content_check
