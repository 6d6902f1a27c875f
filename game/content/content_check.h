#pragma once
// Range rules shared by the content types that point into the catalogues: damage and armour
// types, effect IDs, resource amounts, catalogue sizes. Each is checked against the catalogue
// file of the asset folder the content comes from; where that folder has no such file (a test
// world), the rule is skipped.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/scene/field_check.h"

namespace vorn::content_check {

// Entries of one catalogue list. Every entry is a button, a look-up or a template the level
// keeps, and the interface and the per-frame searches are sized for a few dozen.
inline constexpr std::size_t kMaxCatalogueEntries = 1000;

// An index into the damage types (armour types) of the damage table.
void DamageType(eng::FieldCheck& check, const std::string& path, int& v);
void ArmorType(eng::FieldCheck& check, const std::string& path, int& v);
// Effect template IDs: each names an effect of the effect catalogue; unknown ones are dropped.
void EffectIDs(eng::FieldCheck& check, const std::string& path, std::vector<int>& ids);
// A list of amounts, one per resource type: no more entries than there are resource types,
// none negative or not a number.
void Amounts(eng::FieldCheck& check, const std::string& path, std::vector<float>& list);
void Amounts(eng::FieldCheck& check, const std::string& path, std::vector<int>& list);
// A min..max pair: min at most max (swapped otherwise). Negative damage heals, so it may be.
void Span(eng::FieldCheck& check, const std::string& at, const std::string& minField, float& lo,
          const std::string& maxField, float& hi);

}  // namespace vorn::content_check
