// Reading and writing reflected fields: accepted forms, the exact message of each fault, and
// a faulty field keeping its default while the rest is read.
#include "engine/serial/json_fields.h"

#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "tests/engine/serial/test_types.h"
#include "tests/support/test_world.h"

namespace eng::serial_test {
namespace {

class JsonFields : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestTypes(); }
  TestWorld w;
};

TEST_F(JsonFields, ReadsEveryKind) {
  AllKinds a;
  const auto errors = ReadJsonInto(Json::parse(R"({
    "flag": true, "count": 2.0, "speed": 4, "time": 0.5, "label": "hi", "kind": "Mortar", "plain": 1,
    "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "rot": [0, 90, 0], "tint": [0.5, 0.25, 0],
    "ids": [4, 5], "levels": [{"damage": 2}, {"level": 3}], "stats": {"damage": 7.5},
    "clip": "sounds/shoot"})"),
                                   a, "AllKinds");
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_TRUE(a.flag);
  EXPECT_EQ(a.count, 2);     // a whole float is an int
  EXPECT_EQ(a.speed, 4.0f);  // an int is a float
  EXPECT_EQ(a.kind, Kind::Mortar);
  EXPECT_EQ(a.plain, Plain::B);
  EXPECT_EQ(a.v4, Vec4(1, 2, 3, 4));
  EXPECT_TRUE(math::Approximately(a.rot * Vec3(0, 0, 1), Vec3(1, 0, 0)));
  EXPECT_EQ(a.tint, Color(0.5f, 0.25f, 0, 1));  // alpha defaults to 1
  EXPECT_EQ(a.ids, (std::vector<int>{4, 5}));
  ASSERT_EQ(a.levels.size(), 2u);
  EXPECT_EQ(a.levels[0].damage, 2);
  EXPECT_EQ(a.levels[1].damage, 1);  // fresh item: the missing key keeps its default
  EXPECT_EQ(a.levels[1].level, 3);
  EXPECT_EQ(a.stats.damage, 7.5f);
  EXPECT_EQ(a.stats.level, 0);
  ASSERT_TRUE(a.clip);
  EXPECT_EQ(a.clip->path, "sounds/shoot");
}

struct BadCase {
  const char* json;  // read after {"label": "read"}: later keys must still be read
  const char* message;
};

TEST_F(JsonFields, EachFaultHasOneMessageAndKeepsTheDefault) {
  const BadCase cases[] = {
      {R"("lifee": 1)", R"(f.json: AllKinds has no field "lifee")"},
      {R"("count": 2.5)", "f.json: /count: AllKinds.count expects int, got 2.5"},
      {R"("count": "3")", R"(f.json: /count: AllKinds.count expects int, got string "3")"},
      {R"("count": 3000000000)", "f.json: /count: AllKinds.count expects int, got 3000000000"},
      {R"("flag": 1)", "f.json: /flag: AllKinds.flag expects bool, got 1"},
      {R"("speed": "fast")", R"(f.json: /speed: AllKinds.speed expects number, got string "fast")"},
      {R"("kind": "Lazer")",
       R"(f.json: /kind: AllKinds.kind expects one of Cannon, Laser, Mortar, got string "Lazer")"},
      {R"("kind": 3)", "f.json: /kind: AllKinds.kind expects one of Cannon, Laser, Mortar, got 3"},
      {R"("plain": "B")", R"(f.json: /plain: AllKinds.plain expects int, got string "B")"},
      {R"("v3": [1, 2])", "f.json: /v3: AllKinds.v3 expects [x, y, z], got [1,2]"},
      {R"("v2": [1, "a"])", R"(f.json: /v2: AllKinds.v2 expects [x, y], got [1,"a"])"},
      {R"("tint": [1, 2, 3, 4, 5])",
       "f.json: /tint: AllKinds.tint expects [r, g, b] or [r, g, b, a], got [1,2,3,4,5]"},
      {R"("rot": {"y": 90})", "f.json: /rot: AllKinds.rot expects Euler degrees [x, y, z], got an object"},
      {R"("ids": 4)", "f.json: /ids: AllKinds.ids expects a list, got 4"},
      {R"("stats": {"dmg": 2})", R"(f.json: /stats: AllKinds.stats has no field "dmg")"},
      {R"("stats": {"damage": true})",
       "f.json: /stats/damage: AllKinds.stats.damage expects number, got true"},
      {R"("stats": {"anchor": "#pivot"})",
       "f.json: /stats/anchor: AllKinds.stats.anchor: references can't be resolved here"},
      {R"("clip": "music/x")", R"(f.json: /clip: AllKinds.clip: can't load "music/x": no such sound)"},
      {R"("clip": 3)", "f.json: /clip: AllKinds.clip expects an asset path or null, got 3"},
  };
  AllKinds defaults;
  const Json expected = WriteJsonOf(defaults, "AllKinds");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    AllKinds a;
    const auto errors = ReadJsonInto(Json::parse(std::string("{") + c.json + R"(, "label": "read"})"), a,
                                     "AllKinds", "f.json");
    EXPECT_EQ(errors, std::vector<std::string>{c.message});
    EXPECT_EQ(a.label, "read");
    Json got = WriteJsonOf(a, "AllKinds");
    got["label"] = defaults.label;
    EXPECT_EQ(got, expected);
  }
}

TEST_F(JsonFields, BadListItemKeepsTheOthers) {
  AllKinds a;
  const auto errors =
      ReadJsonInto(Json::parse(R"({"ids": [1, null, 3], "levels": [{"level": 2}, 5]})"), a, "AllKinds");
  EXPECT_EQ(errors, (std::vector<std::string>{"/ids/1: AllKinds.ids[1] expects int, got null",
                                              "/levels/1: AllKinds.levels[1] expects an object, got 5"}));
  EXPECT_EQ(a.ids, (std::vector<int>{1, 0, 3}));
  ASSERT_EQ(a.levels.size(), 2u);
  EXPECT_EQ(a.levels[0].level, 2);
}

TEST_F(JsonFields, WriteThenReadGivesTheSameValues) {
  AllKinds a;
  a.flag = true;
  a.count = -7;
  a.speed = 0.1f;
  a.time = 1.0 / 3.0;
  a.label = "tower \"one\"";
  a.kind = Kind::Laser;
  a.plain = Plain::B;
  a.v2 = {1.5f, -2};
  a.v3 = {0.3f, 0, 9};
  a.v4 = {1, 2, 3, 0.7f};
  a.rot = math::Euler(30, 45, 10);
  a.tint = Color(0.2f, 0.4f, 0.6f, 0.5f);
  a.ids = {9, 8};
  a.levels.resize(2);
  a.levels[1].damage = 3.25f;
  a.stats.level = 4;
  a.clip.Load("sounds/hit");
  const Json j = WriteJsonOf(a, "AllKinds");
  EXPECT_EQ(j["kind"], "Laser");  // enums with names are written by name
  EXPECT_EQ(j["speed"].dump(), "0.1");
  EXPECT_EQ(j["clip"], "sounds/hit");
  EXPECT_EQ(j["stats"]["anchor"], nullptr);

  AllKinds b;
  EXPECT_TRUE(ReadJsonInto(j, b, "AllKinds").empty());
  EXPECT_EQ(WriteJsonOf(b, "AllKinds"), j);
  EXPECT_EQ(b.time, a.time);
  EXPECT_LT(math::Angle(a.rot, b.rot), 0.01f);
  EXPECT_EQ(b.tint, a.tint);
  EXPECT_EQ(b.clip.get(), a.clip.get());  // one asset per path
  EXPECT_EQ(g_clipLoads, 1);
}

TEST_F(JsonFields, InfinitiesAreWrittenAsTextAndReadBack) {
  AllKinds a;
  auto errors = ReadJsonInto(Json::parse(R"({"speed": "Infinity", "time": "-Infinity"})"), a, "AllKinds");
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(a.speed, std::numeric_limits<float>::infinity());
  EXPECT_EQ(a.time, -std::numeric_limits<double>::infinity());
  const Json out = WriteJsonOf(a, "AllKinds");
  EXPECT_EQ(out["speed"], "Infinity");
  EXPECT_EQ(out["time"], "-Infinity");
  AllKinds b;
  errors = ReadJsonInto(Json::parse(R"({"speed": "fast"})"), b, "AllKinds");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(b.speed, 1.5f);  // keeps its default
}

TEST_F(JsonFields, MalformedTextGivesLineAndColumn) {
  std::vector<std::string> errors;
  ReadContext ctx{"f.json", [&errors](const std::string& l) { errors.push_back(l); }};
  Json j;
  EXPECT_FALSE(ParseJson("{\n  \"a\": 1,\n  }\n", j, ctx));
  EXPECT_EQ(errors, std::vector<std::string>{
                        "f.json:3:3: malformed JSON: syntax error while parsing object key - unexpected '}'; "
                        "expected string literal"});
}

}  // namespace
}  // namespace eng::serial_test
