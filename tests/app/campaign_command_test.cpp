// `vorn --headless --autoplay --campaign` on the shipped levels: the levels in map order from
// the stored progress, a summary line each, the stars in the store by the time a line is out,
// a lost level restarted a bounded number of times.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/store/sqlite_store.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ShippedAssets() {
  const char* src = std::getenv("VORN_SOURCE_DIR");
  return (src ? std::string(src) : std::string(".")) + "/assets";
}

// The level numbers whose scene ("level" + n) is in the asset folder, in map order.
std::vector<int> Levels(const std::string& assets) {
  std::vector<int> out;
  for (int n = 1; n <= 99; ++n)
    if (fs::is_regular_file(assets + "/scenes/level" + std::to_string(n) + ".json")) out.push_back(n);
  return out;
}

std::string Scene(int n) {
  return "level" + std::to_string(n);
}

// The stored int of `key` (-1: none), read from the store file without writing to it, as the
// game goes on writing beside: the store's own opening may set a damaged file aside.
int StoredInt(const std::string& dataDir, const std::string& key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2((dataDir + "/store.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?", -1, &q, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(q) == SQLITE_ROW) value = sqlite3_column_int(q, 0);
    }
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return value;
}

struct Played {
  std::vector<json> lines;
  std::string err;
  int exitCode = -1;
};

// Runs the campaign; `onLine` sees each summary line as it comes, while vorn goes on.
Played Campaign(const std::string& assets, const std::string& data, const std::string& extra = "",
                const std::function<void(const json&)>& onLine = {}) {
  Played r;
  const std::string errFile = data + "/stderr";
  const std::string cmd = std::string(VORN_EXE) +
                          " --headless --autoplay --campaign --no-analytics --assets " + assets +
                          " --data-dir " + data + " " + extra + " 2>" + errFile;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[1 << 16];
  while (std::fgets(buf, sizeof buf, p)) {
    r.lines.push_back(json::parse(buf, nullptr, false));
    if (onLine) onLine(r.lines.back());
  }
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  r.err.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

TEST(CampaignCommand, AFreshStorePlaysTheLevelsInMapOrderAndKeepsTheirStars) {
  const std::string assets = ShippedAssets();
  const std::vector<int> levels = Levels(assets);
  ASSERT_FALSE(levels.empty());
  eng::test::TempDir data;
  std::map<std::string, int> storedWhenPrinted;
  const Played run = Campaign(assets, data.Path(), "--seed 1", [&](const json& line) {
    if (!line.is_object() || !line.value("won", false)) return;
    const std::string key = line.value("scene", "");
    storedWhenPrinted[key] = StoredInt(data.Path(), key);
  });
  ASSERT_FALSE(run.lines.empty()) << run.err;
  EXPECT_EQ(run.exitCode, 0) << run.err;

  // Each line the next level on the map after a win, the same level after a loss.
  std::size_t at = 0;
  for (std::size_t i = 0; i < run.lines.size(); ++i) {
    const json& line = run.lines[i];
    ASSERT_TRUE(line.is_object()) << "line " << i;
    ASSERT_LT(at, levels.size());
    EXPECT_EQ(line["scene"], Scene(levels[at])) << line.dump();
    EXPECT_EQ(line["stop"], "finished") << line.dump();
    EXPECT_GT(line["per_wave"].size(), 1u) << line.dump();
    if (line["won"] == true) {
      const std::string key = line["scene"];
      EXPECT_GE(line["stars"].get<int>(), 1);
      EXPECT_EQ(storedWhenPrinted[key], line["stars"].get<int>()) << key;
      ++at;
    }
  }
  // The run ends after the last level, or with the endless one.
  const json& last = run.lines.back();
  EXPECT_TRUE(at == levels.size() || last["endless"] == true) << last.dump();
  EXPECT_NE(run.err.find("campaign ended"), std::string::npos) << run.err;
}

TEST(CampaignCommand, AStoredWinStartsAtTheLevelAfterIt) {
  const std::string assets = ShippedAssets();
  const std::vector<int> levels = Levels(assets);
  ASSERT_FALSE(levels.empty());
  // Won: the first level there is, and (passed over by the map) one before it whose scene is not there.
  struct Case {
    std::vector<int> won;
    std::size_t firstPlayed;  // index into levels; levels.size(): nothing left
  };
  std::vector<Case> cases = {{{}, 0}, {{levels[0]}, 1}};
  if (levels[0] > 1) cases.push_back({{levels[0] - 1}, 0});
  for (const Case& c : cases) {
    eng::test::TempDir data;
    {
      eng::SqliteStore store(data.Path());
      for (int n : c.won) store.SetInt(Scene(n), 1);
      store.Commit();
    }
    const Played run = Campaign(assets, data.Path(), "--max-seconds 1");
    const std::string what = "won " + (c.won.empty() ? std::string("none") : Scene(c.won[0]));
    if (c.firstPlayed >= levels.size()) {
      EXPECT_TRUE(run.lines.empty()) << what;
      EXPECT_EQ(run.exitCode, 0) << what;
      EXPECT_NE(run.err.find("offers no level"), std::string::npos) << what << ": " << run.err;
      continue;
    }
    ASSERT_FALSE(run.lines.empty()) << what << ": " << run.err;
    EXPECT_EQ(run.lines[0]["scene"], Scene(levels[c.firstPlayed])) << what;
    // Cut by the one-second limit: the campaign cannot go on and says so.
    EXPECT_EQ(run.lines.size(), 1u) << what;
    EXPECT_EQ(run.lines[0]["stop"], "max-seconds") << what;
    EXPECT_EQ(run.exitCode, run.lines[0]["endless"] == true ? 0 : 4) << what << ": " << run.err;
    EXPECT_NE(run.err.find("within a limit"), std::string::npos) << what << ": " << run.err;
    eng::SqliteStore store(data.Path());
    for (int n : c.won) EXPECT_EQ(store.GetInt(Scene(n)), 1) << what;
  }
}

TEST(CampaignCommand, ALostLevelIsRestartedTwiceThenTheCampaignStops) {
  // level2 with a single life that never grows back, and no gold to build with.
  eng::test::TempDir dir;
  const std::string assets = dir.Sub("assets");
  fs::copy(ShippedAssets(), assets, fs::copy_options::recursive);
  const std::string file = assets + "/scenes/level2.json";
  json scene = json::parse(std::ifstream(file));
  bool patched = false;
  for (json& obj : scene["objects"]) {
    if (!obj.contains("overrides") || !obj["overrides"].contains("GameControl:GameControl")) continue;
    json& gc = obj["overrides"]["GameControl:GameControl"];
    gc["life"] = 1;
    gc["regenLife"] = false;
    obj["overrides"]["RscManager:RscManager"]["rscList"] = {0, 0};
    patched = true;
  }
  ASSERT_TRUE(patched);
  std::ofstream(file) << scene.dump();
  const std::string data = dir.Sub("data");
  fs::create_directories(data);
  {
    eng::SqliteStore store(data);
    store.SetInt("level1", 3);  // the map then offers level2
    store.Commit();
  }
  const Played run = Campaign(assets, data);
  ASSERT_EQ(run.lines.size(), 3u) << run.err;
  for (const json& line : run.lines) {
    EXPECT_EQ(line["scene"], "level2");
    EXPECT_EQ(line["won"], false);
    EXPECT_EQ(line["stars"], 0);
  }
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_NE(run.err.find("level2 lost 3 times in a row"), std::string::npos) << run.err;
  eng::SqliteStore store(data);
  EXPECT_FALSE(store.HasKey("level2"));
}

}  // namespace
