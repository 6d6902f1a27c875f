/*
 * Checks how the JSON catalogues load, report bad content, answer look-ups by index and by
 * prefabID, and keep the paired unit lists in step. A catalogue lives in statics, an instance and
 * its labels, and loads on first use. A test must therefore choose its resource root, or install
 * its own instance, before it touches the catalogue. Failures show up as log lines and in
 * Resources::Errors(), so several tests clear the log between steps to count only what the next
 * call writes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/validate.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/physics.h"
#include "engine/render/render_types.h"
#include "engine/scene/component.h"
#include "engine/scene/statics.h"
#include "engine/scene/type_registry.h"
#include "game/abilities/ability_db.h"
#include "game/content/creep_db.h"
#include "game/content/damage_table_db.h"
#include "game/content/rsc_db.h"
#include "game/content/tower_db.h"
#include "game/perks/perk_db.h"
#include "game/units/effect_db.h"
#include "game/units/unit_creep.h"
#include "game/units/unit_tower.h"
#include "tests/game/core/game_test.h"

namespace vorn {
namespace {

// Stand-ins for the tower and creep unit components: the identity the catalogues read.
struct TestTower : eng::Behaviour {
  ENG_COMPONENT(TestTower)
 public:
  int prefabID = -1;
  std::string unitName = "Tower";
  // The strings are the names under which a template's data reaches these fields; the defaults
  // above stand for any that are not given.
  void VisitFields(eng::FieldVisitor& v) override { v("prefabID", prefabID)("unitName", unitName); }
};
// A separate type from TestTower, so UnitDB<TestCreep, CreepDBKind> is its own instantiation with
// its own static instance and labels. Installing a creep catalogue leaves the tower one alone.
struct TestCreep : eng::Behaviour {
  ENG_COMPONENT(TestCreep)
 public:
  int prefabID = -1;
  std::string unitName = "Creep";
  void VisitFields(eng::FieldVisitor& v) override { v("prefabID", prefabID)("unitName", unitName); }
};
using TestTowerDB = UnitDB<TestTower, TowerDBKind>;
using TestCreepDB = UnitDB<TestCreep, CreepDBKind>;

class CatalogueTest : public test::GameTest {
 protected:
  // Registration runs before each test body, so the two components are known by name when a unit
  // catalogue first loads templates that use them.
  CatalogueTest() {
    eng::RegisterType<TestTower>("TestTower");
    eng::RegisterType<TestCreep>("TestCreep");
  }
  // Counts Error lines since the log was last cleared; each comparison adds 0 or 1. Warnings are
  // not included, so the "using an empty catalogue" warning does not change the result.
  int ErrorCount() {
    int n = 0;
    for (const auto& l : w.log().Lines()) n += l.level == eng::LogLevel::Error;
    return n;
  }
  template <class U>
  U* Template(const std::string& name, int pID) {
    // The object is made in the template store, not in the scene, and the store is also where it
    // must be destroyed. The name serves as both object name and unitName, so tests can match
    // either one.
    eng::GameObject* go = eng::Resources::TemplateStore().CreateObject(name);
    U* u = go->AddComponent<U>();
    u->prefabID = pID;
    u->unitName = name;
    return u;
  }
};

TEST_F(CatalogueTest, GameContentLoadsWithoutErrors) {
  UseRealAssets();
  ASSERT_EQ(Rsc_DB::GetCount(), 2);
  EXPECT_NE(Rsc_DB::GetItem(0)->enableCarry, Rsc_DB::GetItem(1)->enableCarry)
      << "one resource is carried across a won level, the other is not";
  EXPECT_GE(DamageTable_DB::GetDamageList().size(), 2u);
  EXPECT_GE(DamageTable_DB::GetArmorList().size(), 2u);
  for (const ArmorType& a : DamageTable_DB::GetArmorList())
    EXPECT_EQ(a.modifiers.size(), DamageTable_DB::GetDamageList().size()) << a.name;
  // These three calls only force a load, so that faults in their files are among the errors
  // checked at the end.
  Ability_DB::Init();
  Perk_DB::Init();
  Effect_DB::Init();
  // Entry i of unitList belongs to entry i of objList, so different lengths would mean that the
  // pairing is broken.
  EXPECT_EQ(Tower_DB::Init().unitList.size(), Tower_DB::Init().objList.size());
  EXPECT_EQ(Creep_DB::Init().unitList.size(), Creep_DB::Init().objList.size());
  // front() on an empty list is no danger here: gtest evaluates the streamed message only when the
  // expectation fails, and then there is a first error.
  EXPECT_TRUE(eng::Resources::Errors().empty()) << eng::Resources::Errors().front();
  EXPECT_FALSE(w.log().Contains(eng::LogLevel::Warning, "could not be loaded"));
}

// The content validator reads each catalogue file with its catalogue type.
TEST_F(CatalogueTest, TheValidatorChecksTheCatalogues) {
  std::vector<std::string> errors = eng::ValidateAssets(eng::TestWorld::FixturePath("game/broken"));
  // Captures the vector by reference, so the same helper searches the new messages once errors is
  // assigned the second run's result.
  auto mentions = [&errors](const std::string& what) {
    for (const auto& e : errors)
      if (e.find(what) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(mentions("resources/DB/RscDB.json:4:3: malformed JSON"));
  EXPECT_TRUE(mentions("resources/DB/EffectDB.json: /effectList/1: "));
  EXPECT_TRUE(mentions("has no field \"speed\""));

  // Its scenes need test types; the damage table is reported for the armour lists it leaves
  // unmatched on purpose.
  errors = eng::ValidateAssets(eng::TestWorld::FixturePath("game"));
  EXPECT_TRUE(mentions("resources/DB/DamageTableDB.json: /armorTypeList/2/modifiers: "));
  EXPECT_FALSE(mentions("resources/DB/RscDB.json"));
  EXPECT_FALSE(mentions("resources/DB/EffectDB.json"));
}

TEST_F(CatalogueTest, CataloguesLoadOnceAndBuildTheirLabels) {
  Ability_DB& db = Ability_DB::Init();
  EXPECT_EQ(&Ability_DB::GetDB(), &db);
  EXPECT_EQ(Ability_DB::label,
            (std::vector<std::string>{"0 - Fire Storm", "1 - Frost Nova", "2 - Second Fire"}));
  // Must come before any Rsc_DB call, since even GetCount() would load it. Reading the static
  // instance and rsclb does not trigger a load.
  EXPECT_FALSE(Rsc_DB::instance) << "each catalogue loads on its own first use";
  EXPECT_TRUE(Rsc_DB::rsclb.empty());
  // Called for its side effect: the first access loads the file and fills rsclb.
  Rsc_DB::GetCount();
  EXPECT_EQ(Rsc_DB::rsclb, (std::vector<std::string>{"0 - Gold", "1 - Crystal"}));
  EXPECT_EQ(Ability_DB::GetRscIcon(), "textures/icons/energy");
  DamageTable_DB::GetDamageList();
  EXPECT_EQ(DamageTable_DB::damagelb, (std::vector<std::string>{"0 - Physical", "1 - Fire", "2 - Pure"}));
  EXPECT_EQ(DamageTable_DB::armorlb.size(), 3u);
}

TEST_F(CatalogueTest, LookUpsByIndexAndById) {
  struct Case {
    int index;
    const char* name;  // nullptr: no entry
  };
  // The list has three entries, so 0 to 2 are valid; -1 and 3 probe just outside both ends and
  // must give null, not a bad read.
  for (const Case& c :
       std::vector<Case>{{-1, nullptr}, {0, "Fire Storm"}, {2, "Second Fire"}, {3, nullptr}}) {
    SCOPED_TRACE(c.index);
    const Ability_DBItem* item = Ability_DB::GetItem(c.index);
    if (c.name) {
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->name, c.name);
    } else {
      EXPECT_EQ(item, nullptr);
    }
  }
  struct IdCase {
    int pID;
    int index;
  };
  // The IDs in list order are 3, 1, 3. Looking for 3 stops at index 0 and never reaches index 2; 7
  // is held by no entry and gives -1. An ID of -1 is not found either.
  for (const IdCase& c : std::vector<IdCase>{{3, 0}, {1, 1}, {7, -1}, {-1, -1}}) {
    SCOPED_TRACE(c.pID);
    EXPECT_EQ(Ability_DB::GetPrefabIndex(c.pID), c.index);
    // For an unknown ID the index is -1 and GetItem(-1) is null, so this one comparison also
    // covers the failed look-ups.
    EXPECT_EQ(Ability_DB::GetPrefab(c.pID), Ability_DB::GetItem(c.index));
  }
  EXPECT_EQ(Ability_DB::GetPrefab(3)->name, "Fire Storm") << "duplicate IDs: the earlier entry";
  EXPECT_EQ(Ability_DB::GetPrefabIndex(static_cast<const Ability_DBItem*>(nullptr)), -1);
  EXPECT_EQ(Ability_DB::GetPrefabIndex(Ability_DB::GetItem(1)), 1);
  EXPECT_EQ(Ability_DB::GetPrefabIDList(), (std::vector<int>{3, 1, 3}));
  EXPECT_EQ(Rsc_DB::GetName(1), "Crystal");
  EXPECT_EQ(Rsc_DB::GetItem(2), nullptr);
}

TEST_F(CatalogueTest, AMissingCatalogueIsReportedOnceAndEmpty) {
  // The root has to change before the first Perk_DB call, because a catalogue that has loaded is
  // kept.
  eng::Resources::SetRoot(eng::TestWorld::FixturePath("game/broken"));
  // PerkDB.json does not exist under this root.
  EXPECT_TRUE(Perk_DB::GetList().empty());
  EXPECT_EQ(Perk_DB::GetItem(0), nullptr);
  EXPECT_EQ(Perk_DB::GetPrefabIndex(1), -1);
  EXPECT_TRUE(Perk_DB::label.empty());
  // Three accessors have run by now, yet there is one error: the failed load leaves an empty
  // catalogue behind, and that counts as loaded.
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Error, "resources/DB/PerkDB.json: file not found"));
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning,
                               "\"DB/PerkDB\" could not be loaded; using an empty catalogue"));
  // Taken after the first load, so any line added by the two accessors below would reveal a second
  // attempt.
  const std::size_t lines = w.log().Lines().size();
  Perk_DB::GetPrefabIDList();
  Perk_DB::GetRscIcon();
  EXPECT_EQ(w.log().Lines().size(), lines) << "not loaded again";
}

TEST_F(CatalogueTest, ABrokenCatalogueNamesTheFileAndWhatIsWrong) {
  eng::Resources::SetRoot(eng::TestWorld::FixturePath("game/broken"));
  EXPECT_EQ(Rsc_DB::GetCount(), 0);
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Error, "resources/DB/RscDB.json:4:3: malformed JSON"));

  // Bad fields are reported one by one; an entry with a value of the wrong kind is left out,
  // one with only an unknown key still loads.
  w.log().Clear();
  // Entry 0 of the file is dropped for its bad prefabID, so the surviving "Slow" moves up to index
  // 0. Indices in this list can therefore differ from those in the error paths, which follow the
  // file.
  ASSERT_EQ(Effect_DB::GetList().size(), 1u);
  EXPECT_EQ(Effect_DB::GetItem(0)->name, "Slow");
  EXPECT_EQ(Effect_DB::GetItem(0)->prefabID, 8);
  // The three are the bad prefabID, the notice that its entry is left out, and the unknown key
  // "speed". The last does not cost its entry its place.
  EXPECT_EQ(ErrorCount(), 3);
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Error, "/effectList/0/prefabID"));
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Error, "/effectList/0: EffectDB.effectList[0] is left out"));
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Error, "has no field \"speed\""));
}

TEST_F(CatalogueTest, ArmourModifiersAreFittedToTheDamageTypes) {
  const auto& armour = DamageTable_DB::GetArmorList();
  ASSERT_EQ(armour.size(), 3u);
  EXPECT_EQ(armour[0].modifiers, (std::vector<float>{1.0f, 1.5f, 1.0f}));
  // One authored value, 0.5, for three damage types: the two missing places are filled with 1,
  // which leaves damage unchanged.
  EXPECT_EQ(armour[1].modifiers, (std::vector<float>{0.5f, 1, 1})) << "missing modifiers are neutral";
  EXPECT_EQ(armour[2].modifiers, (std::vector<float>{0.8f, 1.2f, 1.0f}));
  EXPECT_TRUE(
      w.log().Contains(eng::LogLevel::Error,
                       "DamageTableDB.json: /armorTypeList/1/modifiers: DamageTable_DB.armorTypeList[1]"
                       ".modifiers of armour type \"Plate\" has 1 entries for 3 damage types"));
  // Two of the three armour types had the wrong length, and each is reported once.
  EXPECT_EQ(w.log().Count("entries for 3 damage types"), 2);
  DamageTable_DB::LoadDB();  // the damage table's own load gets the fitted lists, no new error
  EXPECT_EQ(w.log().Count("entries for 3 damage types"), 2);
}

TEST_F(CatalogueTest, UnitCatalogueLoadsTemplatesAndLooksThemUp) {
  auto& list = TestTowerDB::GetList(false);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(TestTowerDB::GetItem(1)->unitName, "Frost Tower");
  EXPECT_EQ(TestTowerDB::Init().objList[0]->name(), "Cannon");
  EXPECT_EQ(TestTowerDB::label, (std::vector<std::string>{"0 - Cannon Tower", "1 - Frost Tower"}));
  EXPECT_EQ(TestTowerDB::GetPrefab(12), TestTowerDB::GetItem(1));
  EXPECT_EQ(TestTowerDB::GetPrefabIDList(), (std::vector<int>{10, 12}));
  // The look-ups above have logged lines too; clearing leaves just those of the next call to
  // count.
  w.log().Clear();
  EXPECT_EQ(TestTowerDB::GetPrefabIndex(12), 1);
  EXPECT_EQ(w.log().Lines().size(), 2u) << "the tower look-up logs each entry it examines";
  // The line gives the index, the object's name, the entry's own ID and the ID sought. Searching
  // for 12 passes entry 0, which holds 10, and stops at entry 1, hence two lines.
  EXPECT_TRUE(w.log().Contains("0 Cannon 10 12"));
  EXPECT_TRUE(w.log().Contains("1 Frost 12 12"));
  EXPECT_EQ(TestTowerDB::GetPrefabIndex(static_cast<const TestTower*>(nullptr)), -1);
  EXPECT_EQ(TestTowerDB::GetItem(2), nullptr);
}

// VerifyList: unit list and objList as authored (nullptr = missing; 'x' marks an objList entry
// that is some other object without a tower), expected lists after.
TEST_F(CatalogueTest, VerifyListRepairsTheTwoLists) {
  TestTower* a = Template<TestTower>("A", 1);
  TestTower* b = Template<TestTower>("B", 2);
  TestTower* c = Template<TestTower>("C", 3);
  // A template that exists but has no TestTower, so it cannot restore a missing unit entry.
  eng::GameObject* plain = eng::Resources::TemplateStore().CreateObject("Plain");
  struct Case {
    const char* what;
    std::vector<TestTower*> units;
    std::vector<eng::GameObject*> objs;
    std::vector<TestTower*> unitsAfter;
  };
  const std::vector<Case> cases = {
      {"missing entry restored from its template",
       {a, nullptr, c},
       {a->gameObject(), b->gameObject(), c->gameObject()},
       {a, b, c}},
      {"missing entry and template: removed, objList trimmed",
       {a, nullptr, c},
       {a->gameObject(), nullptr, c->gameObject()},
       {a, c}},
      {"template without a tower: removed", {nullptr, b}, {plain, b->gameObject()}, {b}},
      {"objList short: own templates appended", {a, b, c}, {}, {a, b, c}},
      {"objList wrong and long: replaced and trimmed", {b}, {c->gameObject(), a->gameObject(), plain}, {b}},
      {"everything missing", {nullptr, nullptr}, {nullptr}, {}},
  };
  // Each case installs a hand-made catalogue, so nothing is read from disk. For units {a, null, c}
  // with objects {a, null, c}, index 1 has nothing to be restored from and is removed from both
  // lists, leaving two entries in each.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Clears the statics left by the previous case, so its instance and labels cannot leak into
    // this one.
    TestTowerDB::ResetStatics();
    auto db = std::make_shared<TestTowerDB>();
    for (TestTower* u : k.units) db->unitList.emplace_back(u);
    for (eng::GameObject* o : k.objs) db->objList.emplace_back(o);
    TestTowerDB::instance = db;
    TestTowerDB::UpdateLabel();
    // Copied before GetList(true), which performs the repair, so the comparison below can show
    // that the labels stayed as they were.
    const std::vector<std::string> labels = TestTowerDB::label;
    auto& list = TestTowerDB::GetList(true);
    ASSERT_EQ(list.size(), k.unitsAfter.size());
    ASSERT_EQ(db->objList.size(), k.unitsAfter.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].get(), k.unitsAfter[i]);
      // The unit list decides: whatever objList held at this position, it must end up as the
      // object that carries the unit.
      EXPECT_EQ(db->objList[i].get(), k.unitsAfter[i]->gameObject());
    }
    EXPECT_EQ(TestTowerDB::label, labels) << "labels are not rebuilt by the repair";
  }
}

TEST_F(CatalogueTest, VerifyListTreatsADestroyedTemplateAsMissing) {
  TestCreep* a = Template<TestCreep>("Grunt", 50);
  TestCreep* gone = Template<TestCreep>("Bat", 51);
  auto db = std::make_shared<TestCreepDB>();
  db->unitList = {eng::Ref<TestCreep>(a), eng::Ref<TestCreep>(gone)};
  db->objList = {eng::Ref<eng::GameObject>(a->gameObject()), eng::Ref<eng::GameObject>(gone->gameObject())};
  TestCreepDB::instance = db;
  // Destroyed only after both lists refer to it. The references were set and now lead to nothing,
  // so neither list can restore the other and the pair is removed.
  eng::Resources::TemplateStore().DestroyImmediate(gone->gameObject());
  EXPECT_EQ(TestCreepDB::GetList(true).size(), 1u);
  EXPECT_EQ(db->objList.size(), 1u);
}

TEST_F(CatalogueTest, CheckPrefabIdWarnsForEveryLaterHolderOfAnId) {
  struct Case {
    std::vector<int> ids;
    std::vector<std::string> warned;  // names of the entries reported
  };
  // The first holder of an ID is not reported. In {4, 7, 7, 4}, U2 repeats the 7 of U1 and U3 the
  // 4 of U0. In {5, 5, 5}, U2 matches two earlier entries but is warned about once.
  const std::vector<Case> cases = {
      {{1, 2, 3}, {}},
      {{1, 2, 1}, {"U2"}},
      {{5, 5, 5}, {"U1", "U2"}},
      {{4, 7, 7, 4}, {"U2", "U3"}},
  };
  for (const Case& c : cases) {
    w.log().Clear();
    auto db = std::make_shared<TestTowerDB>();
    for (std::size_t i = 0; i < c.ids.size(); ++i)
      db->unitList.emplace_back(Template<TestTower>("U" + std::to_string(i), c.ids[i]));
    TestTowerDB::instance = db;
    TestTowerDB::CheckPrefabID();
    std::vector<std::string> expected;
    for (const std::string& n : c.warned)
      expected.push_back("Tower prefab - " + n + " is using a prefabID used by other tower prefab");
    std::vector<std::string> got;
    for (const auto& l : w.log().Lines())
      if (l.level == eng::LogLevel::Warning) got.push_back(l.text);
    // Compares whole lists, so an extra, missing, repeated or reordered warning fails as well.
    EXPECT_EQ(got, expected);
  }
  auto creeps = std::make_shared<TestCreepDB>();
  creeps->unitList = {eng::Ref<TestCreep>(Template<TestCreep>("Grunt", 9)),
                      eng::Ref<TestCreep>(Template<TestCreep>("Golem", 9))};
  TestCreepDB::instance = creeps;
  TestCreepDB::CheckPrefabID();
  EXPECT_TRUE(w.log().Contains(eng::LogLevel::Warning,
                               "Creep prefab - Golem is using a prefabID used by other creep prefab"));
  EXPECT_EQ(creeps->unitList.size(), 2u) << "nothing is changed";
}

TEST_F(CatalogueTest, CloneCopiesTheIdentity) {
  TDItem src;
  src.prefabID = 4;
  src.instanceID = 9;
  src.icon = "textures/icons/x";
  src.name = "Haste";
  src.desp = "Faster";
  TDItem tgt;
  // The source comes first and the target second; the target already exists and is overwritten.
  // The prefabID, name and description differ from the defaults checked below, so a field that was
  // not copied would show.
  TDItem::Clone(src, tgt);
  EXPECT_EQ(tgt.prefabID, 4);
  EXPECT_EQ(tgt.instanceID, 9);
  EXPECT_EQ(tgt.icon, "textures/icons/x");
  EXPECT_EQ(tgt.name, "Haste");
  EXPECT_EQ(tgt.desp, "Faster");
  const TDItem fresh;
  EXPECT_EQ(fresh.name, "Item");
  EXPECT_EQ(fresh.desp, "Item's description");
  EXPECT_EQ(fresh.prefabID, -1);
}

TEST_F(CatalogueTest, StaticsResetBetweenRuns) {
  Ability_DB::Init();
  TestTowerDB::Init();
  // Makes sure there is something to reset; without it the checks after ResetAll could pass on a
  // catalogue that had not loaded.
  ASSERT_TRUE(Ability_DB::instance);
  // One call clears both a plain catalogue and a UnitDB instantiation, labels included, so content
  // from one run does not carry into the next.
  eng::Statics::ResetAll();
  EXPECT_FALSE(Ability_DB::instance);
  EXPECT_FALSE(TestTowerDB::instance);
  EXPECT_TRUE(Ability_DB::label.empty());
}

}  // namespace
}  // namespace vorn
