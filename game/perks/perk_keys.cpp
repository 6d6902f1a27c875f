/*
 * Reads and writes perk points and bought perk ids as counted lists of integers in a key-value
 * store.
 */
#include "game/perks/perk_keys.h"

#include <algorithm>

namespace vorn {

std::vector<int> LoadIndexedInts(const eng::KeyValueStore& store, const char* countKey, const char* prefix) {
  std::vector<int> list;
  // A missing or negative count reads as an empty list.
  const int count = std::max(0, store.GetInt(countKey, 0));
  for (int i = 0; i < count; ++i) {
    const std::string key = IndexedKey(prefix, i);
    if (store.HasKey(key)) list.push_back(store.GetInt(key, 0));
  }
  return list;
}

void SaveIndexedInts(eng::KeyValueStore& store, const char* countKey, const char* prefix,
                     const std::vector<int>& list) {
  // Entries of a longer earlier list are not removed: saving two ids after five leaves indices 2
  // to 4 in the store, but the new count keeps readers away from them.
  store.SetInt(countKey, static_cast<int>(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i)
    store.SetInt(IndexedKey(prefix, static_cast<int>(i)), list[i]);
}

StoredPerks LoadStoredPerks(const eng::KeyValueStore& store) {
  return {store.GetInt(kKeyPerkRsc, 0), LoadIndexedInts(store, kKeyPerkCount, kKeyPerkIDPrefix)};
}

void SaveStoredPerks(eng::KeyValueStore& store, const StoredPerks& perks) {
  store.SetInt(kKeyPerkRsc, perks.points);
  SaveIndexedInts(store, kKeyPerkCount, kKeyPerkIDPrefix, perks.ids);
}

}  // namespace vorn
