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

// The types are registered before each test, since the reader and writer work from the registered
// descriptions.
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
  // The streamed text is evaluated only when the check fails, and then the list has a first entry.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_TRUE(a.flag);
  EXPECT_EQ(a.count, 2);     // a whole float is an int
  EXPECT_EQ(a.speed, 4.0f);  // an int is a float
  EXPECT_EQ(a.kind, Kind::Mortar);
  // This enum has no registered names, so the file gives its number, unlike the one above.
  EXPECT_EQ(a.plain, Plain::B);
  EXPECT_EQ(a.v4, Vec4(1, 2, 3, 4));
  // Compared by turning a vector, because a quaternion and its negative are the same rotation. 90
  // degrees about y take +z to +x.
  EXPECT_TRUE(math::Approximately(a.rot * Vec3(0, 0, 1), Vec3(1, 0, 0)));
  EXPECT_EQ(a.tint, Color(0.5f, 0.25f, 0, 1));  // alpha defaults to 1
  EXPECT_EQ(a.ids, (std::vector<int>{4, 5}));
  ASSERT_EQ(a.levels.size(), 2u);
  EXPECT_EQ(a.levels[0].damage, 2);
  EXPECT_EQ(a.levels[1].damage, 1);  // fresh item: the missing key keeps its default
  EXPECT_EQ(a.levels[1].level, 3);
  EXPECT_EQ(a.stats.damage, 7.5f);
  // A record given only in part keeps the defaults of the keys it leaves out.
  EXPECT_EQ(a.stats.level, 0);
  ASSERT_TRUE(a.clip);
  EXPECT_EQ(a.clip->path, "sounds/shoot");
}

struct BadCase {
  const char* json;  // read after {"label": "read"}: later keys must still be read
  // The whole text is compared: the file, the JSON path of the value, then the field's path
  // through the types. An unknown key is reported at the object that holds it.
  const char* message;
};

TEST_F(JsonFields, EachFaultHasOneMessageAndKeepsTheDefault) {
  // The numeric cases lie just past what a field can hold: 3000000000 is above the int maximum of
  // 2147483647, and 1e39 and -3.5e38 lie outside the float range of about 3.4e38 either way. All
  // of them are valid JSON numbers, so it is the field's type that refuses them.
  const BadCase cases[] = {
      {R"("lifee": 1)", R"(f.json: AllKinds has no field "lifee")"},
      {R"("count": 2.5)", "f.json: /count: AllKinds.count expects int, got 2.5"},
      {R"("count": "3")", R"(f.json: /count: AllKinds.count expects int, got string "3")"},
      {R"("count": 3000000000)", "f.json: /count: AllKinds.count expects int, got 3000000000"},
      {R"("flag": 1)", "f.json: /flag: AllKinds.flag expects bool, got 1"},
      {R"("speed": "fast")", R"(f.json: /speed: AllKinds.speed expects number, got string "fast")"},
      {R"("speed": 1e39)",
       "f.json: /speed: AllKinds.speed expects a number within the float range, got 1e+39"},
      {R"("speed": -3.5e38)",
       "f.json: /speed: AllKinds.speed expects a number within the float range, got -3.5e+38"},
      {R"("v3": [0, 1e39, 0])", "f.json: /v3: AllKinds.v3 expects [x, y, z], got [0,1e+39,0]"},
      {R"("v3": [0, "Infinity", 0])", R"(f.json: /v3: AllKinds.v3 expects [x, y, z], got [0,"Infinity",0])"},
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
  // Writing an untouched object gives the defaults of all fields at once, so a case can show that
  // its fault changed nothing anywhere.
  const Json expected = WriteJsonOf(defaults, "AllKinds");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    AllKinds a;
    const auto errors = ReadJsonInto(Json::parse(std::string("{") + c.json + R"(, "label": "read"})"), a,
                                     "AllKinds", "f.json");
    // Compared with a list of one, so a second message about the same fault fails too.
    EXPECT_EQ(errors, std::vector<std::string>{c.message});
    EXPECT_EQ(a.label, "read");
    Json got = WriteJsonOf(a, "AllKinds");
    // The label is the one field each case really sets. It is put back before the two objects are
    // compared.
    got["label"] = defaults.label;
    EXPECT_EQ(got, expected);
  }
}

// A bad element is left out, so a list holds only what the file says (parallel lists keep
// their lengths); a record element with a bad field goes too, with one more line saying so.
TEST_F(JsonFields, BadListItemsAreLeftOutAndTheOthersKept) {
  AllKinds a;
  a.ids = {7, 7, 7, 7};  // a shorter list in the file leaves nothing of these
  const auto errors = ReadJsonInto(Json::parse(R"({
    "ids": [1, null, 3, 2.5],
    "levels": [{"level": 2}, 5, {"level": 9, "damage": "x"}, {"level": 4, "lvl": 1}, {"level": 1e39}]})"),
                                   a, "AllKinds");
  // Indices are positions in the file, not in the resulting list: 2.5 is reported at 3 although
  // the null before it was dropped. A list of plain values needs one line per bad item, while a
  // record gets the line for its field and then one for itself. Entry 3 has only an unknown key,
  // so it gets a single line and stays.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "/ids/1: AllKinds.ids[1] expects int, got null; left out",
                        "/ids/3: AllKinds.ids[3] expects int, got 2.5; left out",
                        "/levels/1: AllKinds.levels[1] expects an object, got 5; left out",
                        "/levels/2/damage: AllKinds.levels[2].damage expects number, got string \"x\"",
                        "/levels/2: AllKinds.levels[2] is left out",
                        "/levels/3: AllKinds.levels[3] has no field \"lvl\"",
                        "/levels/4/level: AllKinds.levels[4].level expects int, got 1e+39",
                        "/levels/4: AllKinds.levels[4] is left out",
                    }));
  EXPECT_EQ(a.ids, (std::vector<int>{1, 3}));
  // Of the five entries, 0 and 3 survive. Entry 3 moves into slot 1, which entry 2 had begun to
  // fill with level 9 before its damage was refused.
  ASSERT_EQ(a.levels.size(), 2u);
  EXPECT_EQ(a.levels[0].level, 2);
  EXPECT_EQ(a.levels[1].level, 4) << "an unknown key alone does not drop the entry";
  EXPECT_EQ(a.levels[1].damage, 1) << "the slot of a dropped entry is refilled fresh";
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
  // Widening 0.1f to double would print as 0.10000000149011612, so this checks that a float is
  // written with just the digits it needs.
  EXPECT_EQ(j["speed"].dump(), "0.1");
  EXPECT_EQ(j["clip"], "sounds/hit");
  // An empty reference is written as null. Reading it back gives no error even though no
  // references can be resolved here.
  EXPECT_EQ(j["stats"]["anchor"], nullptr);

  AllKinds b;
  EXPECT_TRUE(ReadJsonInto(j, b, "AllKinds").empty());
  EXPECT_EQ(WriteJsonOf(b, "AllKinds"), j);
  // Compared exactly, so a double such as 1/3 must be written with enough digits to come back bit
  // for bit.
  EXPECT_EQ(b.time, a.time);
  // The rotation passes through Euler degrees in the file and picks up rounding, hence a tolerance
  // in place of equality.
  EXPECT_LT(math::Angle(a.rot, b.rot), 0.01f);
  EXPECT_EQ(b.tint, a.tint);
  EXPECT_EQ(b.clip.get(), a.clip.get());  // one asset per path
  // Loading by hand and reading the same path from JSON share one load.
  EXPECT_EQ(g_clipLoads, 1);
}

TEST_F(JsonFields, InfinitiesAreWrittenAsTextAndReadBack) {
  AllKinds a;
  // JSON has no literal for infinity, so these two strings stand for it in single number fields. A
  // vector takes no such string for its parts.
  auto errors = ReadJsonInto(Json::parse(R"({"speed": "Infinity", "time": "-Infinity"})"), a, "AllKinds");
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(a.speed, std::numeric_limits<float>::infinity());
  EXPECT_EQ(a.time, -std::numeric_limits<double>::infinity());
  const Json out = WriteJsonOf(a, "AllKinds");
  EXPECT_EQ(out["speed"], "Infinity");
  EXPECT_EQ(out["time"], "-Infinity");
  AllKinds b;
  // Accepting those strings must not open number fields to other text.
  errors = ReadJsonInto(Json::parse(R"({"speed": "fast"})"), b, "AllKinds");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(b.speed, 1.5f);  // keeps its default
}

// Whatever the writer puts out, the reader takes back: JSON has no NaN, so a computed NaN (or
// an infinite part of a vector) is written as 0 and reported rather than as null.
TEST_F(JsonFields, NotANumberIsWrittenAsZeroAndReported) {
  AllKinds a;
  a.speed = std::numeric_limits<float>::quiet_NaN();
  a.time = std::numeric_limits<double>::quiet_NaN();
  a.v2 = {std::numeric_limits<float>::quiet_NaN(), 2};
  a.v3 = {1, std::numeric_limits<float>::infinity(), 3};
  std::vector<std::string> reports;
  // The second member receives one report for each field that could not be written as it was.
  const WriteContext ctx{{}, [&reports](const std::string& m) { reports.push_back(m); }};
  const Json out = WriteFields([&a](FieldVisitor& v) { a.VisitFields(v); }, ctx, "AllKinds");
  EXPECT_EQ(out["speed"], 0.0);
  EXPECT_EQ(out["time"], 0.0);
  // Only the bad part becomes 0 and its neighbours keep their values. An infinite part is zeroed
  // as well, whereas a single float or double would be written as text.
  EXPECT_EQ(out["v2"], Json::parse("[0, 2]"));
  EXPECT_EQ(out["v3"], Json::parse("[1, 0, 3]"));
  EXPECT_EQ(reports,
            (std::vector<std::string>{"AllKinds.speed is not a number; written as 0",
                                      "AllKinds.time is not a number; written as 0",
                                      "AllKinds.v2 has a part that is not a finite number; written as 0",
                                      "AllKinds.v3 has a part that is not a finite number; written as 0"}));
  AllKinds b;
  // Goes through the dumped text and not the value in memory, so it also proves that the output is
  // valid JSON which every field accepts.
  const auto errors = ReadJsonInto(Json::parse(DumpJson(out)), b, "AllKinds");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Messages describe a wrong value in a few words however large or deep it is.
TEST_F(JsonFields, WrongValuesAreDescribedBriefly) {
  // 200 levels stay under the depth limit of 256, so this text parses and the description is what
  // gets tested.
  const std::string deep = std::string(200, '[') + "1" + std::string(200, ']');
  std::string wide = "[";
  for (int i = 0; i < 100000; ++i) wide += i ? ",0" : "0";
  wide += "]";
  // Short arrays are shown whole, and long or deep ones only by their number of direct elements,
  // so 200 nested brackets are "an array of 1". An object is never spelled out. A string of 50
  // characters is cut to 37 plus three dots, 40 in all.
  const struct {
    std::string value, described;
  } cases[] = {
      {"[1,[2,3]]", "[1,[2,3]]"},
      {deep, "an array of 1"},
      {wide, "an array of 100000"},
      {"[\"" + std::string(50, 'a') + "\"]", "an array of 1"},
      {"{\"a\": [1]}", "an object"},
      {"\"" + std::string(50, 'b') + "\"", "string \"" + std::string(37, 'b') + "...\""},
  };
  for (const auto& c : cases) {
    Json j;
    // A parse error here would be a mistake in the test's own input, so the error callback fails
    // the test with the message.
    ASSERT_TRUE(ParseJson(c.value, j, ReadContext{"f.json", [](const std::string& l) { FAIL() << l; }}));
    EXPECT_EQ(DescribeJson(j), c.described) << c.described;
  }
}

// Text the readers must not get is malformed like a syntax error: the file, the line and the
// column of the fault, and nothing parsed.
TEST_F(JsonFields, MalformedTextGivesLineAndColumn) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Exactly at the limit, which must still parse, so the limit is the deepest level allowed and
  // not the first one refused.
  const std::string justDeepEnough = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  const struct {
    // The depth fault is placed at the bracket that opens level 257. In plain nesting that is
    // column 257. After the five characters of the prefix the first inner brace is level 2 at
    // column 6, so level 257 falls at column 261. An overlong number is cut to 37 characters in
    // its message. Numbers too small for a double, such as 1e-400, are accepted, and so are the
    // largest double and a huge number in quotes.
    std::string text, message;  // message empty: parses
  } cases[] = {
      {"{\n  \"a\": 1,\n  }\n",
       "f.json:3:3: malformed JSON: syntax error while parsing object key - unexpected '}'; expected string "
       "literal"},
      {"{\"a\": [1, 1e400]}", "f.json:1:11: malformed JSON: number 1e400 is out of range"},
      {"{\n  \"b\": -1e309\n}", "f.json:2:8: malformed JSON: number -1e309 is out of range"},
      {"[1" + std::string(400, '0') + "]",
       "f.json:1:2: malformed JSON: number 1" + std::string(36, '0') + "... is out of range"},
      {"[1e-400, \"1e400\", 1.7976931348623157e308]", ""},
      {deep, "f.json:1:257: malformed JSON: arrays and objects nested deeper than 256 levels"},
      {"{\"a\":" + std::string(300, '{'),
       "f.json:1:261: malformed JSON: arrays and objects nested deeper than "
       "256 levels"},
      {justDeepEnough, ""},
  };
  for (const auto& c : cases) {
    // Some of the texts are 200000 characters long, so the trace shows only the beginning.
    SCOPED_TRACE(c.text.substr(0, 60));
    std::vector<std::string> errors;
    ReadContext ctx{"f.json", [&errors](const std::string& l) { errors.push_back(l); }};
    Json j;
    // The return value and the error list must agree: true with no errors, or false with exactly
    // one.
    EXPECT_EQ(ParseJson(c.text, j, ctx), c.message.empty());
    EXPECT_EQ(errors, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
  }
}

// A key given twice in one object is read (the last value wins) with a warning naming the key,
// its line and its place; equal keys in different objects, and strings that are values, are not
// repeats.
TEST_F(JsonFields, RepeatedKeysAreWarnedAbout) {
  std::vector<std::string> errors, warnings;
  ReadContext ctx{"f.json", [&errors](const std::string& l) { errors.push_back(l); }};
  // Warnings have a callback of their own, so a repeated key can be reported while the parse still
  // succeeds.
  ctx.warn = [&warnings](const std::string& l) { warnings.push_back(l); };
  Json j;
  ASSERT_TRUE(ParseJson(R"({"a": 1, "b": {"c": 1, "c": 2},
 "a": 3, "l": [{"x": "y"}, {"x": 1, "y": "x", "x": 2}], "k\u0061": 0, "ka": 1, "s/t": {"~": 0, "~": 1}})",
                        j, ctx));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(warnings,
            (std::vector<std::string>{
                R"(f.json:1:24: key "c" appears twice in one object (/b/c); the last value is used)",
                R"(f.json:2:2: key "a" appears twice in one object (/a); the last value is used)",
                R"(f.json:2:47: key "x" appears twice in one object (/l/1/x); the last value is used)",
                R"(f.json:2:71: key "ka" appears twice in one object (/ka); the last value is used)",
                R"(f.json:2:96: key "~" appears twice in one object (/s~1t/~0); the last value is used)",
            }));
  EXPECT_EQ(j["a"], 3);
  EXPECT_EQ(j["b"]["c"], 2);
  EXPECT_EQ(j["l"][1]["x"], 2);
  EXPECT_EQ(j["ka"], 1);

  // A broken file gets its error only.
  warnings.clear();
  // The repeat comes before the trailing comma that breaks the text, so warnings have to be held
  // back until the whole text has parsed.
  EXPECT_FALSE(ParseJson(R"({"a": 1, "a": 2,})", j, ctx));
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace eng::serial_test
