#pragma once
// Saved settings and progress: typed values under case-sensitive string keys.
//
// Every store keeps all values in memory, so a set is visible to the next get at once.
// Commit() hands the changes made since the last successful commit to the back end in one
// batch; what "written" means is the back end's business (MemoryStore keeps nothing).
// Not thread-safe: the game touches the store from the main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class KeyValueStore {
 public:
  // The variant index is the kind number written to disk; do not reorder.
  enum class Kind { Int = 0, Float = 1, String = 2 };
  using Value = std::variant<std::int32_t, float, std::string>;
  using ValueMap = std::map<std::string, Value, std::less<>>;

  KeyValueStore() = default;
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;
  virtual ~KeyValueStore() = default;

  bool HasKey(std::string_view key) const;
  // A missing key, or one stored as another kind, reads as the default.
  std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
  float GetFloat(std::string_view key, float def = 0) const;
  std::string GetString(std::string_view key, std::string_view def = "") const;

  // A set replaces the key whatever kind it held before.
  void SetInt(std::string_view key, std::int32_t value) { Set(key, Value(value)); }
  void SetFloat(std::string_view key, float value) { Set(key, Value(value)); }
  void SetString(std::string_view key, std::string_view value) { Set(key, Value(std::string(value))); }
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the pending changes in one batch. If the back end fails the changes stay pending
  // and the next commit retries them. Every call counts, even one with nothing to write.
  void Commit();
  int CommitCount() const { return commits_; }
  bool HasPendingChanges() const { return pending_.cleared || !pending_.keys.empty(); }

 protected:
  // Changes since the last successful commit: `cleared` means "delete everything first";
  // a key mapped to nullopt was deleted.
  struct Changes {
    bool cleared = false;
    std::map<std::string, std::optional<Value>, std::less<>> keys;
  };
  // Returns false when nothing was written (the batch is then kept).
  virtual bool Persist(const Changes& changes) = 0;
  // Replaces the contents with values read from storage; nothing becomes pending.
  void ReplaceAll(ValueMap values);

 private:
  void Set(std::string_view key, Value value);

  ValueMap values_;
  Changes pending_;
  int commits_ = 0;
};

// The store the game reads and writes. A MemoryStore until the app installs the real one.
class Store {
 public:
  static KeyValueStore& Get();
  // Not owned; nullptr goes back to the built-in MemoryStore.
  static void Set(KeyValueStore* store);
};

}  // namespace eng
