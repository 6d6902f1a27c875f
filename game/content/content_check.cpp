/*
 * Checks numbers in content against the damage table and resource catalogue files, and repairs
 * some of them in place. The catalogue is fetched through FromFile for each check, and a null
 * result skips only the rule that needs it. Both amount overloads run one template, while min/max
 * pairs are compared with each other and need no catalogue.
 */
#include "game/content/content_check.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/assets/resources.h"
#include "engine/math/math.h"
#include "game/content/damage_table_db.h"
#include "game/content/rsc_db.h"

namespace vorn::content_check {

namespace {

constexpr float kNoLimit = std::numeric_limits<float>::infinity();

template <class T>
void CheckAmounts(eng::FieldCheck& check, const std::string& path, std::vector<T>& list) {
  // Trimming comes first so that dropped entries are not range-checked. Five amounts for three
  // types give one error and leave entries 0 to 2; a shorter list is not padded.
  if (auto db = FromFile<Rsc_DB>()) {
    const std::size_t n = db->rscList.size();
    if (list.size() > n) {
      check.Error(path, "has " + std::to_string(list.size()) + " entries for the " + std::to_string(n) +
                            " resource types of " + Where(Rsc_DB::kPath) + "; the extra ones are dropped");
      list.resize(n);
    }
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if constexpr (std::is_same_v<T, int>)
      check.Within(path + "/" + std::to_string(i), list[i], 0, std::numeric_limits<int>::max(), 0);
    else
      check.Within(path + "/" + std::to_string(i), list[i], 0, kNoLimit, 0);
  }
}

}  // namespace

void DamageType(eng::FieldCheck& check, const std::string& path, int& v) {
  if (auto db = FromFile<DamageTable_DB>())
    check.Index(path, v, db->damageTypeList.size(), "the damage types of " + Where(DamageTable_DB::kPath));
}

void ArmorType(eng::FieldCheck& check, const std::string& path, int& v) {
  if (auto db = FromFile<DamageTable_DB>())
    check.Index(path, v, db->armorTypeList.size(), "the armour types of " + Where(DamageTable_DB::kPath));
}

void Amounts(eng::FieldCheck& check, const std::string& path, std::vector<float>& list) {
  CheckAmounts(check, path, list);
}

void Amounts(eng::FieldCheck& check, const std::string& path, std::vector<int>& list) {
  CheckAmounts(check, path, list);
}

void Span(eng::FieldCheck& check, const std::string& at, const std::string& minField, float& lo,
          const std::string& maxField, float& hi) {
  // Equal bounds leave here, and so does a NaN on either side; testing lo <= hi instead would let
  // NaN reach the swap.
  if (!(lo > hi)) return;
  // Reported before the swap so that the message quotes the values as read: 8 and 5 are reported
  // that way round, then become 5 and 8.
  check.Error(at + minField, "is " + eng::math::FormatGeneral(lo) + ", above " + maxField + " " +
                                 eng::math::FormatGeneral(hi) + "; the two are swapped");
  std::swap(lo, hi);
}

}  // namespace vorn::content_check
