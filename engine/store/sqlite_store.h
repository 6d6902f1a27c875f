#pragma once
// The store of the real build: <dir>/store.sqlite3, one table kv(key TEXT PRIMARY KEY,
// kind INTEGER, value), WAL journal with synchronous=FULL so a commit that returned survives
// a crash or power loss. Everything is loaded on open; the destructor commits.
//
// Opening never fails: a file that is not a database, fails the integrity check, has another
// schema or holds a malformed row is moved aside to store.sqlite3.corrupt-<unix time> (with its
// -wal/-shm) and the store starts empty. A read-only folder or file, or a file that cannot be
// opened for writing (a full disk), is loaded and never written. When the folder or file
// cannot be created the store works in memory only. Each problem is one warning line naming
// the file; commits that keep failing (the disk filled during the game) warn once until one
// goes through.
//
// Several processes may open the same folder at once (a new file gets its table exactly once);
// each keeps its own copy of the values and the last commit of a key wins.

#include <memory>
#include <string>

#include "engine/store/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteStore : public KeyValueStore {
 public:
  explicit SqliteStore(std::string dir);
  ~SqliteStore() override;

  // <dir>/store.sqlite3
  const std::string& Path() const { return path_; }
  // False when the store fell back to working in memory.
  bool Persistent() const { return db_ != nullptr; }

 protected:
  bool Persist(const Changes& changes) override;

 private:
  struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const;
  };
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;
  enum class OpenResult { Ok, Corrupt, Unavailable };

  void Open();
  void OpenReadOnly(const std::string& why, bool fileExists);
  OpenResult TryOpenRetrying(std::string& problem);
  // `target` is path_ or, read-only, a file: URI of it.
  OpenResult TryOpen(std::string& problem, const std::string& target, bool readOnly);
  OpenResult CheckAndLoad(std::string& problem, bool readOnly);
  void Close();
  // Renames the file and its -wal/-shm; returns the new name, or "" (with `error`) on failure.
  std::string MoveAside(std::string& error);
  bool Exec(const char* sql, std::string& error);

  std::string dir_;
  std::string path_;
  sqlite3* db_ = nullptr;
  int lastRc_ = 0;               // result code behind the last failed open, to tell "busy" from the rest
  bool commitsFailing_ = false;  // since the last commit that went through
  Stmt upsert_;
  Stmt erase_;
  Stmt clear_;
};

}  // namespace eng
