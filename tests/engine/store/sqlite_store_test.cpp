// The SQLite store on disk: persistence, crashes, damaged files and unusable folders.

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <vector>

#include "engine/log/log.h"
#include "engine/store/sqlite_store.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Collects log lines while it lives. Create it before the store and let it outlive the store, so
// that lines logged on opening and on closing are both caught.
struct CaptureLog {
  CaptureLog() { Log::SetSink(&sink); }
  // The log must let go of the sink before the sink member is destroyed, or later lines would go
  // to a dead object.
  ~CaptureLog() { Log::SetSink(nullptr); }
  int Warnings() const {
    int n = 0;
    for (const auto& l : sink.Lines()) n += l.level == LogLevel::Warning;
    return n;
  }
  std::string All() const {
    std::string all;
    for (const auto& l : sink.Lines()) all += l.text + "\n";
    return all;
  }
  CaptureLogSink sink;
};

// Binary, so that comparisons are byte for byte. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the caller goes on.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL straight on a file, bypassing the store, to build fixtures and inspect results.
std::string RawSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  std::string out;
  char* error = nullptr;
  auto collect = [](void* o, int n, char** values, char**) {
    auto* s = static_cast<std::string*>(o);
    // Columns are joined by "|" and each row ends in a newline, so a row of level1, 0, 3 reads
    // "level1|0|3\n". SQL nulls arrive as null pointers and are spelled NULL.
    for (int i = 0; i < n; ++i) *s += (values[i] ? values[i] : "NULL") + std::string(i + 1 < n ? "|" : "\n");
    return 0;
  };
  // On failure the error text replaces the rows collected so far, so a failed query cannot pass
  // for a short result.
  if (sqlite3_exec(db, sql.c_str(), collect, &out, &error) != SQLITE_OK) {
    out = std::string("error: ") + error;
    sqlite3_free(error);
  }
  sqlite3_close(db);
  return out;
}

// Lists the databases the store has moved aside. The pattern must match the whole name, so a
// "-wal" file moved along with one is not counted as another copy.
std::vector<std::string> CorruptCopies(const std::string& dir) {
  static const std::regex name(R"(store\.sqlite3\.corrupt-\d+)");
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (std::regex_match(e.path().filename().string(), name)) found.push_back(e.path().string());
  }
  return found;
}

// The inner block closes the store before the file is read from outside, so the rows seen are what
// it left on disk.
TEST(SqliteStore, CommittedValuesSurviveReopenInTheDocumentedLayout) {
  test::TempDir dir;
  {
    SqliteStore store(dir.Path());
    ASSERT_TRUE(store.Persistent());
    store.SetInt("level1", 3);
    store.SetFloat("volume", 0.25f);
    store.SetString("seen", "1,4");
    store.SetInt("gone", 1);
    store.Commit();
    // The key is already on disk from the first commit, so the second one has to remove a row and
    // not just drop a pending set.
    store.DeleteKey("gone");
    store.Commit();
  }
  // The second column is the kind: 0 for int, 1 for float, 2 for string. 0.25 is exact in binary,
  // so its text has no rounding in it.
  EXPECT_EQ(
      RawSql(dir.Sub("store.sqlite3"), "PRAGMA journal_mode; SELECT key, kind, value FROM kv ORDER BY key"),
      "wal\nlevel1|0|3\nseen|2|1,4\nvolume|1|0.25\n");
  SqliteStore again(dir.Path());
  EXPECT_EQ(again.GetInt("level1"), 3);
  EXPECT_EQ(again.GetFloat("volume", 1), 0.25f);
  EXPECT_EQ(again.GetString("seen"), "1,4");
  EXPECT_FALSE(again.HasKey("gone"));
}

TEST(SqliteStore, DeleteAllThenSetsCommitAsOneBatch) {
  test::TempDir dir;
  {
    SqliteStore store(dir.Path());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.Commit();
    // The order within the batch matters: "b" is set after the delete and must survive it with 3.
    // Were the delete applied last, both keys would be gone.
    store.DeleteAll();
    store.SetInt("b", 3);
    store.Commit();
  }
  SqliteStore again(dir.Path());
  EXPECT_FALSE(again.HasKey("a"));
  EXPECT_EQ(again.GetInt("b"), 3);
}

TEST(SqliteStore, CleanShutdownCommitsPendingSets) {
  test::TempDir dir;
  { SqliteStore(dir.Path()).SetInt("music", 1); }
  // The store in the line above is a temporary whose destructor runs at the end of its statement;
  // that is the only commit. The default of -1 tells a missing key from a stored value.
  EXPECT_EQ(SqliteStore(dir.Path()).GetInt("music", -1), 1);
}

TEST(SqliteStore, KilledRightAfterCommitKeepsTheCommitAndLosesTheRest) {
  test::TempDir dir;
  {
    SqliteStore store(dir.Path());
    // Gives the child a key on disk to delete. The block closes this store before the fork,
    // because an SQLite connection must not be carried into a child process.
    store.SetString("OpenMap", "");
    store.Commit();
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SqliteStore store(dir.Path());
    store.SetInt("level2", 3);
    store.SetString("seen", "7");
    store.DeleteKey("OpenMap");
    store.Commit();
    store.SetInt("level2", 1);  // never committed
    store.SetInt("VORN_PerkCount", 4);
    // SIGKILL cannot be caught, so no destructor runs and the two sets above stay uncommitted, as
    // in a real crash.
    raise(SIGKILL);
    _exit(1);  // not reached; a clean exit would commit the lines above
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Checks that the child died by the signal. Had it exited in some other way, the values below
  // would prove nothing about a crash.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  CaptureLog log;
  SqliteStore store(dir.Path());
  // Opening after a crash is normal recovery: the committed batch is there and no warning is due.
  EXPECT_EQ(log.Warnings(), 0) << log.All();
  EXPECT_EQ(store.GetInt("level2"), 3);
  EXPECT_EQ(store.GetString("seen"), "7");
  EXPECT_FALSE(store.HasKey("OpenMap"));
  EXPECT_FALSE(store.HasKey("VORN_PerkCount"));
}

TEST(SqliteStore, KeysAndValuesWithSqlCharactersRoundTrip) {
  // The zero byte needs the explicit length of 10, or the key would end at "nul". The empty key is
  // an ordinary key too.
  const std::string keys[] = {"it's",       "a\"b", "x'; DROP TABLE kv; --",        "a;b", "",
                              "  spaced  ", "ключ", std::string("nul\0inside", 10), "%_*?"};
  test::TempDir dir;
  {
    SqliteStore store(dir.Path());
    for (const auto& k : keys) store.SetString(k, "v:" + k);
    store.Commit();
  }
  SqliteStore again(dir.Path());
  ASSERT_TRUE(again.Persistent());
  for (const auto& k : keys) EXPECT_EQ(again.GetString(k), "v:" + k) << k;
  // No key may be shortened at a zero byte, a quote or a semicolon: "nul" and "a" would exist if
  // "nul\0inside", "a\"b" or "a;b" had been cut.
  EXPECT_FALSE(again.HasKey("nul"));
  EXPECT_FALSE(again.HasKey("a"));
}

// Each fixture damages <dir>/store.sqlite3 in its own way; `problem` is what the warning must say.
// Fixtures that hold rows include the key "good", which must not survive into the new store.
struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> damage;
  const char* problem;
};

TEST(SqliteStore, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  // The layout the store accepts, at version 1. Cases that start from it differ from a usable
  // store only in the damage they add.
  const std::string good =
      "CREATE TABLE kv (key TEXT PRIMARY KEY, kind INTEGER, value); PRAGMA user_version = 1;";
  const DamageCase cases[] = {
      {"garbage bytes",
       [](const std::string& p) {
         WriteFile(p, std::string(3000, '\x5a') + "not sqlite at all");
         // A log left beside the database has to move away with it, or it would lie next to the
         // new file of the same name.
         WriteFile(p + "-wal", "stale wal");
       },
       "not a database"},
      {"folder in its place", [](const std::string& p) { fs::create_directory(p); }, "cannot open"},
      {"another program's database", [](const std::string& p) { RawSql(p, "CREATE TABLE t (x)"); },
       "no kv table"},
      {"other columns",
       [](const std::string& p) {
         // The version is the accepted one, so only a look at the columns themselves can tell that
         // `kind` is absent.
         RawSql(p, "CREATE TABLE kv (key TEXT PRIMARY KEY, value); PRAGMA user_version = 1;");
       },
       "kv has columns (key TEXT PRIMARY KEY, value)"},
      {"newer schema version", [&](const std::string& p) { RawSql(p, good + "PRAGMA user_version = 2;"); },
       "version 2"},
      {"unknown kind",
       [&](const std::string& p) {
         // One usable row and one of kind 7: a single bad row sets the whole file aside, the
         // usable row included.
         RawSql(p, good + "INSERT INTO kv VALUES ('good', 0, 1), ('level1', 7, 3);");
       },
       "key \"level1\" has kind 7"},
      {"value of the wrong type",
       [&](const std::string& p) {
         // The value column has no declared type, so SQLite itself accepts text under kind 1, the
         // float kind. The store has to compare kind and value.
         RawSql(p, good + "INSERT INTO kv VALUES ('good', 0, 1), ('vol', 1, 'loud');");
       },
       "key \"vol\" has kind 1 and a text value"},
      {"int out of range",
       [&](const std::string& p) {
         // 4294967296 is 2 to the power of 32: it fits SQLite's 64-bit integers but not a 32-bit
         // int.
         RawSql(p, good + "INSERT INTO kv VALUES ('good', 0, 1), ('big', 0, 4294967296);");
       },
       "key \"big\""},
      {"index out of step with the table",
       [&](const std::string& p) {
         RawSql(p, good + "INSERT INTO kv VALUES ('good', 0, 3), ('level2', 0, 2);");
         std::string bytes = ReadFile(p);
         // The table's page comes before the index's page, so the first match is the table row.
         // The new name has the same length, so the page stays well formed and only comparing
         // table and index shows the damage.
         bytes.replace(bytes.find("level2"), 6, "level9");  // the table row only; the index still says level2
         WriteFile(p, bytes);
       },
       "failed the integrity check: row 2 missing from index"},
      {"damaged page",
       [&](const std::string& p) {
         std::string rows;
         for (int i = 0; i < 400; ++i)
           rows += "INSERT INTO kv VALUES ('good" + std::string(i ? std::to_string(i) : "") + "', 2, 'x');";
         // The table already exists when the page size is set, so it takes effect only with the
         // VACUUM that rebuilds the file.
         RawSql(p, good + "PRAGMA page_size = 1024; VACUUM; BEGIN;" + rows + "COMMIT;");
         std::string bytes = ReadFile(p);
         // With pages of 1024 bytes the third starts at 2048, so bytes 2056 to 2247 are
         // overwritten.
         for (size_t i = 2048 + 8; i < 2048 + 200; ++i) bytes[i] = '\xff';  // inside the third page
         WriteFile(p, bytes);
       },
       "malformed"},
      {"every row out of step with the index",
       [&](const std::string& p) {
         std::string rows;
         for (int i = 0; i < 300; ++i)
           rows += "INSERT INTO kv VALUES ('lvl" + std::to_string(i) + "', 0, 1);";
         // Here the page size comes before the first table and needs no VACUUM. Pages of 65536
         // bytes hold all 300 rows on one page, which gives the fixed layout the loop below relies
         // on.
         RawSql(p, "PRAGMA page_size = 65536;" + good + "BEGIN;" + rows + "COMMIT;");
         std::string bytes = ReadFile(p);
         // Page 2 holds the table rows, page 3 the index: rename the keys in the rows only.
         for (size_t at = bytes.find("lvl", 65536); at != std::string::npos && at < 2 * 65536;
              at = bytes.find("lvl", at + 3))
           bytes.replace(at, 3, "LVL");
         WriteFile(p, bytes);
       },
       "failed the integrity check: row 1 missing from index sqlite_autoindex_kv_1 (at least 100 problems)"},
      {"many damaged cells, listed in one row",
       [&](const std::string& p) {
         std::string rows;
         for (int i = 0; i < 2000; ++i)
           rows +=
               "INSERT INTO kv VALUES ('good" + std::to_string(i) + "', 2, '" + std::string(50, 'x') + "');";
         RawSql(p, "PRAGMA page_size = 1024;" + good + "BEGIN;" + rows + "COMMIT;");
         std::string bytes = ReadFile(p);
         // `page` counts from 0 here, so 3 is the fourth page, at offset 3072. Every second page
         // up to 59 gets 32 bad bytes, 29 pages in all, so that the check finds many problems at
         // once.
         for (size_t page = 3; page < 60; page += 2)
           for (size_t i = page * 1024 + 8; i < page * 1024 + 40; ++i) bytes[i] = '\x7f';
         WriteFile(p, bytes);
       },
       "failed the integrity check: On tree page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir.Sub("store.sqlite3");
    c.damage(path);
    // One case puts a folder at the path; it has no bytes to compare after the move.
    const bool wasFile = fs::is_regular_file(path);
    const std::string before = wasFile ? ReadFile(path) : "";
    CaptureLog log;
    {
      SqliteStore store(dir.Path());
      // Opening alone must detect the damage and say so once, before any key is read.
      ASSERT_EQ(log.Warnings(), 1) << log.All();
      const std::string warning = log.sink.Lines()[0].text;
      // SQLite may list many problems with line breaks between them; the warning must still be a
      // single line.
      EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
      EXPECT_NE(warning.find(path), std::string::npos) << warning;
      EXPECT_NE(warning.find(c.problem), std::string::npos) << warning;
      const auto copies = CorruptCopies(dir.Path());
      ASSERT_EQ(copies.size(), 1u) << warning;
      EXPECT_NE(warning.find("moved it to " + copies[0]), std::string::npos) << warning;
      if (wasFile) {
        // The moved copy must hold the damaged file byte for byte, so nothing of the user's data
        // is lost or altered by the check.
        EXPECT_EQ(ReadFile(copies[0]), before);
      }
      if (std::string(c.name) == "garbage bytes") {
        // The log keeps its suffix after the copy's new name, so that the two still belong
        // together.
        EXPECT_EQ(ReadFile(copies[0] + "-wal"), "stale wal");
      }

      EXPECT_TRUE(store.Persistent());
      EXPECT_FALSE(store.HasKey("good"));
      store.SetInt("level1", 2);
      store.Commit();
    }
    // The same log is still listening: the count stays at 1 only if the new file is accepted
    // without another warning.
    SqliteStore again(dir.Path());
    EXPECT_EQ(again.GetInt("level1"), 2);
    EXPECT_EQ(log.Warnings(), 1) << log.All();
  }
}

TEST(SqliteStore, CopiesOpeningANewFolderTogetherAllGetTheFile) {
  // Each round starts eight processes on a folder without a store, released at the same moment.
  constexpr int kCopies = 8;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    test::TempDir dir;
    // The pipe is the starting gate: nothing is written to it, and a read blocks until the last
    // write end is closed.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kCopies; ++i) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // The child inherits a write end of its own. If it kept that open, its read would never
        // see the end of the pipe and it would wait forever.
        close(gate[1]);
        char c;
        while (read(gate[0], &c, 1) > 0) {
        }
        int code = 0;
        {
          CaptureLog log;
          SqliteStore store(dir.Path());
          store.SetInt("copy" + std::to_string(i), i);
          store.Commit();
          // One bit for each failure, taken after the commit, so a child that warned and could not
          // commit exits with 2 | 4 = 6.
          code =
              (store.Persistent() ? 0 : 1) | (log.Warnings() ? 2 : 0) | (store.HasPendingChanges() ? 4 : 0);
        }
        // The inner block has closed the store by now. _exit ends the child without flushing
        // output buffers copied from the parent, and keeps it out of the parent's loop.
        _exit(code);
      }
      children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);  // every copy starts now
    for (size_t i = 0; i < children.size(); ++i) {
      int status = 0;
      ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
      // 1: fell back to memory, 2: warned, 4: its commit failed
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "copy " << i << " status " << status;
    }
    CaptureLog log;
    SqliteStore store(dir.Path());
    EXPECT_EQ(log.Warnings(), 0) << log.All();
    // Each copy wrote its own key, so all eight must be there; one lost by a clash between the
    // copies would read as -1.
    for (int i = 0; i < kCopies; ++i) EXPECT_EQ(store.GetInt("copy" + std::to_string(i), -1), i);
    EXPECT_TRUE(CorruptCopies(dir.Path()).empty());
  }
}

// Runs `body` in a child process (after `setup` there) and returns the body's text.
std::string RunInChild(const std::function<std::string()>& setup, const std::function<std::string()>& body) {
  int out[2];
  if (pipe(out) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    close(out[0]);
    // Setup returns an empty string for success. Anything else is an error text, which is sent
    // back in place of the body's result.
    std::string text = setup();
    if (text.empty()) text = body();
    // A write to a pipe may take only part of the text, so the loop goes on from where the last
    // one ended.
    for (size_t at = 0; at < text.size();) {
      const ssize_t n = write(out[1], text.data() + at, text.size() - at);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    // Limits and user changes made in the child end with it and don't touch the test process.
    _exit(0);
  }
  // The parent's own write end has to be closed first, or the read loop below would never reach
  // the end.
  close(out[1]);
  std::string text;
  char buf[512];
  // Reads to the end before waiting for the child. The other way round, a child with more text
  // than the pipe holds would block in write while the parent blocks in waitpid.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return text;
}

// A child that may not write where the test wrote. Root writes through any permission bits,
// so as root the child becomes "nobody" first.
std::string RunUnprivileged(const std::function<std::string()>& body) {
  return RunInChild(
      [] {
        // The order counts: once the user id is changed, the process no longer has the right to
        // change its groups. When not started as root, nothing is changed and setup succeeds.
        return geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                   ? "cannot drop root"
                   : "";
      },
      body);
}

// A full disk, for this process only: no file may grow past `bytes` (a write there fails with
// EFBIG, as it would with ENOSPC, instead of raising SIGXFSZ).
bool LimitFileSize(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit changes. The hard limit stays as it was, so the same process can raise the
  // limit again, up to that value.
  limit.rlim_cur = bytes;
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

TEST(SqliteStore, AFullDiskLoadsTheSavedValuesAndWarnsOnce) {
  test::TempDir dir;
  const std::string path = dir.Sub("store.sqlite3");
  {
    SqliteStore store(dir.Path());  // closed cleanly: a WAL-mode file without -wal or -shm
    store.SetInt("level1", 3);
    store.SetString("seen", "1,4");
  }
  const std::string before = ReadFile(path);

  // Full before the game starts: opening needs a -shm file, which cannot be made.
  std::string report = RunInChild([] { return LimitFileSize(0) ? "" : "setrlimit failed"; },
                                  [&] {
                                    // The log lives outside the inner block, so a warning from the
                                    // store's destructor would be counted as well.
                                    CaptureLog log;
                                    std::string values;
                                    {
                                      SqliteStore store(dir.Path());
                                      values = "level1=" + std::to_string(store.GetInt("level1", -1)) +
                                               " seen=" + store.GetString("seen");
                                      // Five failing commits in a row: the single warning must
                                      // cover opening and all of these.
                                      for (int i = 0; i < 5; ++i) {
                                        store.SetInt("level1", i);
                                        store.Commit();
                                      }
                                    }
                                    // The report has the values on the first line, the number of
                                    // warnings on the second and the log text after that; the
                                    // checks below take it apart in this order.
                                    return values + "\n" + std::to_string(log.Warnings()) + "\n" + log.All();
                                  });
  EXPECT_EQ(report.substr(0, report.find('\n')), "level1=3 seen=1,4") << report;
  // Takes two characters so that the newline is compared too: a count of 10 would give "10" and
  // fail.
  EXPECT_EQ(report.substr(report.find('\n') + 1, 2), "1\n") << "one warning: " << report;
  EXPECT_NE(report.find("Key-value store " + path + ": "), std::string::npos) << report;
  EXPECT_NE(report.find("; saved values are loaded; nothing will be saved"), std::string::npos) << report;
  EXPECT_EQ(ReadFile(path), before);

  // Full during the game: every commit fails and keeps its changes; one warning while it
  // lasts, and the first commit after it saves them all.
  report = RunInChild([] { return std::string(); },
                      [&] {
                        CaptureLog log;
                        // Opened before the limit is set, so the store starts on disk and runs
                        // into the full disk only when it commits.
                        SqliteStore store(dir.Path());
                        if (!LimitFileSize(0)) return std::string("setrlimit failed");
                        for (int i = 0; i < 5; ++i) {
                          store.SetInt("level" + std::to_string(i), i);
                          store.Commit();
                        }
                        const std::string pending = store.HasPendingChanges() ? "pending" : "saved";
                        LimitFileSize(RLIM_INFINITY);
                        // Nothing new is set before this commit, so it can succeed only by writing
                        // the changes kept from the failed ones.
                        store.Commit();
                        return pending + (store.HasPendingChanges() ? " pending" : " saved") + "\n" +
                               std::to_string(log.Warnings()) + "\n" + log.All();
                      });
  EXPECT_EQ(report.substr(0, report.find('\n')), "pending saved") << report;
  EXPECT_EQ(report.substr(report.find('\n') + 1, 2), "1\n") << "one warning: " << report;
  EXPECT_NE(report.find("commit failed"), std::string::npos) << report;
  SqliteStore again(dir.Path());
  // Set during the last failed commit, so finding it here shows that the kept changes did reach
  // the disk.
  EXPECT_EQ(again.GetInt("level4", -1), 4);
  EXPECT_EQ(again.GetString("seen"), "1,4");
}

struct ReadOnlyCase {
  const char* name;
  bool withFile;
  mode_t folderMode, fileMode;
  const char* warning;  // in the one warning line
  const char* values;   // what the store reads
};

TEST(SqliteStore, AReadOnlyFolderOrFileIsLoadedAndNeverWritten) {
  // In the second case the folder is open to everyone, so the file's own mode is what prevents
  // writing. In the third there is no file, and its mode of 0 is not used.
  const ReadOnlyCase cases[] = {
      {"read-only folder", true, 0555, 0644,
       "the folder is read-only; saved values are loaded; nothing will be saved", "level1=3 seen=1,4"},
      {"read-only file", true, 0777, 0444,
       "the file is read-only; saved values are loaded; nothing will be saved", "level1=3 seen=1,4"},
      {"read-only folder without a store", false, 0555, 0, "the folder is read-only and holds no store",
       "level1=-1 seen="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir.Sub("store.sqlite3");
    if (c.withFile) {
      SqliteStore store(dir.Path());  // closed cleanly: a WAL-mode file without -wal or -shm
      store.SetInt("level1", 3);
      store.SetString("seen", "1,4");
    }
    const std::string before = c.withFile ? ReadFile(path) : "";
    // The permissions change only after the store is closed, since it needs to write while it is
    // set up. Changing the file's mode afterwards still works, because that depends on owning the
    // file, not on write access to the folder.
    ASSERT_EQ(chmod(dir.Path().c_str(), c.folderMode), 0);
    if (c.withFile) {
      ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
    }

    const std::string report = RunUnprivileged([&] {
      CaptureLog log;
      std::string values;
      {
        SqliteStore store(dir.Path());
        values = "level1=" + std::to_string(store.GetInt("level1", -1)) + " seen=" + store.GetString("seen");
        store.SetInt("level1", 1);
        store.Commit();
        // Together with the set and commit above, this tries both ways of saving, by call and by
        // destructor; neither may change the file or add a warning.
        store.SetInt("level2", 2);  // left for the destructor's commit
        // The expected values don't contain " persistent", so this also checks that the store
        // reports itself as not persistent.
        values += store.Persistent() ? " persistent" : "";
      }
      return values + "\n" + std::to_string(log.Warnings()) + "\n" + log.All();
    });
    chmod(dir.Path().c_str(), 0700);  // so that the folder can be removed
    const size_t nl = report.find('\n');
    ASSERT_NE(nl, std::string::npos) << report;
    EXPECT_EQ(report.substr(0, nl), c.values) << report;
    const std::string rest = report.substr(nl + 1);
    EXPECT_EQ(rest.substr(0, rest.find('\n')), "1") << report;  // one warning, one line
    EXPECT_NE(rest.find("Key-value store " + path + ": " + c.warning), std::string::npos) << report;
    // Compared byte for byte with the file before the run; without a file, the next line checks
    // that none was created.
    EXPECT_EQ(c.withFile ? ReadFile(path) : "", before);
    EXPECT_EQ(fs::exists(path), c.withFile);
  }
}

struct UnusableCase {
  const char* name;
  std::function<std::string(const test::TempDir&)> folder;  // makes the situation, returns the folder
  const char* problem;
};

TEST(SqliteStore, AnUnusableFolderWarnsOnceAndWorksInMemory) {
  // Each case returns the path to open: the first is a plain file, the second lies below one, so
  // neither can become a folder. The third returns an empty path.
  const UnusableCase cases[] = {
      {"a file where the folder should be",
       [](const test::TempDir& d) {
         WriteFile(d.Sub("file"), "x");
         return d.Sub("file");
       },
       "cannot create folder"},
      {"a file above the folder",
       [](const test::TempDir& d) {
         WriteFile(d.Sub("file"), "x");
         return d.Sub("file") + "/vorn";
       },
       "cannot create folder"},
      {"no folder at all", [](const test::TempDir&) { return std::string(); }, "no data folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string folder = c.folder(dir);
    CaptureLog log;
    {
      SqliteStore store(folder);
      EXPECT_FALSE(store.Persistent());
      store.SetInt("level1", 3);
      store.Commit();
      // Nothing is pending any more, yet this commit counts too, so the total is 2 even though the
      // store only works in memory.
      store.Commit();
      EXPECT_EQ(store.GetInt("level1"), 3);
      EXPECT_EQ(store.CommitCount(), 2);
    }
    // Checked after the block so that the destructor's part is included: opening, two commits and
    // closing give one warning together.
    ASSERT_EQ(log.Warnings(), 1) << log.All();
    EXPECT_NE(log.sink.Lines()[0].text.find(c.problem), std::string::npos) << log.All();
    // The warning names the folder when there is one; an empty path has nothing to show, and
    // searching for it would match any text.
    if (!folder.empty()) {
      EXPECT_NE(log.sink.Lines()[0].text.find(folder), std::string::npos) << log.All();
    }
    EXPECT_FALSE(fs::exists(dir.Sub("file") + "/vorn"));
  }
}

}  // namespace
}  // namespace eng
