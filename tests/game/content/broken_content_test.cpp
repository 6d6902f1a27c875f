// Content that reads as valid JSON of the right shape but that the game can't play as written
// (a turret without a shot, a negative price, a level without waves, an index past its
// catalogue, a material cut in half, a catalogue of a hundred thousand entries): each kind,
// written into a copy of the shipped assets, makes the validator name the file and the field.
// The game's loaders are the validator's, so a run of the same content counts the error too.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/assets/validate.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "engine/serial/json_fields.h"
#include "engine/ui/register_ui_types.h"
#include "tests/game/core/game_test.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using eng::Json;

// The JSON of the first component of `type` in a scene or template file: a component of an
// object, or the override of one on a template instance ("path:Type").
Json& Component(Json& file, const std::string& type) {
  // The queue holds pointers into the JSON tree, which is not changed during the search, so they
  // stay valid while the vector grows.
  std::vector<Json*> open{&file};
  // Counted by index because the loop appends to the vector it walks, which would invalidate
  // iterators.
  for (std::size_t i = 0; i < open.size(); ++i) {  // breadth first: the file's own order
    Json* j = open[i];
    if (j->is_object()) {
      // Returned by reference, so that a case edits the file's JSON in place.
      if (j->contains("type") && (*j)["type"] == type) return *j;
      for (auto it = j->begin(); it != j->end(); ++it) {
        // For the key "Model:MeshRenderer" (18 characters) and the type "MeshRenderer" (12) the
        // comparison starts at 18 - 12 - 1 = 5, the colon. The size test keeps that subtraction
        // from going below zero, and the colon keeps a type from matching the tail of a longer
        // name.
        const std::string& key = it.key();
        // An override of the root's component ("UnitTower") or of a child's ("Model:MeshRenderer").
        const bool names =
            key == type || (key.size() > type.size() &&
                            key.compare(key.size() - type.size() - 1, std::string::npos, ":" + type) == 0);
        // A key of the right name whose value is not an object is passed over and searched like
        // the rest.
        if (names && it->is_object()) return *it;
      }
    }
    // A number or string iterates as a range of one, itself, so without this test it would be
    // queued again and again and the search would not end.
    if (j->is_object() || j->is_array())
      for (auto& v : *j) open.push_back(&v);
  }
  // Throwing makes a case fail loudly when the shipped file no longer has the component, instead
  // of validating an unchanged file.
  throw std::runtime_error("no component " + type);
}

// One way to break one shipped file. `change` edits its parsed JSON, `field` is looked for as a
// part of the error's text, and `name` only labels a failure.
struct Case {
  std::string name;
  std::string file;  // under the asset folder
  std::function<void(Json&)> change;
  std::string field;  // what the error names, after the file
};

// Fills the list to n entries with copies of its first.
std::function<void(Json&)> Repeated(const std::string& list, std::size_t n) {
  // Captures by value: the function is called long after the parameters are gone.
  return [=](Json& f) {
    Json& l = f[list];
    // A copy, not a reference, because push_back may move the array's entries while the list
    // grows. The shipped list must have at least one entry to copy.
    const Json first = l[0];
    while (l.size() < n) l.push_back(first);
  };
}

std::vector<Case> Cases() {
  const std::string cannon = "templates/towers/cannon.json";
  const std::string grunt = "templates/creeps/grunt.json";
  const std::string level = "scenes/level2.json";
  const std::string abilities = "resources/DB/AbilityDB.json";
  // The return type is spelled out because a plain lambda would return a copy, and the edit would
  // be lost.
  auto tower = [](Json& f) -> Json& { return Component(f, "UnitTower"); };
  auto creep = [](Json& f) -> Json& { return Component(f, "UnitCreep"); };
  // The cases lean on the shipped values: "above damageMax 12", for instance, holds only while the
  // cannon's first level has that maximum, so rebalancing an asset can mean editing the text here.
  // Cases of one file are independent, since the file is restored after each. The lambdas capture
  // by value because `tower` and `creep` are locals of this function.
  return {
      {"turret without a shot", cannon, [=](Json& f) { tower(f)["shootObject"] = nullptr; },
       "UnitTower.shootObject is none"},
      {"negative range", cannon, [=](Json& f) { tower(f)["statsList"][0]["attackRange"] = -3; },
       "UnitTower.statsList[0].attackRange is -3"},
      {"tower without levels", cannon, [=](Json& f) { tower(f)["statsList"] = Json::array(); },
       "UnitTower.statsList is empty"},
      {"building pays out", cannon, [=](Json& f) { tower(f)["statsList"][0]["cost"][0] = -60; },
       "UnitTower.statsList[0].cost[0] is -60"},
      {"turret that never waits", cannon, [=](Json& f) { tower(f)["statsList"][0]["cooldown"] = 0; },
       "UnitTower.statsList[0].cooldown is 0"},
      {"damage range upside down", cannon, [=](Json& f) { tower(f)["statsList"][0]["damageMin"] = 20; },
       "UnitTower.statsList[0].damageMin is 20, above damageMax 12"},
      {"damage type past the table", cannon, [=](Json& f) { tower(f)["statsList"][1]["damageType"] = 42; },
       "UnitTower.statsList[1].damageType is 42, not an index into the damage types"},
      {"clip of no length", cannon, [=](Json& f) { tower(f)["clipAttack"]["length"] = 0; },
       "UnitTower.clipAttack.length is 0 for a clip with keys"},
      {"key before the start", cannon,
       [=](Json& f) { tower(f)["clipAttack"]["tracks"][0]["keys"][0]["time"] = -1; },
       "UnitTower.clipAttack.tracks[0].keys[0].time is -1"},
      {"creep born dead", grunt, [=](Json& f) { creep(f)["statsList"][0]["hp"] = 0; },
       "UnitCreep.statsList[0].hp is 0"},
      {"creep with negative hp", grunt, [=](Json& f) { creep(f)["statsList"][0]["hp"] = -50; },
       "UnitCreep.statsList[0].hp is -50"},
      {"creep without levels", grunt, [=](Json& f) { creep(f)["statsList"] = Json::array(); },
       "UnitCreep.statsList is empty"},
      {"armour past the table", grunt, [=](Json& f) { creep(f)["statsList"][0]["armorType"] = 99; },
       "UnitCreep.statsList[0].armorType is 99, not an index into the armour types"},
      {"arriving gives life", grunt, [=](Json& f) { creep(f)["lifeLostOnDestination"] = -5; },
       "UnitCreep.lifeLostOnDestination is -5"},
      {"shot that never arrives", "templates/shots/shell.json",
       [](Json& f) { Component(f, "ShootObject")["speed"] = 0; }, "ShootObject.speed is 0"},
      {"shot flying backwards", "templates/shots/bolt.json",
       [](Json& f) { Component(f, "ShootObject")["speed"] = -8; }, "ShootObject.speed is -8"},
      {"text of negative size", "templates/ui/tooltip.json",
       [](Json& f) { Component(f, "Text")["fontSize"] = -22; }, "Text.fontSize is -22"},
      {"level that never ends", level,
       [](Json& f) { Component(f, "SpawnManager")["waveList"] = Json::array(); },
       "SpawnManager.waveList is empty"},
      {"path of one waypoint", level,
       [](Json& f) {
         Json& wp = Component(f, "Path")["waypointTList"];
         // The new array is made from a copy of the first waypoint before it is assigned over the
         // old one. Json::array is spelled out so that the braces are sure to give a list of one.
         wp = Json::array({wp[0]});
       },
       "Path.waypointTList has 1 waypoint(s)"},
      {"path of no waypoint", level, [](Json& f) { Component(f, "Path")["waypointTList"] = Json::array(); },
       "Path.waypointTList has 0 waypoint(s)"},
      {"path leading to itself", level,
       [](Json& f) {
         // The object that holds the first path gets an id, and the path names it.
         for (Json& o : f["objects"]) {
           // Looks only at the file's top-level objects, not at their children, because the id has
           // to go on the object that owns the path.
           for (Json& c : o["components"]) {
             if (c["type"] != "Path") continue;
             o["id"] = "selfLoop";
             // A "#" reference names an object by its id, so the path now leads to its own object.
             c["nextPath"] = Json::array({"#selfLoop"});
             // Stops at the first path, so that only one error of this kind arises.
             return;
           }
         }
         // Without this the case would go on with an unchanged level, and the failure would say
         // less about its cause.
         throw std::runtime_error("no top-level path");
       },
       "Path.nextPath[0] is the path itself"},
      {"five currencies for two", level,
       [](Json& f) {
         // The validator compares the length with the currency catalogue, which ships with two
         // types.
         Component(f, "RscManager")["rscList"] = Json::array({1, 2, 3, 4, 5});
       },
       "RscManager.rscList has 5 entries for the 2 resource types"},
      {"ability that pays out", abilities, [](Json& f) { f["abilityList"][0]["cost"] = -40; },
       "AbilityDB.abilityList[0].cost is -40"},
      {"ability with negative cooldown", abilities,
       [](Json& f) { f["abilityList"][0]["stats"]["cooldown"] = -5; },
       "AbilityDB.abilityList[0].stats.cooldown is -5"},
      {"unknown effect", abilities,
       [](Json& f) { f["abilityList"][0]["stats"]["effectOnHitIDList"][0] = 999; },
       "AbilityDB.abilityList[0].stats.effectOnHitIDList[0] is 999, the prefabID of no effect"},
      {"ability damage type past the table", abilities,
       [](Json& f) { f["abilityList"][0]["stats"]["damageType"] = 42; },
       "AbilityDB.abilityList[0].stats.damageType is 42"},
      {"no currency", "resources/DB/RscDB.json", [](Json& f) { f["rscList"] = Json::array(); },
       "Rsc_DB.rscList is empty"},
      {"no damage types", "resources/DB/DamageTableDB.json",
       [](Json& f) { f["damageTypeList"] = Json::array(); }, "DamageTable_DB.damageTypeList is empty"},
      {"no armour types", "resources/DB/DamageTableDB.json",
       [](Json& f) { f["armorTypeList"] = Json::array(); }, "DamageTable_DB.armorTypeList is empty"},
      {"ten thousand towers", "resources/DB/TowerDB.json", Repeated("towerList", 10000),
       "TowerDB.towerList has 10000 entries, more than the 1000 the game can play with"},
      {"a hundred thousand currencies", "resources/DB/RscDB.json", Repeated("rscList", 100000),
       "Rsc_DB.rscList has 100000 entries, more than the 1000"},
  };
}

class BrokenContentTest : public test::GameTest {
 protected:
  // The shipped scenes and templates hold components of these engine modules, so their types are
  // registered before a test reads the assets. The tests then work on a copy, because they
  // overwrite files and the source folder must stay as it is.
  BrokenContentTest() {
    eng::RegisterPhysicsTypes();
    eng::RegisterAudioTypes();
    eng::RegisterRenderTypes();
    eng::RegisterUiTypes();
    root_ = temp_.Sub("assets");
    fs::copy(eng::TestWorld::SourceDir() + "/assets", root_, fs::copy_options::recursive);
  }
  // A missing file reads as an empty string, which Json::parse then rejects with an exception, so
  // a wrong path cannot pass unnoticed.
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Every listed error line of the file that names `field`.
  static std::vector<std::string> Naming(const std::vector<std::string>& errors, const std::string& file,
                                         const std::string& field) {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start, so it tests for a prefix: the error must
    // belong to this file and not merely mention it.
    for (const std::string& e : errors)
      if (e.rfind(file + ": ", 0) == 0 && e.find(field) != std::string::npos) out.push_back(e);
    return out;
  }

  eng::test::TempDir temp_;
  // The copied asset folder inside temp_. The paths built from it are also how errors name their
  // file, so Naming compares against the same spelling.
  std::string root_;
};

// The baseline for the rest: errors in the untouched assets would blur what the broken copies
// show. Comparing with an empty list prints any errors found.
TEST_F(BrokenContentTest, TheShippedAssetsHaveNoErrors) {
  EXPECT_EQ(eng::ValidateAssets(root_), std::vector<std::string>{});
}

TEST_F(BrokenContentTest, EachKindIsNamedWithItsFileAndField) {
  for (const Case& c : Cases()) {
    // Names the case in each failure message of this round, since all cases share one test.
    SCOPED_TRACE(c.name);
    const std::string file = root_ + "/" + c.file;
    // Kept as text, not as JSON, so that the file can be put back byte for byte.
    const std::string original = Read(file);
    Json j = Json::parse(original);
    c.change(j);
    // The stream is a temporary and closes at the end of the statement, so the whole file is on
    // disk before the validator reads it.
    std::ofstream(file) << j.dump(1);
    const std::vector<std::string> errors = eng::ValidateAssets(root_);
    // Exactly one: a fault reported twice fails as well as one missed. Errors that name other
    // files or fields are not counted. EXPECT rather than ASSERT lets a failed case go on to
    // restore its file and the remaining cases run.
    EXPECT_EQ(Naming(errors, file, c.field).size(), 1u) << ::testing::PrintToString(errors);
    std::ofstream(file) << original;
  }
}

TEST_F(BrokenContentTest, APulseAtEveryStepIsAllowedWithAWarning) {
  const std::string file = root_ + "/templates/towers/quake.json";
  Json j = Json::parse(Read(file));
  // This tower is a template instance, so Component finds the override under the key "UnitTower",
  // as the path in the warning below shows.
  Component(j, "UnitTower")["statsList"][0]["cooldown_AOE"] = 0;
  std::ofstream(file) << j.dump(1);
  // Unlike the plain cooldown of 0 among the cases, this one must not count as an error; it shows
  // up only in the log.
  EXPECT_EQ(eng::ValidateAssets(root_), std::vector<std::string>{});
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning, file +
                                                           ": /overrides/UnitTower/statsList/0/cooldown_AOE: "
                                                           "UnitTower.statsList[0].cooldown_AOE is 0"));
}

TEST_F(BrokenContentTest, AMaterialCutInHalfIsNamed) {
  const std::string file = root_ + "/materials/transparent_Brass.json";
  const std::string text = Read(file);
  // Half of a JSON object has no closing brace, so the file fails to parse at all, which the cases
  // above do not cover.
  std::ofstream(file) << text.substr(0, text.size() / 2);
  const std::vector<std::string> errors = eng::ValidateAssets(root_);
  // ASSERT, because errors[0] is read next. Just one error also means that the unreadable material
  // sets off no further ones elsewhere.
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  // Only the file name and the colon are checked, which leaves the wording of the parse error
  // open.
  EXPECT_EQ(errors[0].rfind(file + ":", 0), 0u) << errors[0];
}

TEST_F(BrokenContentTest, TheGameCountsTheSameErrorWhenItLoadsTheLevel) {
  const std::string file = root_ + "/scenes/level2.json";
  Json j = Json::parse(Read(file));
  Component(j, "SpawnManager")["waveList"] = Json::array();
  std::ofstream(file) << j.dump(1);
  // Points the game's loader at the copy, so that what the scene refers to comes from the same
  // folder as the scene.
  eng::Resources::SetRoot(root_);
  std::vector<std::string> errors;
  auto scene = eng::LoadSceneFile(file, &errors);
  // The error does not stop the load: a scene still comes back, and the fault is reported beside
  // it in `errors`.
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(Naming(errors, file, "SpawnManager.waveList is empty").size(), 1u)
      << ::testing::PrintToString(errors);
}

}  // namespace
}  // namespace vorn
