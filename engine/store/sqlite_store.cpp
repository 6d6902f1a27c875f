#include "engine/store/sqlite_store.h"

#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>

#include "engine/log/log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Bumped when the table layout changes; a file with another version is treated as foreign.
constexpr int kSchemaVersion = 1;

// Damage to the file itself; anything else (busy, I/O, permissions on the folder) is a
// situation we must not "repair" by moving a good file away.
bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string ColumnText(sqlite3_stmt* s, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

const char* TypeName(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real";
    case SQLITE_TEXT:
      return "a text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "a null";
  }
}

bool Bind(sqlite3_stmt* s, int index, std::string_view text) {
  return sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
         SQLITE_OK;
}

// A file path as the path part of an SQLite URI: '%', '?' and '#' would end or bend it.
std::string UriPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static const char hex[] = "0123456789ABCDEF";
      out += '%';
      out += hex[static_cast<unsigned char>(c) >> 4];
      out += hex[static_cast<unsigned char>(c) & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void SqliteStore::StmtDeleter::operator()(sqlite3_stmt* s) const {
  sqlite3_finalize(s);
}

SqliteStore::SqliteStore(std::string dir) : dir_(std::move(dir)) {
  path_ = dir_.empty() ? std::string("store.sqlite3") : (fs::path(dir_) / "store.sqlite3").string();
  Open();
}

SqliteStore::~SqliteStore() {
  if (HasPendingChanges()) Commit();
  Close();
}

void SqliteStore::Open() {
  if (dir_.empty()) {
    Log::Warning(
        "Key-value store: no data folder (set VORN_DATA_DIR or HOME); working in memory, "
        "nothing will be saved");
    return;
  }
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec || !fs::is_directory(dir_, ec)) {
    Log::Warning("Key-value store: cannot create folder " + dir_ + " (" +
                 (ec ? ec.message() : std::string("a file is in the way")) +
                 "); working in memory, nothing will be saved");
    return;
  }

  // A folder or file we may not write still holds the player's progress: read it, keep
  // nothing. (Root passes these checks; a read-only file system still shows as EROFS.)
  const bool fileExists = fs::exists(fs::symlink_status(path_, ec));
  const char* readOnly = ::access(dir_.c_str(), W_OK | X_OK) != 0 ? "the folder is read-only"
                         : fileExists && fs::is_regular_file(path_, ec) && ::access(path_.c_str(), W_OK) != 0
                             ? "the file is read-only"
                             : nullptr;
  if (readOnly) {
    OpenReadOnly(readOnly, fileExists);
    return;
  }

  std::string problem;
  OpenResult result = TryOpenRetrying(problem);
  if (result == OpenResult::Ok) return;
  // Closing the last connection would checkpoint into the damaged file and delete its -wal;
  // both are evidence worth keeping.
  if (db_ && result == OpenResult::Corrupt)
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Close();
  if (result == OpenResult::Unavailable) {
    // A file that cannot be written now (a full disk: not even its -shm can be made) still
    // holds the player's progress: read it as from a read-only folder.
    if (fileExists) {
      OpenReadOnly("it cannot be opened for writing (" + problem + ")", true);
      return;
    }
    Log::Warning("Key-value store " + path_ + ": " + problem + "; working in memory, nothing will be saved");
    return;
  }

  ReplaceAll({});
  std::string error;
  std::string moved = MoveAside(error);
  if (moved.empty()) {
    Log::Warning("Key-value store " + path_ + " is unusable (" + problem +
                 ") and could not be moved aside (" + error +
                 "); starting from defaults in memory, nothing will be saved");
    return;
  }
  std::string again;
  if (TryOpenRetrying(again) != OpenResult::Ok) {
    Close();
    ReplaceAll({});
    Log::Warning("Key-value store " + path_ + " is unusable (" + problem + "); moved it to " + moved +
                 ", but a new store cannot be made (" + again + "); starting from defaults in memory");
    return;
  }
  Log::Warning("Key-value store " + path_ + " is unusable (" + problem + "); moved it to " + moved +
               " and starting from defaults");
}

void SqliteStore::OpenReadOnly(const std::string& why, bool fileExists) {
  const std::string tail = "; nothing will be saved";
  if (!fileExists) {
    Log::Warning("Key-value store " + path_ + ": " + why + " and holds no store" + tail);
    return;
  }
  // A WAL file needs its -shm beside it, which a read-only folder cannot get; immutable
  // reads the main file as it stands (what a clean shutdown leaves: the -wal checkpointed).
  std::string problem;
  OpenResult result = OpenResult::Unavailable;
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    Close();
    ReplaceAll({});
    result = TryOpen(problem, std::string("file:") + UriPath(path_) + mode, true);
    if (result == OpenResult::Ok) break;
  }
  Close();  // nothing is ever written: Persist sees no connection
  if (result == OpenResult::Ok) {
    Log::Warning("Key-value store " + path_ + ": " + why + "; saved values are loaded" + tail);
  } else {
    ReplaceAll({});
    Log::Warning("Key-value store " + path_ + ": " + why + " and cannot be read (" + problem +
                 "); starting from defaults" + tail);
  }
}

SqliteStore::OpenResult SqliteStore::TryOpenRetrying(std::string& problem) {
  // Another copy of the game opening the same new file at the same moment holds locks that
  // the busy timeout does not cover (switching the journal mode takes an exclusive lock
  // without waiting), so a busy open is tried again for a while.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (int attempt = 0;; ++attempt) {
    lastRc_ = SQLITE_OK;
    OpenResult result = TryOpen(problem, path_, false);
    const int primary = lastRc_ & 0xff;
    if (result != OpenResult::Unavailable || (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) ||
        std::chrono::steady_clock::now() >= deadline)
      return result;
    Close();
    ReplaceAll({});
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * (attempt % 4)));
  }
}

SqliteStore::OpenResult SqliteStore::TryOpen(std::string& problem, const std::string& target, bool readOnly) {
  const int flags =
      readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(target.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    lastRc_ = rc;
    problem = std::string("cannot open the file: ") + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    std::error_code ec;
    // An existing path we cannot open (a folder in its place, no read access) is as good as corrupt.
    return fs::exists(fs::symlink_status(path_, ec)) ? OpenResult::Corrupt : OpenResult::Unavailable;
  }
  sqlite3_extended_result_codes(db_, 1);
  // A second copy of the game may hold the write lock for a moment.
  sqlite3_busy_timeout(db_, 2000);
  return CheckAndLoad(problem, readOnly);
}

SqliteStore::OpenResult SqliteStore::CheckAndLoad(std::string& problem, bool readOnly) {
  auto fail = [&](int rc, const std::string& what) {
    lastRc_ = rc;
    problem = what + ": " + sqlite3_errmsg(db_);
    return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
  };
  auto prepare = [&](const char* sql, Stmt& out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
    out.reset(s);
    return rc;
  };

  // 1. The file as a whole. The check stops at kMaxProblems, listed in rows and in lines within
  // a row; the warning names the first and counts them.
  constexpr int kMaxProblems = 100;
  Stmt check;
  int rc = prepare(("PRAGMA integrity_check(" + std::to_string(kMaxProblems) + ")").c_str(), check);
  if (rc != SQLITE_OK) return fail(rc, "cannot read it");
  std::string first;
  int problems = 0;
  bool ok = false;
  while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
    const std::string text = ColumnText(check.get(), 0);
    if (text == "ok") {
      ok = true;
      continue;
    }
    for (size_t at = 0; at <= text.size();) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(at, end - at);
      at = end + 1;
      if (line.empty() || line.rfind("*** ", 0) == 0) continue;  // "*** in database main ***"
      if (first.empty()) first = line;
      ++problems;
    }
  }
  if (rc != SQLITE_DONE) return fail(rc, "cannot read it");
  if (!ok || problems > 0) {
    problem = "failed the integrity check: " + (first.empty() ? std::string("no verdict") : first);
    if (problems >= kMaxProblems)
      problem += " (at least " + std::to_string(problems) + " problems)";
    else if (problems > 1)
      problem += " (" + std::to_string(problems) + " problems in all)";
    return OpenResult::Corrupt;
  }
  check.reset();

  // 2. A new file gets our table. Only one of several copies starting together may create it:
  // the write lock is taken first and the file looked at again under it.
  auto isFresh = [&](int& rcOut) {
    Stmt q;
    rcOut = prepare(
        "SELECT (SELECT count(*) FROM sqlite_master) = 0 AND (SELECT user_version FROM pragma_user_version) "
        "= 0",
        q);
    if (rcOut != SQLITE_OK || (rcOut = sqlite3_step(q.get())) != SQLITE_ROW) return false;
    rcOut = SQLITE_OK;
    return sqlite3_column_int(q.get(), 0) == 1;
  };
  bool fresh = isFresh(rc);
  if (rc != SQLITE_OK) return fail(rc, "cannot read the schema");
  std::string error;
  if (fresh && !readOnly) {
    if (!Exec("BEGIN IMMEDIATE", error))
      return fail(sqlite3_extended_errcode(db_), "cannot create the table");
    fresh = isFresh(rc);
    const std::string create =
        "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, kind INTEGER, value); "
        "PRAGMA user_version = " +
        std::to_string(kSchemaVersion) + "; COMMIT;";
    if (rc != SQLITE_OK || !Exec(fresh ? create.c_str() : "COMMIT", error)) {
      const int failed = rc != SQLITE_OK ? rc : sqlite3_extended_errcode(db_);
      std::string ignored;
      if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK", ignored);
      return fail(failed, "cannot create the table");
    }
    fresh = false;
  }

  // 3. The schema: our table at our version (or, read-only, an empty file).
  Stmt query;
  rc = prepare(
      "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'), "
      "(SELECT user_version FROM pragma_user_version)",
      query);
  if (rc != SQLITE_OK || (rc = sqlite3_step(query.get())) != SQLITE_ROW)
    return fail(rc, "cannot read the schema");
  const bool hasTable = sqlite3_column_int(query.get(), 0) == 1;
  const int version = sqlite3_column_int(query.get(), 1);
  query.reset();
  if (!fresh) {
    if (!hasTable) {
      problem = "schema mismatch: no kv table";
      return OpenResult::Corrupt;
    }
    if (version != kSchemaVersion) {
      problem = "schema mismatch: version " + std::to_string(version) + ", expected " +
                std::to_string(kSchemaVersion);
      return OpenResult::Corrupt;
    }
    rc = prepare("SELECT name, type, pk FROM pragma_table_info('kv') ORDER BY cid", query);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the schema");
    std::string columns;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
      if (!columns.empty()) columns += ", ";
      const std::string type = ColumnText(query.get(), 1);
      columns += ColumnText(query.get(), 0) + (type.empty() ? "" : " " + type) +
                 (sqlite3_column_int(query.get(), 2) ? " PRIMARY KEY" : "");
    }
    if (rc != SQLITE_DONE) return fail(rc, "cannot read the schema");
    if (columns != "key TEXT PRIMARY KEY, kind INTEGER, value") {
      problem = "schema mismatch: kv has columns (" + columns + ")";
      return OpenResult::Corrupt;
    }
    query.reset();

    // 4. Every row, before anything is shown to the game.
    rc = prepare("SELECT key, kind, value FROM kv", query);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the values");
    ValueMap values;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
      sqlite3_stmt* s = query.get();
      if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
        problem = "malformed row: a key that is not text";
        return OpenResult::Corrupt;
      }
      std::string key = ColumnText(s, 0);
      const int type = sqlite3_column_type(s, 2);
      const sqlite3_int64 kind =
          sqlite3_column_type(s, 1) == SQLITE_INTEGER ? sqlite3_column_int64(s, 1) : -1;
      if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER &&
          sqlite3_column_int64(s, 2) >= std::numeric_limits<std::int32_t>::min() &&
          sqlite3_column_int64(s, 2) <= std::numeric_limits<std::int32_t>::max()) {
        values.emplace(std::move(key), static_cast<std::int32_t>(sqlite3_column_int64(s, 2)));
      } else if (kind == static_cast<int>(Kind::Float) && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
        // SQLite turns NaN into NULL, so NULL under the float kind reads back as NaN.
        values.emplace(std::move(key), type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                           : static_cast<float>(sqlite3_column_double(s, 2)));
      } else if (kind == static_cast<int>(Kind::String) && type == SQLITE_TEXT) {
        values.emplace(std::move(key), ColumnText(s, 2));
      } else {
        problem = "malformed row: key \"" + key + "\" has kind " + ColumnText(s, 1) + " and " +
                  TypeName(type) + " value";
        return OpenResult::Corrupt;
      }
    }
    if (rc != SQLITE_DONE) return fail(rc, "cannot read the values");
    query.reset();
    ReplaceAll(std::move(values));
  }
  if (readOnly) return OpenResult::Ok;

  if (sqlite3_db_readonly(db_, "main") == 1) {
    problem = "the file is read-only";
    return OpenResult::Unavailable;
  }

  // 5. Durability settings.
  rc = prepare("PRAGMA journal_mode=WAL", query);
  if (rc != SQLITE_OK) return fail(rc, "cannot set the journal mode");
  rc = sqlite3_step(query.get());
  if (rc != SQLITE_ROW) return fail(rc, "cannot set the journal mode");
  if (ColumnText(query.get(), 0) != "wal") {
    problem = "cannot switch to the WAL journal (mode is " + ColumnText(query.get(), 0) + ")";
    return OpenResult::Unavailable;
  }
  query.reset();
  if (!Exec("PRAGMA synchronous=FULL", error)) {
    problem = "cannot set synchronous=FULL: " + error;
    return OpenResult::Unavailable;
  }

  if ((rc = prepare("INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)", upsert_)) !=
          SQLITE_OK ||
      (rc = prepare("DELETE FROM kv WHERE key = ?1", erase_)) != SQLITE_OK ||
      (rc = prepare("DELETE FROM kv", clear_)) != SQLITE_OK) {
    return fail(rc, "cannot prepare statements");
  }
  return OpenResult::Ok;
}

bool SqliteStore::Exec(const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db_);
  sqlite3_free(message);
  return false;
}

void SqliteStore::Close() {
  upsert_.reset();
  erase_.reset();
  clear_.reset();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

std::string SqliteStore::MoveAside(std::string& error) {
  std::error_code ec;
  const std::string base = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string target = base;
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "." + std::to_string(n);

  fs::rename(path_, target, ec);
  if (ec) {
    error = "renaming to " + target + ": " + ec.message();
    return {};
  }
  // A stale -wal left beside a new, empty file would be replayed into it, so it must go too.
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string from = path_ + suffix;
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, target + suffix, ec);
    if (ec && !fs::remove(from, ec)) {
      error = "cannot move or remove " + from + ": " + ec.message();
      return {};
    }
  }
  return target;
}

bool SqliteStore::Persist(const Changes& changes) {
  if (!db_) return true;  // working in memory
  std::string error;
  auto step = [&](sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    return rc == SQLITE_DONE;
  };
  auto write = [&]() {
    if (!Exec("BEGIN IMMEDIATE", error)) return false;
    if (changes.cleared && !step(clear_.get())) return false;
    for (const auto& [key, value] : changes.keys) {
      sqlite3_stmt* s = value ? upsert_.get() : erase_.get();
      if (!Bind(s, 1, key)) {
        error = sqlite3_errmsg(db_);
        return false;
      }
      if (value) {
        sqlite3_bind_int(s, 2, static_cast<int>(value->index()));
        if (const auto* i = std::get_if<std::int32_t>(&*value)) {
          sqlite3_bind_int(s, 3, *i);
        } else if (const auto* f = std::get_if<float>(&*value)) {
          sqlite3_bind_double(s, 3, static_cast<double>(*f));
        } else if (!Bind(s, 3, std::get<std::string>(*value))) {
          error = sqlite3_errmsg(db_);
          return false;
        }
      }
      if (!step(s)) return false;
    }
    return Exec("COMMIT", error);
  };
  if (write()) {
    if (commitsFailing_)
      Log::Info("Key-value store " + path_ + ": commits work again; the kept changes are saved");
    commitsFailing_ = false;
    return true;
  }
  std::string ignored;
  if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK", ignored);
  // While the disk stays full every commit fails alike: one warning until one goes through.
  if (!commitsFailing_)
    Log::Warning("Key-value store " + path_ + ": commit failed (" + error +
                 "); the changes are kept and retried on every commit until one goes through");
  commitsFailing_ = true;
  return false;
}

}  // namespace eng
