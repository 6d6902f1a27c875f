// Behaviour every store shares, run against the in-memory store and the SQLite one.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/store/key_value_store.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

template <typename T>
struct StoreFixture : ::testing::Test {
  // The branch not taken is discarded at compile time, so MemoryStore needs no constructor that
  // takes a folder. SQLite stores made twice in one test open the same folder and see each other's
  // committed values.
  std::unique_ptr<KeyValueStore> Make() {
    if constexpr (std::is_same_v<T, SqliteStore>) {
      return std::make_unique<SqliteStore>(dir.Path());
    } else {
      return std::make_unique<T>();
    }
  }
  test::TempDir dir;
};

using StoreTypes = ::testing::Types<MemoryStore, SqliteStore>;
// Runs each TYPED_TEST below once per store type. The test bodies write this->Make() because the
// fixture is a template base, whose members aren't found by plain name.
TYPED_TEST_SUITE(StoreFixture, StoreTypes);

TYPED_TEST(StoreFixture, MissingKeysReadAsTheReadersDefault) {
  auto store = this->Make();
  EXPECT_FALSE(store->HasKey("level1"));
  EXPECT_EQ(store->GetInt("level1"), 0);
  EXPECT_EQ(store->GetInt("level1", 7), 7);
  EXPECT_EQ(store->GetFloat("vol"), 0.0f);
  EXPECT_EQ(store->GetFloat("vol", 1.0f), 1.0f);
  EXPECT_EQ(store->GetString("seen"), "");
  EXPECT_EQ(store->GetString("seen", "none"), "none");
}

// Each row stores one kind under "k" and reads it back as all three kinds.
struct KindCase {
  const char* name;
  void (*set)(KeyValueStore&);
  std::int32_t asInt;    // with default -1
  float asFloat;         // with default -1
  const char* asString;  // with default "def"
};

// The last set decides the kind, and reads do not convert: 42 stored as an int reads as -1 through
// GetFloat, and the string "42" reads as -1 through GetInt.
TYPED_TEST(StoreFixture, AReadOfAnotherKindGivesTheDefault) {
  const KindCase cases[] = {
      {"int", [](KeyValueStore& s) { s.SetInt("k", 42); }, 42, -1, "def"},
      {"float", [](KeyValueStore& s) { s.SetFloat("k", 0.5f); }, -1, 0.5f, "def"},
      {"string", [](KeyValueStore& s) { s.SetString("k", "42"); }, -1, -1, "42"},
      {"int then string",
       [](KeyValueStore& s) {
         s.SetInt("k", 3);
         s.SetString("k", "x");
       },
       -1, -1, "x"},
      {"string then float",
       [](KeyValueStore& s) {
         s.SetString("k", "x");
         s.SetFloat("k", 2);
       },
       -1, 2, "def"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = this->Make();
    // With SQLite all rows share one folder, so the key left by the row before is cleared first.
    store->DeleteAll();
    c.set(*store);
    EXPECT_TRUE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", -1), c.asInt);
    EXPECT_EQ(store->GetFloat("k", -1), c.asFloat);
    EXPECT_EQ(store->GetString("k", "def"), c.asString);
  }
}

TYPED_TEST(StoreFixture, KeysAreCaseSensitive) {
  auto store = this->Make();
  store->SetInt("Level1", 3);
  EXPECT_EQ(store->GetInt("Level1"), 3);
  EXPECT_FALSE(store->HasKey("level1"));
  EXPECT_FALSE(store->HasKey("LEVEL1"));
  store->SetInt("level1", 1);
  EXPECT_EQ(store->GetInt("Level1"), 3);
  EXPECT_EQ(store->GetInt("level1"), 1);
}

TYPED_TEST(StoreFixture, ReadsSeeWritesAndDeletesBeforeCommit) {
  auto store = this->Make();
  store->SetInt("level1", 2);
  store->SetFloat("volume", 0.25f);
  store->SetString("OpenMap", "");
  EXPECT_EQ(store->GetInt("level1"), 2);
  EXPECT_EQ(store->GetFloat("volume", 1), 0.25f);
  EXPECT_TRUE(store->HasKey("OpenMap"));  // an empty string is still a value
  store->DeleteKey("OpenMap");
  EXPECT_FALSE(store->HasKey("OpenMap"));
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("level1"));
  EXPECT_EQ(store->GetFloat("volume", 1), 1.0f);
  // The delete must cover just what was set before it, even though neither has been committed yet.
  store->SetInt("level1", 5);  // a set after DeleteAll survives it
  EXPECT_EQ(store->GetInt("level1"), 5);
  EXPECT_EQ(store->CommitCount(), 0);
}

// The default of 99 is not among the tested values, so a lost key can't pass for a stored one.
TYPED_TEST(StoreFixture, ExtremeValuesKeepTheirExactBits) {
  auto store = this->Make();
  const std::int32_t ints[] = {std::numeric_limits<std::int32_t>::min(), -1, 0,
                               std::numeric_limits<std::int32_t>::max()};
  const float floats[] = {0.1f, -0.0f, std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity()};
  for (std::int32_t v : ints) {
    store->SetInt("i", v);
    store->Commit();
    EXPECT_EQ(store->GetInt("i", 99), v);
  }
  for (float v : floats) {
    store->SetFloat("f", v);
    store->Commit();
    // The sign is compared separately because -0.0f == 0.0f is true, so the equality check below
    // would miss a lost minus sign.
    EXPECT_EQ(std::signbit(store->GetFloat("f", 99)), std::signbit(v));
    EXPECT_EQ(store->GetFloat("f", 99), v);
  }
  store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store->Commit();
  // NaN is not equal even to itself, so it can't be checked with EXPECT_EQ.
  EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
}

TYPED_TEST(StoreFixture, EveryCommitCallCounts) {
  auto store = this->Make();
  store->Commit();  // nothing pending still counts: the game's commit points are what tests check
  store->SetInt("a", 1);
  EXPECT_TRUE(store->HasPendingChanges());
  store->Commit();
  EXPECT_FALSE(store->HasPendingChanges());
  // Two: the call with nothing pending and the one after SetInt.
  EXPECT_EQ(store->CommitCount(), 2);
}

// Store::Set changes which store Get returns and leaves the contents of both alone: the write
// reaches `mine`, and the built-in store doesn't see it.
TEST(StoreAccessor, DefaultsToAMemoryStoreAndCanBeReplaced) {
  KeyValueStore& builtIn = Store::Get();
  EXPECT_NE(dynamic_cast<MemoryStore*>(&builtIn), nullptr);
  MemoryStore mine;
  Store::Set(&mine);
  Store::Get().SetInt("x", 4);
  EXPECT_EQ(mine.GetInt("x"), 4);
  EXPECT_FALSE(builtIn.HasKey("x"));
  // Null brings the built-in store back. It has to happen before `mine` goes out of scope, or Get
  // would refer to a destroyed object.
  Store::Set(nullptr);
  EXPECT_EQ(&Store::Get(), &builtIn);
}

}  // namespace
}  // namespace eng
