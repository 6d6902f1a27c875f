// Resources: load-once caches (also for failures), templates, asset loaders, the scene loader
// and the validator's full list of errors over a fixture folder.
#include "engine/assets/resources.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/scene_loader.h"
#include "engine/assets/validate.h"
#include "engine/scene/scene_manager.h"
#include "engine/serial/scene_file.h"
#include "tests/engine/serial/test_types.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_world.h"

namespace eng::serial_test {
namespace {

namespace fs = std::filesystem;

using TempRoot = test::TempDir;

// Shared setup for the tests below. gtest builds a new fixture object for each test, so w and its
// log are new each time, while Resources, Assets and SceneManager are reached through static calls
// and hold their state outside the fixture.
class ResourcesTest : public ::testing::Test {
 protected:
  // Runs once w has been constructed and before the test body, so the component types named in the
  // JSON are registered before a file is read.
  void SetUp() override { RegisterTestTypes(); }
  // Counts the lines at Error level whatever their text, so a test that also checks the exact
  // message can rule out further errors worded differently.
  int ErrorLines() {
    int n = 0;
    // The comparison adds 1 or 0.
    for (const auto& l : w.log().Lines()) n += l.level == LogLevel::Error;
    return n;
  }
  TestWorld w;
  const std::string fixtures = TestWorld::FixturePath("serial/assets");
};

// The file is deleted between the two loads, so the second can only be answered from the cache,
// and must give the same object.
TEST_F(ResourcesTest, DataAssetIsReadOnceAndCached) {
  TempRoot tmp;
  // The asset name "DB/TestDB" stands for <root>/resources/DB/TestDB.json, so the file has to be
  // written under exactly that path.
  const std::string file =
      tmp.Write("resources/DB/TestDB.json", R"({"towers": [{"name": "A", "cost": 3}], "scale": 4})");
  Resources::SetRoot(tmp.Path());
  auto db = Resources::Load<TestDB>("DB/TestDB");
  ASSERT_TRUE(db);
  EXPECT_EQ(db->scale, 4);
  // ASSERT leaves the test on failure, which keeps the index below within the list.
  ASSERT_EQ(db->towers.size(), 1u);
  EXPECT_EQ(db->towers[0].cost, 3);
  fs::remove(file);
  EXPECT_EQ(Resources::Load<TestDB>("DB/TestDB").get(), db.get());
  EXPECT_TRUE(Resources::Errors().empty());
}

TEST_F(ResourcesTest, MissingDataAssetReportsOnceAndIsNotLookedForAgain) {
  TempRoot tmp;
  Resources::SetRoot(tmp.Path());
  EXPECT_EQ(Resources::Load<TestDB>("DB/Missing"), nullptr);
  tmp.Write("resources/DB/Missing.json", "{}");  // appears later: the failure is cached
  EXPECT_EQ(Resources::Load<TestDB>("DB/Missing"), nullptr);
  // The expected text is put together from the root, "resources/", the asset name and ".json", so
  // it also pins how a name becomes a path.
  const std::string line = tmp.Path() + "/resources/DB/Missing.json: file not found";
  EXPECT_EQ(Resources::Errors(), std::vector<std::string>{line});
  // Two failed loads give one entry in Errors() and one line in the log.
  EXPECT_EQ(w.log().Count(line), 1);
  EXPECT_EQ(ErrorLines(), 1);

  Resources::Clear();  // a cleared cache looks again
  // The file written above holds just {}, so this also shows that a data asset loads with none of
  // its fields given.
  EXPECT_NE(Resources::Load<TestDB>("DB/Missing"), nullptr);
}

TEST_F(ResourcesTest, DataAssetReferencesTemplatesAndAssets) {
  Resources::SetRoot(fixtures);
  auto db = Resources::Load<TestDB>("DB/TestDB");
  ASSERT_TRUE(db);
  // The streamed message is evaluated only when the check fails, that is when the list has an
  // entry, so front() is not called on an empty one.
  EXPECT_TRUE(Resources::Errors().empty()) << Resources::Errors().front();
  ASSERT_EQ(db->towers.size(), 2u);
  // Comparing pointers shows that the field refers to the component on the cached template itself,
  // not to a copy of it.
  EXPECT_EQ(db->towers[0].prefab.get(), Resources::LoadTemplateComponent<Turret>("templates/towers/cannon"));
  ASSERT_TRUE(db->towers[0].sound);
  EXPECT_EQ(db->towers[0].sound->path, "sounds/shoot");
  EXPECT_EQ(db->towers[1].kind, Kind::Laser);
  EXPECT_EQ(db->scale, 2);
}

TEST_F(ResourcesTest, TemplatesLoadOnceAndFailuresReportOnce) {
  Resources::SetRoot(fixtures);
  GameObject* a = Resources::LoadTemplate("templates/towers/cannon");
  ASSERT_TRUE(a);
  EXPECT_EQ(Resources::LoadTemplate("templates/towers/cannon"), a);
  EXPECT_EQ(Resources::TemplatePathOf(a), "templates/towers/cannon");
  // Loading the same path twice leaves a single root in the store. This is checked before the
  // failing loads, so they play no part in the count.
  EXPECT_EQ(Resources::TemplateStore().roots().size(), 1u);

  // Each failing path is asked for twice in a row, yet two errors in all are expected: one for the
  // missing file and one for the malformed one.
  EXPECT_EQ(Resources::LoadTemplate("templates/nope"), nullptr);
  EXPECT_EQ(Resources::LoadTemplate("templates/nope"), nullptr);
  EXPECT_EQ(Resources::LoadTemplate("templates/broken"), nullptr);
  EXPECT_EQ(Resources::LoadTemplate("templates/broken"), nullptr);
  EXPECT_EQ(Resources::Errors(),
            (std::vector<std::string>{
                "no template \"templates/nope\" (" + fixtures + "/templates/nope.json not found)",
                fixtures + "/templates/broken.json:4:1: malformed JSON: syntax error while parsing value - "
                           "unexpected '}'; expected '[', '{', or a literal"}));
  EXPECT_EQ(ErrorLines(), 2);
}

// Stands for a kind of asset with no registered loader. It needs no members, as the lookup fails
// before there is anything to load.
struct NoLoader {};

TEST_F(ResourcesTest, AssetsLoadOncePerPathFailuresIncluded) {
  AssetRef<Clip> a, b;
  EXPECT_TRUE(a.Load("sounds/shoot"));
  EXPECT_TRUE(b.Load("sounds/shoot"));
  EXPECT_EQ(a.get(), b.get());
  // g_clipLoads counts runs of the clip loader. The expected values are absolute, so the count has
  // to stand at zero when the test starts.
  EXPECT_EQ(g_clipLoads, 1);
  std::string e1, e2;
  // The two failing loads take the count from 1 to 2, not 3: the second gets its failure, text
  // included, from the cache.
  EXPECT_FALSE(a.Load("music/x", &e1));
  EXPECT_FALSE(a.Load("music/x", &e2));
  EXPECT_EQ(g_clipLoads, 2);
  EXPECT_EQ(e1, "can't load \"music/x\": no such sound");
  EXPECT_EQ(e2, e1);
  EXPECT_EQ(a.path(), "sounds/shoot");  // a failed load changes nothing
  std::string e3;
  EXPECT_EQ(Assets::Get<NoLoader>("x", &e3), nullptr);
  EXPECT_EQ(e3, "can't load \"x\": no loader is registered for this kind of asset");
}

TEST_F(ResourcesTest, SceneLoaderForTheSceneManager) {
  Resources::SetRoot(fixtures);
  // The loader has to be installed before the pending load is processed, since the scene manager
  // reads the scene file through it.
  InstallSceneLoader();
  // LoadScene names the scene wanted; ProcessPendingLoad carries the request out and returns
  // whether it succeeded.
  SceneManager::LoadScene("level1");
  ASSERT_TRUE(SceneManager::ProcessPendingLoad());
  EXPECT_EQ(SceneManager::ActiveName(), "level1");
  GameObject* c1 = FindObject("C1");
  ASSERT_TRUE(c1);
  // The count must be exactly 1: a component from a scene file is awakened, and not a second time
  // when its scene becomes active.
  EXPECT_EQ(c1->GetComponent<Turret>()->awakes, 1);

  // A failed load must leave the running scene in place, so the active name is still the earlier
  // one.
  SceneManager::LoadScene("nope");
  EXPECT_FALSE(SceneManager::ProcessPendingLoad());
  EXPECT_EQ(SceneManager::ActiveName(), "level1");
  EXPECT_EQ(
      w.log().Count("Scene 'nope' couldn't be loaded: " + fixtures + "/scenes/nope.json: file not found"), 1);
  EXPECT_EQ(ErrorLines(), 1);
}

TEST_F(ResourcesTest, SceneIsNamedByItsFileName) {
  TempRoot tmp;
  // The two names differ only in the case of one letter, so the comparison has to be
  // case-sensitive for the error below to appear.
  const std::string file = tmp.Write("level7.json", "{\"name\": \"Level7\", \"objects\": []}\n");
  std::vector<std::string> errors;
  auto scene = LoadSceneFile(file, &errors);
  // The mismatch is reported but does not stop the load: the caller gets both a scene and an
  // error.
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->name(), "level7");  // restarting by the active scene's name finds this file again
  EXPECT_EQ(errors,
            std::vector<std::string>{file + ": /name: scene name \"Level7\" differs from its file name "
                                            "\"level7\"; the file name is used"});
}

TEST_F(ResourcesTest, MalformedSceneFileYieldsNothingAndOneError) {
  TempRoot tmp;
  // The colon is missing on the third line. Column 13 in the expected message is the closing quote
  // of "B", the last character of the token the parser could not accept.
  const std::string file =
      tmp.Write("x.json", "{\"objects\": [\n  {\"name\": \"A\"},\n  {\"name\" \"B\"}\n]}\n");
  std::vector<std::string> errors;
  // The first object is well formed, but nothing of a malformed file is kept.
  EXPECT_EQ(LoadSceneFile(file, &errors), nullptr);
  EXPECT_EQ(errors,
            std::vector<std::string>{file + ":3:13: malformed JSON: syntax error while parsing object "
                                            "separator - unexpected string literal; expected ':'"});
  // The error reaches the log as well as the caller's list.
  EXPECT_EQ(ErrorLines(), 1);
}

// A number past the double range is a malformed file like any other: named, skipped, and a
// template that failed that way is reported as failed, not as referring back to itself.
TEST_F(ResourcesTest, ANumberOutOfRangeMakesAMalformedFile) {
  TempRoot tmp;
  // Here the column is the first character of the number, not the last: 1e400 starts at column 61,
  // and -1e309 below at column 2 of its second line, after one space.
  const std::string big = tmp.Write(
      "templates/big.json", R"({"name": "Big", "components": [{"type": "Spinner", "speed": 1e400}]})");
  tmp.Write("templates/user.json",
            R"({"name": "User", "components": [{"type": "Turret", "prefab": "templates/big"}]})");
  const std::string db = tmp.Write("resources/DB/TestDB.json", "{\"scale\":\n -1e309}");
  // Tells the validator which type to check the files under DB/ against.
  Resources::RegisterDataType<TestDB>("DB/");
  // The order matters: big.json is reported before user.json, which depends on it, and the
  // resources come after the templates.
  const std::vector<std::string> expected = {
      big + ":1:61: malformed JSON: number 1e400 is out of range",
      tmp.Path() +
          "/templates/user.json: /components/0/prefab: Turret.prefab: template \"templates/big\" "
          "couldn't be loaded",
      db + ":2:2: malformed JSON: number -1e309 is out of range",
  };
  // This test does not call SetRoot: the loads further down find their files through the folder
  // given here.
  EXPECT_EQ(ValidateAssets(tmp.Path()), expected);

  // Drops the cached results and errors, so that the same files are now read through the ordinary
  // loads and have to give the same list.
  Resources::Clear();
  // Loading user first pulls big in, which records both errors in the expected order. The template
  // itself still loads, with its prefab unresolved. Asking for big afterwards meets the cached
  // failure and adds no line.
  ASSERT_NE(Resources::LoadTemplate("templates/user"), nullptr);
  EXPECT_EQ(Resources::LoadTemplate("templates/big"), nullptr);
  EXPECT_EQ(Resources::Load<TestDB>("DB/TestDB"), nullptr);
  EXPECT_EQ(Resources::Errors(), expected);
}

// Templates that load one another (here each holds an instance of the next) stop at a depth
// of files the stack can take; the rest of each still loads, and the deep ones load on their
// own later.
TEST_F(ResourcesTest, TemplatesNestedInOneAnotherStopAtALimit) {
  TempRoot tmp;
  // Files t0 to t39, more than the limit of 32, each but the last holding the next as a child.
  constexpr int kFiles = 40;
  for (int i = 0; i < kFiles; ++i) {
    const std::string next =
        i + 1 < kFiles ? R"(, "children": [{"template": "templates/t)" + std::to_string(i + 1) + "\"}]" : "";
    tmp.Write("templates/t" + std::to_string(i) + ".json",
              R"({"name": "T)" + std::to_string(i) + "\"" + next + "}");
  }
  Resources::SetRoot(tmp.Path());
  ASSERT_NE(Resources::LoadTemplate("templates/t0"), nullptr);
  // t0 to t31 make 32 nested files, so the reference from t31 to t32 is refused. The files after
  // that are not reached, hence a single error.
  ASSERT_EQ(Resources::Errors().size(), 1u);
  EXPECT_EQ(Resources::Errors()[0], tmp.Path() +
                                        "/templates/t31.json: /children/0/template: template "
                                        "\"templates/t32\" is loaded from more than 32 templates "
                                        "nested in one another");
  // The refusal must not be cached as a failure of t32. Loaded directly it starts a new nesting of
  // 8 files, t32 to t39, well within the limit.
  GameObject* t32 = Resources::LoadTemplate("templates/t32");
  ASSERT_NE(t32, nullptr);
  EXPECT_EQ(t32->transform()->childCount(), 1);
}

// A template whose root is an instance of another is that template with its overrides and
// extras, to any depth; each level is written back as its own short form.
TEST_F(ResourcesTest, TemplatesDeriveFromTemplates) {
  TempRoot tmp;
  // The Turret's pivot names the child by its id, which lets the test check that a derived
  // template points at its own child.
  tmp.Write("templates/base.json", R"({"name": "Base", "layer": 8,
    "components": [{"type": "Turret", "life": 30, "pivot": "#pivot"}],
    "children": [{"name": "Pivot", "id": "pivot", "components": [{"type": "Spinner", "speed": 10}]}]})");
  tmp.Write("templates/mid.json", R"({"template": "templates/base", "name": "Mid",
    "overrides": {"Turret": {"life": 40}}, "components": [{"type": "Spinner", "speed": 1}],
    "children": [{"name": "Flag"}]})");
  // An override key names a component on the root, as "Turret" does in mid, or one on a child, as
  // "Pivot:Spinner" does here.
  tmp.Write("templates/top.json",
            R"({"template": "templates/mid", "overrides": {"Pivot:Spinner": {"speed": 2}}})");
  // Loaded only at the end, so that its error does not disturb the check for an empty list.
  tmp.Write("templates/bad.json", R"({"template": "templates/mid", "overrides": {"Turret": {"life": "x"}}})");
  Resources::SetRoot(tmp.Path());
  GameObject* top = Resources::LoadTemplate("templates/top");
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(Resources::Errors().empty()) << Resources::Errors().front();
  // top gives neither name nor layer: the name comes from mid, one level down, and the layer from
  // base, two levels down.
  EXPECT_EQ(top->name(), "Mid");
  EXPECT_EQ(top->layer(), 8);
  EXPECT_EQ(top->GetComponent<Turret>()->life, 40);
  // One Spinner, the one mid adds to the root; the one on the Pivot child is not counted.
  ASSERT_EQ(top->GetComponents<Spinner>().size(), 1u);
  ASSERT_EQ(top->transform()->childCount(), 2);
  GameObject* pivot = top->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(pivot->GetComponent<Spinner>()->speed, 2);
  EXPECT_EQ(top->GetComponent<Turret>()->pivot.get(), pivot->transform());  // its own, not the base's
  EXPECT_EQ(top->transform()->GetChild(1)->gameObject()->name(), "Flag");
  // The overrides apply to the derived copies, so base must still have its life of 30 and speed of
  // 10.
  GameObject* base = Resources::LoadTemplate("templates/base");
  EXPECT_EQ(base->GetComponent<Turret>()->life, 30);
  EXPECT_EQ(base->transform()->GetChild(0)->gameObject()->GetComponent<Spinner>()->speed, 10);

  // Only what differs from the direct parent is written: the life of 40 belongs to mid and so is
  // absent here.
  EXPECT_EQ(WriteObjectJson(*top),
            Json::parse(R"({"template": "templates/mid", "overrides": {"Pivot:Spinner": {"speed": 2.0}}})"));
  EXPECT_EQ(
      WriteObjectJson(*Resources::LoadTemplate("templates/mid")),
      Json::parse(R"({"template": "templates/base", "name": "Mid", "overrides": {"Turret": {"life": 40}},
              "components": [{"type": "Spinner", "speed": 1.0}], "children": [{"name": "Flag"}]})"));

  // A field of a derived template is checked like any other.
  ASSERT_NE(Resources::LoadTemplate("templates/bad"), nullptr);
  EXPECT_EQ(Resources::Errors(),
            std::vector<std::string>{tmp.Path() + "/templates/bad.json: /overrides/Turret/life: "
                                                  "Turret.life expects int, got string \"x\""});
}

// Templates deriving from one another in a loop are refused, the loop named where it closes.
TEST_F(ResourcesTest, TemplatesDerivingInALoopAreRefused) {
  TempRoot tmp;
  tmp.Write("templates/a.json", R"({"template": "templates/b"})");
  tmp.Write("templates/b.json", R"({"template": "templates/c", "name": "B"})");
  tmp.Write("templates/c.json", R"({"template": "templates/a"})");
  Resources::SetRoot(tmp.Path());
  // Loading a needs b, b needs c, and c asks for a while a is still being loaded, which closes the
  // loop.
  EXPECT_EQ(Resources::LoadTemplate("templates/a"), nullptr);
  const std::string t = tmp.Path() + "/templates/";
  // Errors appear innermost first: c finds the loop and fails, then b and a fail in turn because
  // the template each derives from did.
  EXPECT_EQ(Resources::Errors(),
            (std::vector<std::string>{
                t + "c.json: /template: template \"templates/a\" refers back to itself: \"templates/a\" -> "
                    "\"templates/b\" -> \"templates/c\" -> \"templates/a\"",
                t + "b.json: /template: template \"templates/c\" couldn't be loaded",
                t + "a.json: /template: template \"templates/b\" couldn't be loaded"}));
  // b already failed while a was loading, so this is answered from the cache.
  EXPECT_EQ(Resources::LoadTemplate("templates/b"), nullptr);
  EXPECT_EQ(Resources::Errors().size(), 3u);  // reported once
}

TEST_F(ResourcesTest, ValidateListsEveryErrorOfTheFolder) {
  Resources::RegisterDataType<TestDB>("DB/");
  const std::string r = fixtures;
  // Templates come first, then scenes, then resources. One bad entry does not end the check of a
  // file: bad.json and BadDB.json give three errors each. A scene using the broken template says
  // just that it couldn't be loaded, as the parse error is already listed. notes.json lies outside
  // DB/ and is still checked for well-formed JSON.
  const std::vector<std::string> expected = {
      r + "/templates/broken.json:4:1: malformed JSON: syntax error while parsing value - unexpected '}'; "
          "expected '[', '{', or a literal",
      r + "/scenes/bad.json: /objects/0/components/0: Turret has no field \"lifee\"",
      r + "/scenes/bad.json: /objects/1/template: no template \"templates/towers/canon\" (" + r +
          "/templates/towers/canon.json not found)",
      r + "/scenes/bad.json: /objects/2/template: template \"templates/broken\" couldn't be loaded",
      r + "/resources/DB/BadDB.json: /towers/0/cost: TestDB.towers[0].cost expects int, got string \"cheap\"",
      r + "/resources/DB/BadDB.json: /towers/0/prefab: TestDB.towers[0].prefab: \"#base\" names an object, "
          "but only "
          "scene and template files have objects",
      r + "/resources/DB/BadDB.json: TestDB has no field \"scal\"",
      r + "/resources/misc/notes.json:1:7: malformed JSON: syntax error while parsing value - unexpected "
          "'}'; "
          "expected '[', '{', or a literal",
  };
  EXPECT_EQ(ValidateAssets(r), expected);
  EXPECT_EQ(ErrorLines(), static_cast<int>(expected.size()));  // each logged once
}

}  // namespace
}  // namespace eng::serial_test
