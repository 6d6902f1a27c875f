#pragma once
// The stored layout of perk progress, shared by the perk manager and the general progress:
// "VORN_PerkRsc" (points), "VORN_PerkCount" and "VORN_PerkID_" + i for i = 0 .. count-1
// (plain decimal). Writers number the ids densely; a reader skips an index whose key is
// missing rather than reading 0, which is a real perk id.

#include <string>
#include <vector>

#include "engine/store/key_value_store.h"

namespace vorn {

struct StoredPerks {
  int points = 0;
  std::vector<int> ids;
};

inline constexpr const char* kKeyPerkRsc = "VORN_PerkRsc";
inline constexpr const char* kKeyPerkCount = "VORN_PerkCount";
inline constexpr const char* kKeyPerkIDPrefix = "VORN_PerkID_";

// An indexed key: the prefix followed by the index in plain decimal ("VORN_PerkID_10").
inline std::string IndexedKey(const char* prefix, int i) {
  return prefix + std::to_string(i);
}

// Reads count-prefixed int lists: prefix + i for i = 0 .. count-1, skipping absent entries.
std::vector<int> LoadIndexedInts(const eng::KeyValueStore& store, const char* countKey, const char* prefix);
void SaveIndexedInts(eng::KeyValueStore& store, const char* countKey, const char* prefix,
                     const std::vector<int>& list);

StoredPerks LoadStoredPerks(const eng::KeyValueStore& store);
void SaveStoredPerks(eng::KeyValueStore& store, const StoredPerks& perks);

}  // namespace vorn
