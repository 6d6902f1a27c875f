// Catalogue files with faults the readers used to let through: bad list elements (kept as
// default-filled entries, shifting every list that must match the resource list), numbers
// out of range, and messages naming the catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "game/abilities/ability_db.h"
#include "game/content/creep_db.h"
#include "game/content/rsc_db.h"
#include "game/content/tower_db.h"
#include "game/units/unit_creep.h"
#include "game/units/unit_tower.h"
#include "tests/game/core/game_test.h"
#include "tests/support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

class CatalogueFiles : public test::GameTest {
 protected:
  CatalogueFiles() { eng::Resources::SetRoot(dir_.Path()); }
  // Writes <root>/resources/DB/<name>.json; returns its path.
  std::string Write(const std::string& name, const std::string& text) {
    return dir_.Write("resources/DB/" + name + ".json", text);
  }
  eng::test::TempDir dir_;
};

TEST_F(CatalogueFiles, BadListElementsAreReportedAndLeftOut) {
  const std::string rsc =
      Write("RscDB",
            R"({"rscList": [{"name": "Gold"}, 3, {"name": 5}, {"name": "Crystal", "enableCarry": true}]})");
  const std::string ability = Write("AbilityDB", R"({"abilityList": [{"name": "Nova", "prefabID": "x"}, null,
                                                     {"name": "Storm", "prefabID": 4}]})");
  ASSERT_EQ(Rsc_DB::GetCount(), 2);
  EXPECT_EQ(Rsc_DB::GetName(0), "Gold");
  EXPECT_EQ(Rsc_DB::GetName(1), "Crystal");
  EXPECT_TRUE(Rsc_DB::GetItem(1)->enableCarry);
  ASSERT_EQ(Ability_DB::GetList().size(), 1u);
  EXPECT_EQ(Ability_DB::GetItem(0)->prefabID, 4);
  EXPECT_EQ(
      eng::Resources::Errors(),
      (std::vector<std::string>{
          rsc + ": /rscList/1: Rsc_DB.rscList[1] expects an object, got 3; left out",
          rsc + ": /rscList/2/name: Rsc_DB.rscList[2].name expects string, got 5",
          rsc + ": /rscList/2: Rsc_DB.rscList[2] is left out",
          ability +
              ": /abilityList/0/prefabID: AbilityDB.abilityList[0].prefabID expects int, got string \"x\"",
          ability + ": /abilityList/0: AbilityDB.abilityList[0] is left out",
          ability + ": /abilityList/1: AbilityDB.abilityList[1] expects an object, got null; left out",
      }));
}

// The unit catalogues pair their two lists by position, so an unreadable entry stays, empty,
// for VerifyList to mend; the messages name the catalogue by its file.
TEST_F(CatalogueFiles, UnitCatalogueEntriesKeepTheirPlaces) {
  const std::string creeps = Write("CreepDB", R"({"objList": [null, 7], "creepList": [3, null]})");
  const std::string towers = Write("TowerDB", R"({"towerList": [{"name": "x"}]})");
  EXPECT_EQ(Creep_DB::Init().unitList.size(), 2u);
  EXPECT_EQ(Creep_DB::Init().objList.size(), 2u);
  EXPECT_EQ(Tower_DB::Init().unitList.size(), 1u);
  EXPECT_EQ(
      eng::Resources::Errors(),
      (std::vector<std::string>{
          creeps + ": /objList/1: CreepDB.objList[1] expects \"#id\", a template path or null, got 7",
          creeps + ": /creepList/0: CreepDB.creepList[0] expects \"#id\", a template path or null, got 3",
          towers + ": /towerList/0: TowerDB.towerList[0] expects \"#id\", a template path or null, got an "
                   "object",
      }));
}

// A number no double holds, anywhere in a catalogue, makes it a malformed file: named, and the
// catalogue empty, not an abort.
TEST_F(CatalogueFiles, ANumberOutOfRangeIsAMalformedFile) {
  const std::string rsc =
      Write("RscDB", "{\"rscList\": [{\"name\": \"Gold\"}],\n \"copiedFromOldDB\": 1e400}");
  EXPECT_EQ(Rsc_DB::GetCount(), 0);
  EXPECT_EQ(eng::Resources::Errors(),
            std::vector<std::string>{rsc + ":2:21: malformed JSON: number 1e400 is out of range"});
  EXPECT_TRUE(
      w.log().Contains(eng::LogLevel::Warning, "\"DB/RscDB\" could not be loaded; using an empty catalogue"));
}

}  // namespace
}  // namespace vorn
