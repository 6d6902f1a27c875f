/*
 * Answers reads from values_ alone, while edits also go into pending_, the net difference that
 * Commit hands to Persist. Edits to one key collapse: setting it to 1, then 2, then deleting it
 * leaves a single nullopt entry.
 */
#include "engine/store/key_value_store.h"

#include "engine/store/memory_store.h"

namespace eng {

namespace {

template <typename T>
const T* Find(const KeyValueStore::ValueMap& values, std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

bool KeyValueStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t def) const {
  const auto* v = Find<std::int32_t>(values_, key);
  return v ? *v : def;
}

float KeyValueStore::GetFloat(std::string_view key, float def) const {
  const auto* v = Find<float>(values_, key);
  return v ? *v : def;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
  const auto* v = Find<std::string>(values_, key);
  return v ? *v : std::string(def);
}

void KeyValueStore::Set(std::string_view key, Value value) {
  // This must copy, because the next line moves from value.
  values_.insert_or_assign(std::string(key), value);
  pending_.keys.insert_or_assign(std::string(key), std::move(value));
}

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  pending_.keys.insert_or_assign(std::string(key), std::nullopt);
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  // Earlier edits are moot after a clear; later sets collect in keys and are applied after it.
  pending_.keys.clear();
  pending_.cleared = true;
}

void KeyValueStore::Commit() {
  ++commits_;
  if (!HasPendingChanges()) return;
  if (Persist(pending_)) pending_ = Changes{};
}

void KeyValueStore::ReplaceAll(ValueMap values) {
  values_ = std::move(values);
  // Unsaved edits go too, as they were relative to the old contents.
  pending_ = Changes{};
}

namespace {
MemoryStore& DefaultStore() {
  // Built on first use, so Get() also works during static initialisation.
  static MemoryStore store;
  return store;
}
KeyValueStore* g_store = nullptr;
}  // namespace

KeyValueStore& Store::Get() {
  return g_store ? *g_store : DefaultStore();
}
void Store::Set(KeyValueStore* store) {
  g_store = store;
}

}  // namespace eng
