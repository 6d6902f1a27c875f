// Values a level can't run with (a grid so fine it needs gigabytes, counts below zero, creeps
// that never move, a level that starts lost) are reported with their file, place and allowed
// range, and the level loads and runs with a safe value instead.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/scene_loader.h"
#include "engine/assets/validate.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_manager.h"
#include "engine/serial/json_fields.h"
#include "game/building/tower_manager.h"
#include "game/core/game_control.h"
#include "game/paths/a_star.h"
#include "game/paths/build_platform.h"
#include "game/spawning/spawn_manager.h"
#include "game/units/unit_creep.h"
#include "tests/game/core/game_test.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// Both loading tests start from one parsed demo level and spoil copies of it, so the level itself
// must load without a single message: the first test expects exactly one error per spoiled value.
// The platform test ignores the level and builds its own scene in code.
class LevelRulesTest : public test::GameTest {
 protected:
  LevelRulesTest() {
    UseRealAssets();
    std::ifstream in(eng::TestWorld::SourceDir() + "/assets/scenes/dev/demo_paths.json");
    level_ = eng::Json::parse(in);
  }
  // Returns the path of the written file, which the expected messages begin with. Calls with the
  // default name reuse one path, so each rule's level takes the place of the one before it.
  std::string WriteLevel(const eng::Json& j, const std::string& rel = "demo_paths.json") {
    return dir_.Write(rel, j.dump(1));
  }
  eng::Json level_;  // the demo level: a tower manager, a platform, paths and three waves
  eng::test::TempDir dir_;
};

// An inactive grunt whose second level has the given speed.
eng::Json LazyCreep(float speed) {
  // The first stats entry gives no speed and must raise no message, so the one error points at
  // statsList/1. The creep is inactive, which shows that values are checked on objects that are
  // not in play too.
  return eng::Json::parse(R"({"name": "Lazy", "active": false, "template": "templates/creeps/grunt",
      "overrides": {"UnitCreep": {"statsList": [{"hp": 5}, {"speed": )" +
                          eng::math::FormatGeneral(speed) + "}]}}}");
}

// One bad value and its outcome. The pointer is a JSON pointer whose last part may be "-", which
// appends to the array instead of replacing an entry.
struct Rule {
  std::string pointer;  // where the bad value goes in the demo level
  eng::Json value;
  std::string error;  // the whole message after "<file>: "
  std::function<bool(eng::Scene&)> mended;
};

// Looks at root objects only, not their children, and returns the first match or null.
eng::GameObject* Named(eng::Scene& s, const std::string& name) {
  for (eng::GameObject* go : s.roots())
    if (go->name() == name) return go;
  return nullptr;
}
// Null when the object or the component is missing. The rules dereference the result unchecked, so
// the names they use must be roots of the level.
template <class T>
T* On(eng::Scene& s, const std::string& name) {
  eng::GameObject* go = Named(s, name);
  return go ? go->GetComponent<T>() : nullptr;
}
// The reference points into the scene's own wave list, so it must not outlive the scene.
SubWave& FirstSubWave(eng::Scene& s) {
  return On<SpawnManager>(s, "SpawnManager")->waveList[0].subWaveList[0];
}

// The pointers go by position in the demo level's object list, so inserting or removing an object
// there shifts them. The spawn manager at index 26 is the last one, which is why an appended creep
// is reported as object 27.
const std::vector<Rule>& Rules() {
  static const std::string gc = "/objects/4/components/0", tm = "/objects/6/components/0",
                           grid = "/objects/7/components/0",
                           sw = "/objects/26/components/0/waveList/0/subWaveList/0";
  // A value out of range gives way to a fixed fallback, not to the nearest bound: a grid size of
  // 250 becomes 1, not 100. Infinity is written as a string because JSON has no number for it.
  static const std::vector<Rule> rules = {
      {tm + "/gridSize", 0.001, tm + "/gridSize: TowerManager.gridSize is 0.001, allowed 0.1..100; using 1",
       [](eng::Scene& s) { return On<TowerManager>(s, "TowerManager")->gridSize == 1; }},
      {tm + "/gridSize", 250, tm + "/gridSize: TowerManager.gridSize is 250, allowed 0.1..100; using 1",
       [](eng::Scene& s) { return On<TowerManager>(s, "TowerManager")->gridSize == 1; }},
      {grid + "/gridSize", 0.01, grid + "/gridSize: AStar.gridSize is 0.01, allowed 0.1..100; using 1",
       [](eng::Scene& s) { return On<AStar>(s, "AStar")->gridSize == 1; }},
      {gc + "/life", -5, gc + "/life: GameControl.life is -5, allowed 1..1000000; using 10",
       [](eng::Scene& s) { return On<GameControl>(s, "GameControl")->life == 10; }},
      {gc + "/lifeRegen", "Infinity",
       gc + "/lifeRegen: GameControl.lifeRegen is Infinity, allowed -1000..1000; using 0",
       [](eng::Scene& s) { return On<GameControl>(s, "GameControl")->lifeRegen == 0; }},
      {sw + "/spawnCount", -3,
       sw +
           "/spawnCount: SpawnManager.waveList[0].subWaveList[0].spawnCount is -3, allowed 0..10000; using 1",
       [](eng::Scene& s) { return FirstSubWave(s).spawnCount == 1; }},
      {sw + "/spawnCount", 2000000000,
       sw +
           "/spawnCount: SpawnManager.waveList[0].subWaveList[0].spawnCount is 2000000000, allowed 0..10000; "
           "using 1",
       [](eng::Scene& s) { return FirstSubWave(s).spawnCount == 1; }},
      {sw + "/spacing", -1,
       sw + "/spacing: SpawnManager.waveList[0].subWaveList[0].spacing is -1, allowed 0..3600; using 1",
       [](eng::Scene& s) { return FirstSubWave(s).spacing == 1; }},
      {sw + "/delay", "Infinity",
       sw + "/delay: SpawnManager.waveList[0].subWaveList[0].delay is Infinity, allowed 0..3600; using 0",
       [](eng::Scene& s) { return FirstSubWave(s).delay == 0; }},
      {"/objects/26/components/0/waveList/1/timeToNextWave", -2,
       "/objects/26/components/0/waveList/1/timeToNextWave: SpawnManager.waveList[1].timeToNextWave is -2, "
       "allowed 0..3600; using 5",
       [](eng::Scene& s) { return On<SpawnManager>(s, "SpawnManager")->waveList[1].timeToNextWave == 5; }},
      {"/objects/-", LazyCreep(0),
       "/objects/27/overrides/UnitCreep/statsList/1/speed: UnitCreep.statsList[1].speed is 0, allowed above "
       "0 "
       "and at most 1000; using 3",
       [](eng::Scene& s) { return On<UnitCreep>(s, "Lazy")->statsList[1].speed == 3; }},
      {"/objects/-", LazyCreep(-2),
       "/objects/27/overrides/UnitCreep/statsList/1/speed: UnitCreep.statsList[1].speed is -2, allowed above "
       "0 "
       "and at most 1000; using 3",
       [](eng::Scene& s) { return On<UnitCreep>(s, "Lazy")->statsList[1].speed == 3; }},
  };
  return rules;
}

// Each rule spoils a fresh copy, so a message can only come from that one value.
TEST_F(LevelRulesTest, EachBadValueIsNamedAndTheLevelRunsWithASafeOne) {
  for (const Rule& r : Rules()) {
    SCOPED_TRACE(r.pointer);
    eng::Json j = level_;
    j[eng::Json::json_pointer(r.pointer)] = r.value;
    const std::string file = WriteLevel(j);
    std::vector<std::string> errors;
    auto scene = eng::LoadSceneFile(file, &errors);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], file + ": " + r.error);
    // Checked before the scene is handed to the world, while the test still owns it and nothing
    // has run that could change the fields.
    EXPECT_TRUE(r.mended(*scene));

    eng::Scene& running = w.Use(std::move(scene));
    w.StepFrames(90);  // the first wave is called after half a second
    EXPECT_TRUE(GameControl::IsGamePlaying());
    EXPECT_GT(SpawnManager::GetTotalCreepCount(), 0);
    EXPECT_GE(TowerManager::GetGridSize(), AStar::kMinGridSize);
    // Cells grow with the inverse square of their size: an edge of 0.001 instead of 1 would mean a
    // million times as many nodes.
    for (BuildPlatform* p : eng::FindObjectsOfType<BuildPlatform>()) EXPECT_LE(p->nodeGraph.size(), 64u);
    (void)running;
  }
}

// Puts the bad values into one file together, to show that the validator goes on after the first
// error and words its messages as the loader does.
TEST_F(LevelRulesTest, TheValidatorListsEveryRuleOfALevel) {
  eng::Json j = level_;
  for (const Rule& r : Rules()) {
    // The untouched list has 27 objects and the first lazy creep makes it 28, so the one with
    // speed 0 goes in and the one with speed -2 is skipped.
    if (r.pointer == "/objects/-" && j["objects"].size() > 27) continue;  // one lazy creep is enough
    j[eng::Json::json_pointer(r.pointer)] = r.value;
  }
  const std::string root = dir_.Sub("assets");
  const std::string file = WriteLevel(j, "assets/scenes/dev/demo_paths.json");
  const std::string real = eng::TestWorld::SourceDir() + "/assets";
  // The level lies in a temporary asset root, so the real templates and resources are linked in
  // for its references to resolve.
  fs::create_symlink(real + "/templates", root + "/templates");
  fs::create_symlink(real + "/resources", root + "/resources");
  const auto errors = eng::ValidateAssets(root);
  // Compares whole lines; further errors in the list do not fail the test.
  auto listed = [&errors](const std::string& line) {
    for (const auto& e : errors)
      if (e == line) return true;
    return false;
  };
  // Of the two tower grid sizes, 250 is the one left in the file to be reported.
  for (const Rule& r : Rules()) {
    // The second value written at the same place replaced the first.
    if (r.error.find("gridSize is 0.001") != std::string::npos ||
        r.error.find("is 2000000000") != std::string::npos ||
        r.error.find("speed is -2") != std::string::npos ||
        r.error.find("spawnCount is -3") != std::string::npos)
      continue;
    EXPECT_TRUE(listed(file + ": " + r.error)) << r.error;
  }
}

// 5000 x 300 cells make 1,500,000 nodes, far over the limit of 65536, so both sides have to
// shrink.
TEST_F(LevelRulesTest, APlatformIsCutToTheNodeLimit) {
  auto pending = std::make_unique<eng::Scene>("huge");
  eng::GameObject* go = pending->CreateObject("Vast");
  go->transform()->SetLocalScale(eng::Vec3(5000, 300, 1));
  BuildPlatform* p = go->AddComponent<BuildPlatform>();
  // Moving the pointer does not move the scene, so go and p stay valid.
  w.Use(std::move(pending));
  w.log().Clear();
  p->formatted = false;
  p->Format(1, false);
  EXPECT_LE(static_cast<long long>(p->size.x) * static_cast<long long>(p->size.y), BuildPlatform::kMaxNodes);
  EXPECT_GT(p->size.x, p->size.y) << "the shape is kept";
  EXPECT_EQ(p->nodeGraph.size(), static_cast<std::size_t>(p->size.x * p->size.y));
  EXPECT_TRUE(w.log().Contains(
      eng::LogLevel::Error,
      "BuildPlatform 'Vast': 5000 x 300 cells of size 1 are more than 65536 nodes; cut to "));
  // A strip one cell wide is cut along its length only; a scale beyond int range still counts.
  for (float length : {100000.0f, 3e12f}) {
    go->transform()->SetLocalScale(eng::Vec3(1, length, 1));
    p->formatted = false;
    p->Format(1, false);
    // A strip one cell wide has no width to give up, so its length takes the whole limit: 1 x
    // 65536, whether 100000 or 3e12 was asked for.
    EXPECT_EQ(p->size, eng::Vec2(1, BuildPlatform::kMaxNodes)) << length;
  }
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Error, "'Vast': 1 x 100000 cells of size 1"));
  // One cut for each of the two strips; the first platform's message ends in another size and is
  // not counted.
  EXPECT_EQ(w.log().Count("nodes; cut to 1 x 65536"), 2);
}

}  // namespace
}  // namespace vorn
