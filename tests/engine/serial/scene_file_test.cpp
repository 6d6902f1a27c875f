// Scene and template files: what a broken entry reports and what still loads, "#id" and
// template references, template instances with overrides, and writing a scene back.
#include "engine/serial/scene_file.h"

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "tests/engine/serial/test_types.h"
#include "tests/support/test_world.h"

namespace eng::serial_test {
namespace {

// What one read gives back. The scene is ready made, so a read that fails still leaves an empty
// scene to look at, and the errors are the reported lines in the order they came.
struct Loaded {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>("t");
  std::vector<std::string> errors;
};

// Reads text as if it were a file named level.json, which is why expected errors start with
// "level.json: ". Json::parse throws on text that is not JSON, so this helper suits only
// well-formed text; malformed text has to go through ParseJson.
Loaded Read(const std::string& text) {
  Loaded l;
  // The callback refers to the local l, so ctx must not outlive this function. It is used only by
  // the read below, before l is returned.
  ReadContext ctx{"level.json", [&l](const std::string& line) { l.errors.push_back(line); }};
  ReadSceneJson(Json::parse(text), *l.scene, ctx);
  return l;
}

// Walks down from go, one name per step. For "Pivot/Muzzle" the first slash is at 5, so the first
// name is characters 0 to 4 and the next search starts at 6. Returns null as soon as a name is not
// found, so a caller that dereferences the result relies on the path being there.
GameObject* Child(GameObject* go, const std::string& path) {
  Transform* t = go->transform();
  for (std::size_t s = 0; t;) {
    const auto e = path.find('/', s);
    // On the last name e is npos and the count e - s is far too large, which substr cuts to the
    // end of the string. The check for npos therefore comes after this lookup, or the last name
    // would be skipped.
    t = t->Find(path.substr(s, e - s));
    if (e == std::string::npos) break;
    s = e + 1;
  }
  return t ? t->gameObject() : nullptr;
}

// Path of names from the scene root, for messages and tree dumps.
std::string PathOf(const GameObject* go) {
  std::string path;
  // Goes from the object up to its root and puts each name in front, giving for example
  // "/T/Pivot/Muzzle". Siblings that share a name get the same path, so trees compared this way
  // need distinct names where references matter.
  for (const Transform* t = go->transform(); t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
  return path;
}

// Everything a file can say about the tree below go, references as paths of names: two trees
// with the same dump are the same to a reader.
std::string Tree(const GameObject* go) {
  const Transform* t = go->transform();
  Json j = {
      {"name", go->name()},
      {"layer", go->layer()},
      {"active", go->activeSelf()},
      {"at", {t->localPosition().x, t->localPosition().y, t->localPosition().z}},
      {"turn", {t->localRotation().w, t->localRotation().x, t->localRotation().y, t->localRotation().z}},
      {"scale", {t->localScale().x, t->localScale().y, t->localScale().z}}};
  // Stands in for the "#id" text of a reference, so that two dumps agree even if the ids differ. A
  // component is named by the path of its object: a reference to an object and one to its
  // transform look alike here, and the field that holds them tells them apart.
  const WriteContext paths{[](Object* o) {
                             auto* g = dynamic_cast<GameObject*>(o);
                             if (auto* c = dynamic_cast<Component*>(o)) g = c->gameObject();
                             return g ? PathOf(g) : std::string("?");
                           },
                           {}};
  std::string out = j.dump();
  for (const auto& c : go->components()) {
    // VisitFields is not const, since the same visit serves reading and writing. The dump needs a
    // non-const pointer even though go is const.
    Component* mc = c.get();
    out += "\n" + c->Type().name + (c->enabled() ? "" : " off") + " " +
           WriteFields([mc](FieldVisitor& v) { mc->VisitFields(v); }, paths, "").dump();
  }
  // Children are dumped in sibling order, so a changed order makes a different dump. The braces
  // keep the levels apart: without them a grandchild would read like a child.
  for (const Transform* k : t->children()) out += "\n{" + Tree(k->gameObject()) + "}";
  return out;
}

// Leaves out the one component each object has without being given any, its Transform, so an
// object read without "components" counts 0. The result is signed to compare with the int counts
// in the tables below.
int ComponentCount(const GameObject* go) {
  return static_cast<int>(go->components().size()) - 1;
}

class SceneFile : public ::testing::Test {
 protected:
  // Runs before each test. The types have to be registered before a file names them, and the root
  // has to be set before a path such as "templates/towers/cannon" is looked up, which then means
  // root + "/templates/towers/cannon.json".
  void SetUp() override {
    RegisterTestTypes();
    Resources::SetRoot(root);
  }
  // A world for the tests that need hooks to run. Scenes built by Read stay outside it, so their
  // components are not awakened.
  TestWorld w;
  const std::string root = TestWorld::FixturePath("serial/assets");
};

struct BrokenCase {
  const char* object;               // read as /objects/0, followed by a good object "Good" (id "g")
  std::vector<std::string> errors;  // after "level.json: "
  int firstComponents;              // components left on /objects/0; -1 when it is skipped
};

// Each case puts one broken object in front of a good one and compares the full list of errors, so
// an extra report fails as much as a lost one. The order is the reader's and not the text's:
// overrides come before components and components before children, even where the text has them
// the other way round.
TEST_F(SceneFile, BrokenEntriesAreReportedAndTheRestLoads) {
  // The message holds the full path that was tried, so it is put together from the fixture root.
  const std::string missing = "no template \"templates/nope\" (" + root + "/templates/nope.json not found)";
  const BrokenCase cases[] = {
      {R"({"name": "A", "components": [{"type": "Turet"}, {"type": "Spinner"}]})",
       {R"(/objects/0/components/0: unknown component type "Turet")"},
       1},
      {R"({"name": "A", "components": [{"type": "Turret", "lifee": 1, "life": 5}]})",
       {R"(/objects/0/components/0: Turret has no field "lifee")"},
       1},
      {R"({"name": "A", "components": [{"type": "Turret", "life": "x"}]})",
       {R"(/objects/0/components/0/life: Turret.life expects int, got string "x")"},
       1},
      {R"({"name": "A", "components": [{"life": 1}, 7, {"type": 3}]})",
       {R"(/objects/0/components/0: component has no "type")",
        "/objects/0/components/1: component expects an object, got 7",
        "/objects/0/components/2/type: component type expects a type name, got 3"},
       0},
      {R"({"name": "A", "components": [{"type": "Turret", "target": "#nobody"}]})",
       {R"(/objects/0/components/0/target: Turret.target: dangling reference "#nobody" (no object has that id))"},
       1},
      {R"({"name": "A", "components": [{"type": "Turret", "buddy": "#g"}]})",
       {R"(/objects/0/components/0/buddy: Turret.buddy: "#g" (object "Good") has no component of the field's type)"},
       1},
      {R"({"name": "A", "components": [{"type": "Turret", "points": ["#g", 3]}]})",
       {R"(/objects/0/components/0/points/1: Turret.points[1] expects "#id", a template path or null, got 3)"},
       1},
      {R"({"name": "A", "components": [{"type": "Turret", "prefab": "templates/nope"}]})",
       {"/objects/0/components/0/prefab: Turret.prefab: " + missing},
       1},
      {R"({"name": "A", "positon": [1, 2, 3], "scale": 2})",
       {R"(/objects/0: GameObject has no field "positon")",
        "/objects/0/scale: GameObject.scale expects [x, y, z], got 2"},
       0},
      {R"({"name": "A", "layer": 40})", {"/objects/0/layer: GameObject.layer expects 0..31, got 40"}, 0},
      {R"({"name": "A", "id": "g"})", {R"(/objects/1/id: id "g" is already used by "A")"}, 0},
      {R"(5)", {"/objects/0: GameObject expects an object, got 5"}, -1},
      {R"({"template": "templates/nope"})", {"/objects/0/template: " + missing}, -1},
      {R"({"template": "templates/towers/cannon", "children": [5, {"name": "Arrow"}],
           "components": [{"type": "Turet"}, {"type": "Turret"}, {"type": "Spinner"}]})",
       {R"(/objects/0/components/0: unknown component type "Turet")",
        R"(/objects/0/components/1: "Cannon" already has a Turret; an object has at most one)",
        "/objects/0/children/0: GameObject expects an object, got 5"},
       2},
      {R"({"template": "templates/towers/cannon", "children": {}, "components": 3,
           "overrides": {"Arrow:Turret": {}}})",
       {R"(/objects/0/overrides/Arrow:Turret: template "templates/towers/cannon" has no child "Arrow")",
        "/objects/0/components: GameObject.components expects a list, got 3",
        "/objects/0/children: GameObject.children expects a list, got an object"},
       1},
      {R"({"template": "templates/towers/cannon",
           "overrides": {"Pivot/Barrel:Spinner": {"speed": 1}, "Pivot:Turret": {}, "Turret": {"lif": 1}}})",
       {R"(/objects/0/overrides/Pivot~1Barrel:Spinner: template "templates/towers/cannon" has no child "Pivot/Barrel")",
        R"(/objects/0/overrides/Pivot:Turret: template "templates/towers/cannon" has no component "Turret" on "Pivot")",
        R"(/objects/0/overrides/Turret: Turret has no field "lif")"},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    // The good object comes second on purpose: it shows that reading goes on after the fault. It
    // also owns the id "g", so a case whose own object takes "g" first gets its error at
    // /objects/1/id, and "Good" still loads.
    Loaded l = Read(std::string(R"({"objects": [)") + c.object +
                    R"(, {"name": "Good", "id": "g", "components": [{"type": "Spinner", "speed": 5}]}]})");
    std::vector<std::string> expected;
    // The part after the prefix is a JSON pointer, in which a slash inside a key is written "~1".
    // The override key "Pivot/Barrel:Spinner" thus shows up as "Pivot~1Barrel:Spinner" in the
    // path, but with its plain slash in the message text.
    for (const auto& e : c.errors) expected.push_back("level.json: " + e);
    EXPECT_EQ(l.errors, expected);
    const auto& roots = l.scene->roots();
    // A skipped first object leaves only "Good", so one root is expected for -1 and two otherwise.
    // This is an ASSERT because the lines below index into roots.
    ASSERT_EQ(roots.size(), c.firstComponents < 0 ? 1u : 2u);
    if (c.firstComponents >= 0) {
      EXPECT_EQ(ComponentCount(roots[0]), c.firstComponents);
    }
    // Looked up with back() because "Good" is at index 0 when the first object was skipped and at
    // index 1 when it was kept.
    ASSERT_EQ(roots.back()->name(), "Good");
    ASSERT_NE(roots.back()->GetComponent<Spinner>(), nullptr);
    EXPECT_EQ(roots.back()->GetComponent<Spinner>()->speed, 5);
  }
}

// Faults of the file's outermost value. An unknown key there is reported without a path, as the
// scene itself is the root of the pointer, while a bad value still gets the path of its key.
TEST_F(SceneFile, SceneLevelFaults) {
  EXPECT_EQ(Read(R"({"name": 3, "objcts": []})").errors,
            (std::vector<std::string>{"level.json: /name: scene.name expects string, got 3",
                                      R"(level.json: scene has no field "objcts")"}));
  // Valid JSON of the wrong shape: it parses, is reported once, and no object is built from it.
  Loaded l = Read("[1]");
  EXPECT_EQ(l.errors, std::vector<std::string>{
                          R"(level.json: a scene file expects {"name": ..., "objects": [...]}, got [1])"});
  EXPECT_TRUE(l.scene->objects().empty());
}

// The tower stands first and refers to ids that appear only later in the text, so references can
// be resolved only after all objects exist. The type of the field decides what an id means:
// "#enemy" gives the object for target but its transform for points and stats.anchor, and "#other"
// gives the Turret for buddy.
TEST_F(SceneFile, ForwardReferencesResolveToObjectTransformOrComponent) {
  Loaded l = Read(R"({"objects": [
    {"name": "Tower", "components": [{"type": "Turret", "pivot": "#pivot", "target": "#enemy", "buddy": "#other",
                                      "points": ["#pivot", "#enemy", null], "stats": {"anchor": "#enemy"}}],
     "children": [{"name": "Pivot", "id": "pivot"}]},
    {"name": "Enemy", "id": "enemy"},
    {"name": "Other", "id": "other", "components": [{"type": "Turret", "enabled": false}]}]})");
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list. The same pattern is used in the tests below.
  ASSERT_TRUE(l.errors.empty()) << l.errors.front();
  GameObject* tower = l.scene->roots()[0];
  GameObject* enemy = l.scene->roots()[1];
  GameObject* other = l.scene->roots()[2];
  auto* t = tower->GetComponent<Turret>();
  EXPECT_EQ(t->pivot.get(), Child(tower, "Pivot")->transform());
  EXPECT_EQ(t->target.get(), enemy);
  EXPECT_EQ(t->buddy.get(), other->GetComponent<Turret>());
  EXPECT_FALSE(other->GetComponent<Turret>()->enabled());
  ASSERT_EQ(t->points.size(), 3u);
  EXPECT_EQ(t->points[0].get(), Child(tower, "Pivot")->transform());
  EXPECT_EQ(t->points[1].get(), enemy->transform());
  // A null in the file is an entry of its own: the list keeps three positions instead of closing
  // up.
  EXPECT_EQ(t->points[2].get(), nullptr);
  EXPECT_EQ(t->stats.anchor.get(), enemy->transform());
  EXPECT_EQ(t->awakes, 0);  // built without hooks
}

// Lists of references keep their positions (an unreadable entry stays empty); a record element
// that was handed an "#id" stays where the reference will be resolved into it.
TEST_F(SceneFile, BadListElementsAroundReferences) {
  // In "levels" the first record has a bad number but also an "#id", so it stays; the second is no
  // object and the third has a bad value and no reference, so both are dropped; the fourth is
  // fine. Entries 0 and 3 remain.
  Loaded l = Read(R"({"objects": [
    {"name": "A", "components": [{"type": "Turret",
      "points": ["#g", 3, "#nobody", "#g"],
      "levels": [{"anchor": "#g", "damage": "x"}, 5, {"level": "2"}, {"anchor": "#g", "level": 4}]}]},
    {"name": "Good", "id": "g"}]})");
  // Errors name positions in the file, not in the resulting list. The dangling "#nobody" comes
  // last although it stands before "levels" in the text, because references are resolved after
  // everything has been read.
  EXPECT_EQ(l.errors,
            (std::vector<std::string>{
                "level.json: /objects/0/components/0/points/1: Turret.points[1] expects \"#id\", a "
                "template path or null, got 3",
                "level.json: /objects/0/components/0/levels/0/damage: Turret.levels[0].damage expects "
                "number, got string \"x\"",
                "level.json: /objects/0/components/0/levels/1: Turret.levels[1] expects an object, got 5; "
                "left out",
                "level.json: /objects/0/components/0/levels/2/level: Turret.levels[2].level expects int, "
                "got string \"2\"",
                "level.json: /objects/0/components/0/levels/2: Turret.levels[2] is left out",
                "level.json: /objects/0/components/0/points/2: Turret.points[2]: dangling reference "
                "\"#nobody\" (no object has that id)",
            }));
  auto* t = l.scene->roots()[0]->GetComponent<Turret>();
  Transform* good = l.scene->roots()[1]->transform();
  // Neither the unreadable 3 nor the dangling id shortens this list. Closing it up would move the
  // last "#g" from position 3 to an earlier one.
  ASSERT_EQ(t->points.size(), 4u);
  EXPECT_EQ(t->points[0].get(), good);
  EXPECT_EQ(t->points[1].get(), nullptr);
  EXPECT_EQ(t->points[2].get(), nullptr);
  EXPECT_EQ(t->points[3].get(), good);
  ASSERT_EQ(t->levels.size(), 2u);
  EXPECT_EQ(t->levels[0].anchor.get(), good);
  // This is the file's levels[3], moved to index 1 by the two dropped records. A reference
  // remembered by its position in the file would miss it.
  EXPECT_EQ(t->levels[1].anchor.get(), good);
  EXPECT_EQ(t->levels[1].level, 4);
}

// {"name": "L1", "children": [{"name": "L2", ... innermost}]}, `levels` deep.
std::string Nested(int levels, const std::string& innermost = "") {
  // Nested(2) gives {"name": "L1", "children": [{"name": "L2"}]}. With innermost the last level
  // gets a child list as well, so the whole is as deep as levels plus the depth of innermost.
  // levels must be at least 1: with 0 only a lone closing brace comes out.
  std::string open, close;
  for (int i = 1; i <= levels; ++i) {
    open += R"({"name": "L)" + std::to_string(i) + "\"";
    if (i < levels) {
      open += R"(, "children": [)";
      close = "]}" + close;
    } else if (!innermost.empty()) {
      open += R"(, "children": [)" + innermost + "]";
    }
  }
  return open + "}" + close;
}

// Follows the first child from the first root, which is enough for the single chains that Nested
// builds. In a tree that branches it measures only that one line, and the scene must have a root.
int Depth(const Scene& s) {
  int depth = 0;
  for (const Transform* t = s.roots()[0]->transform(); t; t = t->childCount() ? t->GetChild(0) : nullptr)
    ++depth;
  return depth;
}

// Objects nest at most kMaxObjectDepth levels, a template instance with its own levels; deeper
// text does not parse at all. Either way the file is reported, not the stack run out.
TEST_F(SceneFile, DeepNestingIsRefused) {
  std::string at = "/objects/0";
  // Builds the path of the first object that is refused. "/objects/0" is level 1 and each step
  // adds one, so with a limit of 100 the hundred steps lead to level 101.
  for (int i = 1; i < kMaxObjectDepth + 1; ++i) at += "/children/0";
  // Five levels too many still give a single error, because the object at level 101 is dropped
  // together with the four below it.
  Loaded l = Read(R"({"objects": [)" + Nested(kMaxObjectDepth + 5) + "]}");
  EXPECT_EQ(l.errors,
            std::vector<std::string>{"level.json: " + at +
                                     ": objects nest deeper than 100 levels here; this object is left "
                                     "out with everything below it"});
  EXPECT_EQ(Depth(*l.scene), kMaxObjectDepth);

  // The cannon template is three levels deep.
  const std::string cannon = R"({"template": "templates/towers/cannon"})";
  // 97 plain levels and the three of the template make exactly 100, the deepest tree that is
  // accepted.
  l = Read(R"({"objects": [)" + Nested(kMaxObjectDepth - 3, cannon) + "]}");
  EXPECT_TRUE(l.errors.empty()) << l.errors.front();
  EXPECT_EQ(Depth(*l.scene), kMaxObjectDepth);
  // One plain level more makes 101. The instance is refused as a whole and not cut off at the
  // limit, so the depth left is 98 and not 100.
  l = Read(R"({"objects": [)" + Nested(kMaxObjectDepth - 2, cannon) + "]}");
  ASSERT_EQ(l.errors.size(), 1u);
  EXPECT_NE(l.errors[0].find("objects nest deeper than 100 levels"), std::string::npos) << l.errors[0];
  EXPECT_EQ(Depth(*l.scene), kMaxObjectDepth - 2);

  std::vector<std::string> errors;
  ReadContext ctx{"level.json", [&errors](const std::string& line) { errors.push_back(line); }};
  Json j;
  // This goes through ParseJson, which has a nesting limit of its own and returns false instead of
  // throwing. Each object level takes two levels of text, an object and a list, so 100 nested
  // objects need 201 and stay below 256, while the 20000 here are far above it.
  EXPECT_FALSE(ParseJson(R"({"objects": [)" + Nested(20000) + "]}", j, ctx));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("malformed JSON: arrays and objects nested deeper than 256 levels"),
            std::string::npos)
      << errors[0];
}

// A file builds at most kMaxFileObjects objects, an instance counting all of its objects: the
// first object past the limit is reported, it and every later one left out.
TEST_F(SceneFile, AFileBuildsAtMostTheObjectLimit) {
  // Counts the objects of one instance by walking its tree with a stack, so the expected numbers
  // below follow the fixture if the template grows or shrinks.
  const int perCannon = [&] {
    Loaded one = Read(R"({"objects": [{"template": "templates/towers/cannon"}]})");
    int n = 0;
    std::vector<const Transform*> open{one.scene->roots()[0]->transform()};
    for (; !open.empty(); ++n) {
      const Transform* t = open.back();
      open.pop_back();
      for (const Transform* k : t->children()) open.push_back(k);
    }
    return n;
  }();
  // With a single object per instance the second case would not show that an instance counts with
  // all its objects.
  ASSERT_GT(perCannon, 1);
  const struct {
    std::string object;
    // The division rounds down, as an instance is built whole or not at all. If an instance had 3
    // objects, 6666 of them would make 19998 and the next one would not fit, even with two places
    // left.
    int fit;  // objects of that kind that fit
  } cases[] = {{R"({"name": "Plain"})", kMaxFileObjects},
               {R"({"template": "templates/towers/cannon"})", kMaxFileObjects / perCannon}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    std::string list;
    // Three more than fit. Indices start at 0, so the first refused object is the one at index
    // fit, which is the path expected in the error.
    for (int i = 0; i < c.fit + 3; ++i) list += (i ? "," : "") + c.object;
    // A small object after the refused one is left out too.
    Loaded l = Read(R"({"objects": [)" + list + R"(, {"name": "Late"}]})");
    // Four objects are left out, the three surplus copies and "Late", but only the first is
    // reported.
    EXPECT_EQ(l.errors, std::vector<std::string>{"level.json: /objects/" + std::to_string(c.fit) +
                                                 ": the file builds more than 20000 objects here (a "
                                                 "template instance counted with its objects); this "
                                                 "object and the ones after it are left out"});
    EXPECT_EQ(static_cast<int>(l.scene->roots().size()), c.fit);
  }
}

// "type" names a component's type in files; a type with a field of that name is named by
// "component" instead, so the field is written and read like any other.
class Typed : public Behaviour {
  ENG_COMPONENT(Typed)
 public:
  // The test writes 7, so a value lost on the way would show as this default of 2.
  int type = 2;
  int size = 3;
  void VisitFields(FieldVisitor& v) override { v("type", type)("size", size); }
};

TEST_F(SceneFile, AFieldNamedTypeKeepsItsValueAndTheComponentItsType) {
  // Has to come before the scene is written and read, as the registered name is what ties the
  // entry in the file to the class.
  RegisterType<Typed>("Typed");
  Scene s("typed");
  s.CreateObject("T")->AddComponent<Typed>()->type = 7;
  std::vector<std::string> reports;
  const Json j = WriteSceneJson(s, [&reports](const std::string& m) { reports.push_back(m); });
  EXPECT_TRUE(reports.empty());
  // size is written although it still has its default: a component added outside a template is
  // written with all its fields.
  EXPECT_EQ(j["objects"][0]["components"][0], Json::parse(R"({"component": "Typed", "type": 7, "size": 3})"));
  Loaded l = Read(j.dump());
  EXPECT_TRUE(l.errors.empty()) << l.errors.front();
  ASSERT_NE(l.scene->roots()[0]->GetComponent<Typed>(), nullptr);
  EXPECT_EQ(l.scene->roots()[0]->GetComponent<Typed>()->type, 7);
  // With "component" as the key, the error path ends in that key and not in "type".
  EXPECT_EQ(Read(R"({"objects": [{"components": [{"component": 3}]}]})").errors,
            std::vector<std::string>{
                "level.json: /objects/0/components/0/component: component type expects a type name, got 3"});
}

TEST_F(SceneFile, WriteThenReadKeepsHierarchyAndReferences) {
  Scene s("round");
  GameObject* tower = s.CreateObject("Tower");
  tower->SetLayer(5);
  tower->transform()->SetLocalPosition({1, 2, 3});
  tower->transform()->SetLocalRotation(math::Euler(0, 90, 0));
  GameObject* pivot = s.CreateObject("Pivot", tower->transform());
  pivot->transform()->SetLocalScale({2, 2, 2});
  GameObject* barrel = s.CreateObject("Barrel", pivot->transform());
  barrel->SetActive(false);
  GameObject* other = s.CreateObject("Other");
  auto* ot = other->AddComponent<Turret>();
  // Disabled state, a non-default kind and an inactive child are set so that each has to be in the
  // file to survive. Left at their defaults they would come back right even if they were not
  // written.
  ot->SetEnabled(false);
  ot->kind = Kind::Laser;
  auto* t = tower->AddComponent<Turret>();
  t->life = 7;
  t->pivot = pivot->transform();
  t->target = barrel;
  t->buddy = ot;
  t->points = {barrel->transform(), pivot->transform()};
  t->stats.anchor = barrel->transform();
  // 2.5 has an exact binary form, so it can be compared with == after going through text.
  barrel->AddComponent<Spinner>()->speed = 2.5f;

  std::vector<std::string> reports;
  const Json written = WriteSceneJson(s, [&reports](const std::string& m) { reports.push_back(m); });
  EXPECT_TRUE(reports.empty());
  Loaded l = Read(written.dump());
  ASSERT_TRUE(l.errors.empty()) << l.errors.front() << "\n" << written.dump(2);
  // Writing the scene that was read must give the same objects again. Only "objects" is compared,
  // so the scene's name plays no part.
  EXPECT_EQ(WriteSceneJson(*l.scene)["objects"], written["objects"]);

  // The comparison above would also hold if the writer left something out both times, so the
  // values are checked one by one on the new scene as well.
  ASSERT_EQ(l.scene->roots().size(), 2u);
  GameObject* tower2 = l.scene->roots()[0];
  GameObject* pivot2 = Child(tower2, "Pivot");
  GameObject* barrel2 = Child(tower2, "Pivot/Barrel");
  ASSERT_TRUE(pivot2 && barrel2);
  EXPECT_EQ(tower2->layer(), 5);
  EXPECT_TRUE(math::Approximately(tower2->transform()->position(), {1, 2, 3}));
  // Compared by the angle between the two rotations with a small tolerance, because the
  // quaternion's components are rounded values.
  EXPECT_LT(math::Angle(tower2->transform()->rotation(), math::Euler(0, 90, 0)), 0.01f);
  EXPECT_EQ(pivot2->transform()->localScale(), Vec3(2));
  EXPECT_FALSE(barrel2->activeSelf());
  EXPECT_EQ(barrel2->GetComponent<Spinner>()->speed, 2.5f);
  auto* t2 = tower2->GetComponent<Turret>();
  auto* ot2 = l.scene->roots()[1]->GetComponent<Turret>();
  EXPECT_EQ(t2->life, 7);
  EXPECT_EQ(t2->pivot.get(), pivot2->transform());
  EXPECT_EQ(t2->target.get(), barrel2);
  EXPECT_EQ(t2->buddy.get(), ot2);
  EXPECT_FALSE(ot2->enabled());
  EXPECT_EQ(ot2->kind, Kind::Laser);
  ASSERT_EQ(t2->points.size(), 2u);
  EXPECT_EQ(t2->points[0].get(), barrel2->transform());
  EXPECT_EQ(t2->stats.anchor.get(), barrel2->transform());
}

// The target lives in another scene and has no place in the written text. The key stays in the
// file with null, and the report names the object and the field so that the loss can be found.
TEST_F(SceneFile, OutsideReferenceIsWrittenAsNullAndReported) {
  Scene a("a"), b("b");
  GameObject* go = a.CreateObject("Tower");
  go->AddComponent<Turret>()->target = b.CreateObject("Elsewhere");
  std::vector<std::string> reports;
  const Json j = WriteObjectJson(*go, [&reports](const std::string& m) { reports.push_back(m); });
  EXPECT_EQ(j["components"][0]["target"], nullptr);
  EXPECT_EQ(reports,
            std::vector<std::string>{
                "\"Tower\": Turret.target refers to an object outside what is written; written as null"});
}

TEST_F(SceneFile, TemplateInstanceWithOverridesAndTemplateRef) {
  std::vector<std::string> errors;
  // Unlike Read this goes through the file loader, so parsing, the fixture root and the template
  // lookup are all part of the test.
  auto scene = LoadSceneFile(root + "/scenes/level1.json", &errors);
  ASSERT_TRUE(scene);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(scene->name(), "level1");
  GameObject* c1 = scene->roots()[1];
  EXPECT_EQ(c1->name(), "C1");
  EXPECT_EQ(c1->layer(), 8);
  EXPECT_EQ(c1->transform()->localPosition(), Vec3(4, 0, 2));
  auto* t = c1->GetComponent<Turret>();
  EXPECT_EQ(t->life, 99);
  EXPECT_EQ(Child(c1, "Pivot/Muzzle")->GetComponent<Spinner>()->speed, 3);
  EXPECT_EQ(t->pivot.get(), Child(c1, "Pivot")->transform());  // the instance's own child
  EXPECT_EQ(t->stats.anchor.get(), Child(c1, "Pivot/Muzzle")->transform());

  GameObject* tmpl = Resources::LoadTemplate("templates/towers/cannon");
  ASSERT_TRUE(tmpl);
  EXPECT_TRUE(tmpl->scene()->isTemplateStore());
  // The instance has life 99 and speed 3, the template still 30 and 10. Overrides written into the
  // shared template would change each later instance too.
  EXPECT_EQ(tmpl->GetComponent<Turret>()->life, 30);  // overrides touch the instance only
  EXPECT_EQ(Child(tmpl, "Pivot/Muzzle")->GetComponent<Spinner>()->speed, 10);

  auto* base = scene->roots()[0]->GetComponent<Turret>();
  // Compares pointers: the reference in the scene and LoadTemplate must lead to one and the same
  // loaded template, not to two copies of it.
  EXPECT_EQ(base->prefab.get(), tmpl->GetComponent<Turret>());
  EXPECT_EQ(base->buddy.get(), t);

  const Json back = WriteSceneJson(*scene);
  // A reference into a template is written as the template's path, one into the scene as "#" and
  // an id.
  EXPECT_EQ(back["objects"][0]["components"][0]["prefab"], "templates/towers/cannon");
  EXPECT_EQ(back["objects"][0]["components"][0]["buddy"], "#C1");

  // Loading runs no hooks. Awake comes once, when the world takes the scene over; the unique_ptr
  // is empty after the move, so the object is looked up again through the running scene.
  EXPECT_EQ(t->awakes, 0);
  Scene* running = &w.Use(std::move(scene));
  EXPECT_EQ(running->Find("C1")->GetComponent<Turret>()->awakes, 1);
}

// A reference to an object or template without a component of the field's type is reported
// and leaves the field as it was: an override keeps the template's value, not none.
TEST_F(SceneFile, ARefToTheWrongKindOfObjectKeepsTheFieldsValue) {
  GameObject* tmpl = Resources::LoadTemplate("templates/towers/cannon");
  ASSERT_TRUE(tmpl);
  auto* own = tmpl->GetComponent<Turret>();
  // The template is made to refer to itself so that the outcomes can be told apart: a kept value
  // becomes the copy's own Turret, a cleared one would be null, and one that was not remapped
  // would still be the template's. It must be set before the reads below, which copy the template.
  own->prefab = Ref<Turret>(own);
  const struct {
    const char* ref;
    const char* error;
  } cases[] = {
      {"#crate", R"("#crate" (object "Crate") has no component of the field's type)"},
      {"templates/props/crate", R"(template "templates/props/crate" has no component of the field's type)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ref);
    Loaded l = Read(std::string(R"({"objects": [{"name": "Crate", "id": "crate"}, )") +
                    R"({"template": "templates/towers/cannon", "overrides": {"Turret": {"prefab": ")" +
                    c.ref + R"("}}}]})");
    EXPECT_EQ(l.errors,
              std::vector<std::string>{std::string("level.json: /objects/1/overrides/Turret/prefab: "
                                                   "Turret.prefab: ") +
                                       c.error});
    // The template's value: itself, which in the copy is the copy.
    auto* copy = l.scene->roots()[1]->GetComponent<Turret>();
    EXPECT_EQ(copy->prefab.get(), copy);
  }
}

TEST_F(SceneFile, InstantiateOfLoadedTemplateRemapsItsReferences) {
  GameObject* tmpl = Resources::LoadTemplate("templates/towers/cannon");
  ASSERT_TRUE(tmpl);
  // Instantiate is not told which scene to use, so the world's scene is asked for first. The
  // return value is not needed here.
  w.scene();
  GameObject* clone = Instantiate(*tmpl, Vec3(5, 0, 0), math::Identity());
  auto* t = clone->GetComponent<Turret>();
  // References inside the template must lead to the matching objects inside the clone. Left as
  // copied they would point into the template, and a change made through the clone would reach it.
  EXPECT_EQ(t->pivot.get(), Child(clone, "Pivot")->transform());
  EXPECT_EQ(t->target.get(), Child(clone, "Pivot/Muzzle"));
  EXPECT_EQ(t->stats.anchor.get(), Child(clone, "Pivot/Muzzle")->transform());
  // Instantiate runs the hooks on the clone, unlike reading a file, while the template itself
  // stays asleep.
  EXPECT_EQ(t->awakes, 1);
  EXPECT_EQ(tmpl->GetComponent<Turret>()->awakes, 0);
  EXPECT_EQ(tmpl->GetComponent<Turret>()->pivot.get(), Child(tmpl, "Pivot")->transform());
}

// A tower placed in a level with a hidden arrow child, a second tower nested under it and one
// more component; "Watch" refers to the tower and its arrow.
constexpr const char* kTowerWithExtras = R"({"name": "extras", "objects": [
  {"template": "templates/towers/cannon", "name": "T", "id": "t",
   "overrides": {"Pivot/Muzzle:Spinner": {"speed": 4}},
   "components": [{"type": "Spinner", "speed": 7}],
   "children": [
     {"name": "Arrow", "id": "arrow", "active": false,
      "components": [{"type": "Turret", "target": "#t", "pivot": "#arrow"}]},
     {"template": "templates/towers/cannon", "name": "Inner", "position": [0, 2, 0]}]},
  {"name": "Watch", "components": [{"type": "Turret", "buddy": "#t", "target": "#arrow"}]}]})";

// Checks where extras end up: the template's Pivot first, then Arrow and Inner in file order. The
// writer depends on this order when it decides whether a tower can still be written as an
// instance.
TEST_F(SceneFile, InstanceExtrasComeAfterTheTemplatesOwn) {
  Loaded l = Read(kTowerWithExtras);
  ASSERT_TRUE(l.errors.empty()) << l.errors.front();
  GameObject* t = l.scene->roots()[0];
  const auto& kids = t->transform()->children();
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(kids[0]->gameObject()->name(), "Pivot");
  GameObject* arrow = kids[1]->gameObject();
  GameObject* inner = kids[2]->gameObject();
  EXPECT_EQ(arrow->name(), "Arrow");
  EXPECT_FALSE(arrow->activeSelf());
  // "#t" names the instance that Arrow itself belongs to, so an extra child can refer back to its
  // own tower.
  EXPECT_EQ(arrow->GetComponent<Turret>()->target.get(), t);
  EXPECT_EQ(arrow->GetComponent<Turret>()->pivot.get(), arrow->transform());
  EXPECT_EQ(inner->transform()->localPosition(), Vec3(0, 2, 0));
  // The outer tower's override sets its own Muzzle to 4. The nested tower is a separate instance
  // and keeps the template's 10.
  EXPECT_EQ(Child(inner, "Pivot/Muzzle")->GetComponent<Spinner>()->speed, 10);
  // The template's Turret plus the extra Spinner. The Spinner on Muzzle is on another object and
  // does not count.
  ASSERT_EQ(ComponentCount(t), 2);
  EXPECT_EQ(t->GetComponent<Turret>()->life, 30);
  EXPECT_EQ(t->GetComponent<Turret>()->pivot.get(), Child(t, "Pivot")->transform());
  EXPECT_EQ(t->GetComponents<Spinner>().at(0)->speed, 7);
  EXPECT_EQ(Child(t, "Pivot/Muzzle")->GetComponent<Spinner>()->speed, 4);
  auto* watch = l.scene->roots()[1]->GetComponent<Turret>();
  EXPECT_EQ(watch->buddy.get(), t->GetComponent<Turret>());
  EXPECT_EQ(watch->target.get(), arrow);
}

// Written back, an instance stays the template plus what differs while an instance can say
// so, and is written expanded once it can't; either way reading it back gives the same tree.
TEST_F(SceneFile, InstancesAreWrittenShortWhileTheyCanBe) {
  struct Case {
    const char* change;
    // Gets the tower at roots()[0] and the scene, and changes the scene in place after it was
    // read.
    std::function<void(GameObject* t, Scene& s)> apply;
    bool instance;  // objects[0] is still written as an instance
  };
  auto pivot = [](GameObject* t) { return Child(t, "Pivot"); };
  // An instance can override fields of components in the template, change its own header and add
  // extras to its root. It has no way to state a new name, scale or order for a template child,
  // its removal, additions below it, or an id for it; those cases have to be expanded.
  const Case cases[] = {
      {"nothing", [](GameObject*, Scene&) {}, true},
      {"a template child's field",
       [](GameObject* t, Scene&) { Child(t, "Pivot/Muzzle")->GetComponent<Spinner>()->speed = 9; }, true},
      {"the root's header and a disabled component",
       [](GameObject* t, Scene&) {
         t->SetLayer(3);
         t->SetActive(false);
         t->GetComponent<Turret>()->SetEnabled(false);
       },
       true},
      {"a reference moved to an extra child",
       [](GameObject* t, Scene&) { t->GetComponent<Turret>()->target = Child(t, "Arrow"); }, true},
      {"a template child renamed", [&](GameObject* t, Scene&) { pivot(t)->SetName("Swivel"); }, false},
      {"a template child moved",
       [&](GameObject* t, Scene&) { pivot(t)->transform()->SetLocalScale(Vec3(2)); }, false},
      {"a template child after an extra one",
       [&](GameObject* t, Scene&) { pivot(t)->transform()->SetAsLastSibling(); }, false},
      {"a template child gone", [&](GameObject* t, Scene& s) { s.DestroyImmediate(pivot(t)); }, false},
      {"an extra below a template child",
       [&](GameObject* t, Scene& s) { s.CreateObject("Flag", pivot(t)->transform()); }, false},
      {"an extra component below the root", [&](GameObject* t, Scene&) { pivot(t)->AddComponent<Spinner>(); },
       false},
      {"something refers to a template child",
       [&](GameObject* t, Scene& s) { s.roots()[1]->GetComponent<Turret>()->pivot = pivot(t)->transform(); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Read afresh for each case, so that one change does not carry over into the next.
    Loaded l = Read(kTowerWithExtras);
    ASSERT_TRUE(l.errors.empty()) << l.errors.front();
    c.apply(l.scene->roots()[0], *l.scene);
    std::vector<std::string> reports;
    const Json written = WriteSceneJson(*l.scene, [&reports](const std::string& m) { reports.push_back(m); });
    EXPECT_TRUE(reports.empty()) << reports.front();
    const Json& tower = written["objects"][0];
    EXPECT_EQ(tower.contains("template"), c.instance) << tower.dump(1);
    // The nested tower is an instance however the outer one is written.
    int nested = 0;
    // Searched for and not indexed, because an expanded tower also lists Pivot among its children.
    // The whole entry is compared, so Inner must have no further keys either.
    for (const Json& k : tower["children"])
      nested +=
          k ==
          Json::parse(R"({"template": "templates/towers/cannon", "name": "Inner", "position": [0, 2, 0]})");
    EXPECT_EQ(nested, 1);
    Loaded back = Read(written.dump());
    ASSERT_TRUE(back.errors.empty()) << back.errors.front() << "\n" << written.dump(1);
    ASSERT_EQ(back.scene->roots().size(), 2u);
    // Compares the dumps of both roots, so whatever the short or the expanded form lost would
    // show, including the references from "Watch" into the tower.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(Tree(back.scene->roots()[i]), Tree(l.scene->roots()[i]));
    // Reading and writing once more must change nothing, so a saved file does not drift with each
    // save.
    EXPECT_EQ(WriteSceneJson(*back.scene), written);
  }
}

// What stays of an unchanged instance is what the file said: the extras, the overrides that
// change something, the header keys that differ from the template.
TEST_F(SceneFile, AnUnchangedInstanceIsWrittenAsItWasRead) {
  Loaded l = Read(kTowerWithExtras);
  // Copied into a value: WriteSceneJson returns a temporary, and a reference to its element would
  // dangle after this line.
  const Json tower = WriteSceneJson(*l.scene)["objects"][0];
  std::vector<std::string> keys;
  for (auto it = tower.begin(); it != tower.end(); ++it) keys.push_back(it.key());
  // Header values equal to the template's, such as layer and position, are left out. The order of
  // the keys is checked too.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"template", "name", "id", "overrides", "components", "children"}));
  // The file said "t". Ids are not kept after reading but made anew from the object's name, and
  // the references follow, as "#T" below shows. Inner, to which nothing refers, gets no id.
  EXPECT_EQ(tower["id"], "T");
  EXPECT_EQ(tower["overrides"], Json::parse(R"({"Pivot/Muzzle:Spinner": {"speed": 4}})"));
  EXPECT_EQ(tower["components"], Json::parse(R"([{"type": "Spinner", "speed": 7}])"));
  // Only Arrow and Inner; Pivot comes from the template and would appear twice after reading if it
  // were written here.
  ASSERT_EQ(tower["children"].size(), 2u);
  EXPECT_EQ(tower["children"][0]["name"], "Arrow");
  EXPECT_EQ(tower["children"][0]["active"], false);
  EXPECT_EQ(tower["children"][0]["components"][0]["target"], "#T");
}

}  // namespace
}  // namespace eng::serial_test
