// The checks that keep bad content from reaching a run: range rules after fields are read (for
// components in scene and template files and for data assets), the asset folder itself, and
// textures (built-in names, missing files, unreadable or oversized images).
#include "engine/assets/validate.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/assets/texture_check.h"
#include "engine/scene/component.h"
#include "engine/scene/field_check.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_world.h"

namespace eng::validate_test {
namespace {

namespace fs = std::filesystem;

// Rows go in top first, with no padding between them, hence the stride of w * 4 bytes. The PNG
// comes back in memory, so that tests can cut or alter it before writing it out.
std::string EncodePng(const unsigned char* rgba, int w, int h) {
  std::string bytes;
  stbi_write_png_to_func(
      [](void* out, void* data, int size) {
        // Appends instead of assigning, so the result is complete however many pieces the writer
        // delivers.
        static_cast<std::string*>(out)->append(static_cast<char*>(data), size);
      },
      &bytes, w, h, 4, rgba, w * 4);
  return bytes;
}

// A folder of test assets.
class TempRoot : public test::TempDir {
 public:
  // A w x h RGBA PNG, every pixel `rgba`.
  std::string Png(const std::string& rel, int w, int h, unsigned rgba = 0xff0000ffu) const {
    std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4));
    // The lowest byte of `rgba` is red and the highest is alpha: the default 0xff0000ff gives the
    // bytes ff 00 00 ff, which is opaque red.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(rgba >> (8 * (i % 4)));
    return Write(rel, EncodePng(px.data(), w, h));
  }
};

// The first bytes of a PNG whose header claims w x h; no pixel data follows.
std::string PngHeader(unsigned w, unsigned h) {
  // The signature that marks a file as PNG. With it in place a reader goes on to the claimed size,
  // so the tests can reach the size limits with a tiny file.
  std::string s("\x89PNG\r\n\x1a\n", 8);
  // PNG stores its integers with the high byte first: 60000 is 0xEA60 and is written as 00 00 ea
  // 60.
  auto be32 = [&s](unsigned v) {
    for (int k = 3; k >= 0; --k) s += static_cast<char>((v >> (8 * k)) & 0xff);
  };
  // The length of the header chunk's data: 4 bytes of width, 4 of height and the 5 bytes added
  // below.
  be32(13);
  s += "IHDR";
  be32(w);
  be32(h);
  // The length is given because the text holds zero bytes; without it the string would end after
  // the first two.
  s += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
  be32(0);                                      // CRC, not checked by the reader
  return s;
}

// Range rules through the file readers: counts above 0, a speed above 0, a nested list.
class Gate : public Behaviour {
  ENG_COMPONENT(Gate)
 public:
  struct Group {
    int count = 1;
    void VisitFields(FieldVisitor& v) { v("count", count); }
  };
  float speed = 2;
  std::vector<Group> groups;
  void VisitFields(FieldVisitor& v) override { v("speed", speed)("groups", groups); }
  // The path given here is matched to the place in the file, so a list element is written with
  // slashes and its index: the second group's count is "groups/1/count".
  void CheckFields(FieldCheck& c) override {
    // The last argument is the value put in place of a bad one. The bound itself is refused, so
    // speed 0 becomes 2; the infinite upper bound likewise turns away an infinite speed.
    c.Above("speed", speed, 0, std::numeric_limits<float>::infinity(), 2);
    for (std::size_t i = 0; i < groups.size(); ++i)
      c.Within("groups/" + std::to_string(i) + "/count", groups[i].count, 0, 100, 1);
  }
};

// The same kind of rule on a plain data asset instead of a component: a spacing of 61 lies outside
// 0..60 and becomes 1.
struct GateDB {
  float spacing = 1;
  void VisitFields(FieldVisitor& v) { v("spacing", spacing); }
  void CheckFields(FieldCheck& c) { c.Within("spacing", spacing, 0, 60, 1); }
};

class ValidateTest : public ::testing::Test {
 protected:
  // The types must be registered before a test loads a file that names them, and the root must
  // point at this test's own folder before a relative asset path is resolved.
  void SetUp() override {
    RegisterType<Gate>("Gate");
    Resources::RegisterDataType<GateDB>("DB/GateDB");
    Resources::SetRoot(root.Path());
  }
  // Wraps the text in a level with a single object, so the first component is at
  // /objects/0/components/0. An empty argument gives an object with an empty component list.
  std::string Scene(const std::string& components) {
    return R"({"name": "level", "objects": [{"name": "A", "components": [)" + components + "]}]}";
  }
  // Looks for a part of a message in the whole list, for tests that don't depend on the order of
  // the errors.
  static bool Mentions(const std::vector<std::string>& errors, const std::string& what) {
    for (const auto& e : errors)
      if (e.find(what) != std::string::npos) return true;
    return false;
  }

  // Declared before the world, so it is destroyed after it: the folder still exists while the
  // world is torn down.
  TempRoot root;
  TestWorld w;
};

// Two of the values are out of range and the load still succeeds. The second Gate gives no fields,
// so it keeps its defaults, speed 2 and no groups, and adds no error.
TEST_F(ValidateTest, RangeRulesNameTheFieldAndLoadASafeValue) {
  const std::string file = root.Write(
      "scenes/level.json",
      Scene(R"({"type": "Gate", "speed": 0, "groups": [{"count": 5}, {"count": -3}]}, {"type": "Gate"})"));
  std::vector<std::string> errors;
  auto scene = LoadSceneFile(file, &errors);
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], file + ": /objects/0/components/0/speed: Gate.speed is 0, allowed above 0; using 2");
  EXPECT_EQ(errors[1], file +
                           ": /objects/0/components/0/groups/1/count: Gate.groups[1].count is -3, allowed "
                           "0..100; using 1");
  const Gate* g = scene->roots()[0]->GetComponent<Gate>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->speed, 2);
  EXPECT_EQ(g->groups[0].count, 5) << "values in range stay";
  EXPECT_EQ(g->groups[1].count, 1);
}

TEST_F(ValidateTest, OverridesOfATemplateInstanceAreCheckedWhereTheyAreWritten) {
  // Two instances use this template. The first takes it as it is, so its speed of 2 can only come
  // from the mended template.
  root.Write("templates/gate.json", R"({"name": "Gate", "components": [{"type": "Gate", "speed": -1}]})");
  // The infinite speed is written as a string, since JSON has no number for it. The count of 101
  // is one past the upper bound.
  const std::string file = root.Write("scenes/level.json",
                                      R"({"name": "level", "objects": [{"template": "templates/gate"},
          {"template": "templates/gate", "overrides": {"Gate": {"speed": "Infinity", "groups": [{"count": 101}]}}}]})");
  std::vector<std::string> errors;
  auto scene = LoadSceneFile(file, &errors);
  ASSERT_NE(scene, nullptr);
  // The template's own fault once, in the template; the instances start from its mended value.
  ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
  EXPECT_TRUE(Mentions(errors, "templates/gate.json: /components/0/speed: Gate.speed is -1"));
  EXPECT_TRUE(
      Mentions(errors, "level.json: /objects/1/overrides/Gate/groups/0/count: Gate.groups[0].count is 101"));
  EXPECT_TRUE(
      Mentions(errors, "/objects/1/overrides/Gate/speed: Gate.speed is Infinity, allowed above 0; using 2"));
  // Both end at 2 by different ways: the first inherits the template's mended value, the second
  // has its own override replaced.
  EXPECT_EQ(scene->roots()[0]->GetComponent<Gate>()->speed, 2);
  EXPECT_EQ(scene->roots()[1]->GetComponent<Gate>()->speed, 2);
}

// The same bad file goes through both entries: Load returns a usable object and records the error,
// while the validator returns the error in its own list.
TEST_F(ValidateTest, DataAssetsGetTheirRangeRulesAtLoadAndInTheValidator) {
  root.Write("resources/DB/GateDB.json", R"({"spacing": 61})");
  auto db = Resources::Load<GateDB>("DB/GateDB");
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->spacing, 1);
  ASSERT_EQ(Resources::Errors().size(), 1u);
  EXPECT_NE(
      Resources::Errors()[0].find("GateDB.json: /spacing: GateDB.spacing is 61, allowed 0..60; using 1"),
      std::string::npos)
      << Resources::Errors()[0];
  const auto errors = ValidateAssets(root.Path());
  EXPECT_TRUE(Mentions(errors, "GateDB.spacing is 61"));
}

// The steps build on each other in one folder: first it holds only a plain file, then an empty
// scenes folder, then a catalogue, then a scene. Their order decides what each check sees.
TEST_F(ValidateTest, TheAssetFolderMustExistAndHoldContent) {
  const std::string missing = root.Path() + "/nosuch";
  EXPECT_EQ(CheckAssetFolder(missing), missing + ": asset folder not found");
  const std::string file = root.Write("plain.txt", "x");
  EXPECT_NE(CheckAssetFolder(file).find("not a folder"), std::string::npos);
  // The subfolder exists but has no file in it, which must not count as content.
  fs::create_directories(root.Path() + "/scenes");
  EXPECT_NE(CheckAssetFolder(root.Path()).find("holds no scenes"), std::string::npos);

  // A folder that cannot be used gives exactly one error, the same text as CheckAssetFolder, and
  // no further ones from looking inside.
  auto errors = ValidateAssets(missing);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], missing + ": asset folder not found");
  errors = ValidateAssets(root.Path());
  ASSERT_EQ(errors.size(), 1u) << "an empty folder is not \"no errors\"";
  EXPECT_NE(errors[0].find("holds no scenes"), std::string::npos);

  // This fixture registers no type for this name, yet the file counts as content and leaves the
  // final validation without errors.
  root.Write("resources/DB/Other.json", "{}");
  EXPECT_EQ(CheckAssetFolder(root.Path()), "") << "catalogues alone are content";
  root.Write("scenes/level.json", Scene(""));
  EXPECT_EQ(CheckAssetFolder(root.Path()), "");
  EXPECT_TRUE(ValidateAssets(root.Path()).empty());
}

TEST_F(ValidateTest, TexturePathsResolveToBuiltinsOrImagesWithinTheLimits) {
  root.Png("textures/ok.png", 4, 2);
  const std::string ok = root.Png("textures/ok.png", 4, 2);
  root.Write("textures/garbage.png", "this is not a picture at all");
  root.Write("textures/photo.png", "\xff\xd8\xff\xe0 JFIF");
  // Only a header is written, so the size must be refused from what the header claims, before any
  // pixel is needed.
  root.Write("textures/huge.png", PngHeader(60000, 60000));
  // One past the limit on one side only: 8193 x 1 has few pixels, so it is the side rule that
  // refuses it.
  root.Write("textures/long.png", PngHeader(kMaxTextureSide + 1, 1));
  root.Write("textures/many.png", PngHeader(8000, 8000));  // each side fits, the pixel count doesn't
  struct Case {
    std::string path;
    bool ok;
    std::string want;  // part of the error, or the file found
  } cases[] = {
      {"builtin:checker", true, ""},
      {"builtin:missing", true, ""},
      {"builtin:nosuch", false, "no built-in texture \"builtin:nosuch\" (white, particle"},
      {"textures/ok", true, ok},
      {"textures/ok.png", true, ok},
      {ok, true, ok},
      {"textures/none", false,
       "texture \"textures/none\" not found (looked for " + root.Path() + "/textures/none"},
      {"textures/garbage", false,
       "garbage.png is not a PNG image (no PNG signature); textures must be PNG files"},
      {"textures/photo", false, "photo.png is not a PNG image (it is a JPEG image)"},
      {"textures/huge", false, "huge.png is 60000 x 60000 pixels; textures may be at most 8192 on a side"},
      {"textures/long", false, "long.png is 8193 x 1 pixels"},
      {"textures/many", false, "many.png is 8000 x 8000 pixels"},
  };
  // An image can be named without its extension, with it, or by its full path; all three must lead
  // to the same file.
  for (const Case& c : cases) {
    TextureInfo info;
    std::string why;
    EXPECT_EQ(ProbeTexture(c.path, &info, &why), c.ok) << c.path << ": " << why;
    if (c.ok) {
      EXPECT_EQ(info.file, c.want) << c.path;
      // The prefix test is rfind at position 0. For "builtin:checker" both parts are false, so
      // `builtin` must be filled in; for "textures/ok" they are true, so it must be empty.
      EXPECT_EQ(info.builtin.empty(), !c.want.empty() || c.path.rfind("builtin:", 0) != 0) << c.path;
    } else {
      EXPECT_NE(why.find(c.want), std::string::npos) << c.path << ": " << why;
    }
  }
  TextureInfo info;
  // No error text is asked for here, so the pointer is null. The size must be that of the image
  // written above, 4 x 2.
  ASSERT_TRUE(ProbeTexture("textures/ok", &info, nullptr));
  EXPECT_EQ(info.width, 4);
  EXPECT_EQ(info.height, 2);
}

TEST_F(ValidateTest, DecodingGivesBottomUpPixelsAndRefusesBrokenFiles) {
  // Top row red, bottom row blue: bottom-up rows put blue first.
  unsigned char px[2 * 4] = {255, 0, 0, 255, 0, 0, 255, 255};
  // One pixel wide and two high, so each row is exactly four bytes and a swapped row order shows
  // in the first pixel.
  const std::string bytes = EncodePng(px, 1, 2);
  const std::string good = root.Write("t/rows.png", bytes);
  TexturePixels out;
  std::string why;
  ASSERT_TRUE(DecodeTextureFile(good, &out, &why)) << why;
  EXPECT_EQ(out.width, 1);
  EXPECT_EQ(out.height, 2);
  // The first four bytes must be blue, the bottom row of the image.
  EXPECT_EQ(std::vector<unsigned char>(out.rgba.begin(), out.rgba.begin() + 4),
            (std::vector<unsigned char>{0, 0, 255, 255}));

  // Half the bytes still begin with the PNG signature, so the refusal has to come from decoding
  // and not from the file type check.
  const std::string cut = root.Write("t/cut.png", bytes.substr(0, bytes.size() / 2));
  EXPECT_FALSE(DecodeTextureFile(cut, &out, &why));
  EXPECT_NE(why.find("cut.png"), std::string::npos) << why;
  // Decoding applies the size limit itself, so a caller that did not probe the file first is
  // covered too.
  EXPECT_FALSE(DecodeTextureFile(root.Write("t/huge.png", PngHeader(60000, 60000)), &out, &why));
  EXPECT_NE(why.find("60000 x 60000"), std::string::npos) << why;
}

// Files that crashed or misled the old all-format reader (fuzz/corpus/texture/crash-*): each is
// refused with the file's name and why, by the one entry the validator and renderer share.
TEST_F(ValidateTest, HostileImagesAreRefusedWithTheirReason) {
  const std::string corpus = TestWorld::SourceDir() + "/fuzz/corpus/texture/";
  struct Case {
    const char* file;
    const char* reason;
  } cases[] = {
      {"crash-pgm16-saved-as-png.png", "is not a PNG image (it is a PNM (PBM, PGM, PPM or PAM) image)"},
      {"crash-jpeg-huffman-over-256-codes.jpg", "is not a PNG image (it is a JPEG image)"},
      {"crash-png-empty-idat.png", "cannot be decoded as a PNG image (Not enough image data)"},
      {"crash-one-byte.png", "is not a PNG image (no PNG signature)"},
  };
  for (const Case& c : cases) {
    const std::string file = corpus + c.file;
    // Stops with the path if the corpus is not where it is expected, instead of showing up as a
    // wrong refusal reason.
    ASSERT_TRUE(fs::exists(file)) << file;
    TexturePixels out;
    std::string why;
    EXPECT_FALSE(DecodeTextureFile(file, &out, &why)) << c.file;
    // Position 0 means that the message starts with the full path, not merely that it contains it.
    EXPECT_EQ(why.rfind(file, 0), 0u) << why;
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    // `out` is new for each case, so this shows that a refused file leaves no partial pixels
    // behind.
    EXPECT_TRUE(out.rgba.empty()) << c.file;
  }
}

// Every PNG layout comes out as 8-bit RGBA: grey, palette with transparency, 16 bits, interlaced.
TEST_F(ValidateTest, EveryPngLayoutDecodesToRgba) {
  const std::string corpus = TestWorld::SourceDir() + "/fuzz/corpus/texture/";
  struct Case {
    // Grey is repeated in all three colours, and a layout without transparency gets alpha 255: a
    // grey of 0xaa comes out as aa aa aa ff. Images with alpha keep their own, such as 128 in the
    // first case.
    const char* file;
    int w, h;
    std::vector<unsigned char> firstPixel;  // bottom-left
  } cases[] = {
      {"seed-rgba8.png", 2, 2, {0, 0, 255, 128}},
      {"seed-rgb16.png", 2, 1, {0x12, 0x12, 0x12, 255}},
      {"seed-grey2.png", 3, 2, {0xaa, 0xaa, 0xaa, 255}},
      {"seed-palette-trns.png", 2, 2, {0, 255, 0, 255}},
      {"seed-grey-alpha-interlaced.png", 3, 3, {0x50, 0x50, 0x50, 0x60}},
  };
  for (const Case& c : cases) {
    TexturePixels out;
    std::string why;
    ASSERT_TRUE(DecodeTextureFile(corpus + c.file, &out, &why)) << why;
    EXPECT_EQ(out.width, c.w) << c.file;
    EXPECT_EQ(out.height, c.h) << c.file;
    // Asserted before the next line reads four bytes from the start. A 3 x 2 image must give 3 * 2
    // * 4 = 24 bytes whatever its layout was in the file.
    ASSERT_EQ(out.rgba.size(), static_cast<std::size_t>(c.w * c.h * 4)) << c.file;
    EXPECT_EQ(std::vector<unsigned char>(out.rgba.begin(), out.rgba.begin() + 4), c.firstPixel) << c.file;
  }
}

// Bad images inside the folder are found by going through the files, bad references by reading the
// scene. The exact counts below check that an image found both ways is still reported once.
TEST_F(ValidateTest, TheValidatorReportsEachBadImageOnceAndEachBadReference) {
  const std::string goodPng = root.Png("textures/ok.png", 2, 2);
  root.Png("textures/big.png", 64, 64);
  const std::string big = root.Path() + "/textures/big.png";
  std::string bytes;
  {
    std::ifstream in(big, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The end marker of a PNG takes 12 bytes, so cutting 40 also removes part of the pixel data. The
  // header stays whole, which makes this a decoding error.
  const std::string cut = root.Write("textures/cut.png", bytes.substr(0, bytes.size() - 40));
  const std::string huge = root.Write("textures/huge.png", PngHeader(60000, 60000));
  // A neighbour of the asset folder, not a file in it, so only the scene's reference can lead the
  // validator to it.
  const std::string outside = root.Path() + "_x.png";
  std::ofstream(outside) << "junk";
  // The texture and icon keys sit in places that are no fields of Gate, so they are found by key.
  // Entries of "extra" count from 0: the cut image is /extra/0, the outside file /extra/4 and the
  // last icon /extra/8.
  const std::string scene =
      root.Write("scenes/level.json",
                 R"({"name": "level", "objects": [{"name": "A", "components": [{"type": "Gate",
          "note": {"texture": "textures/ok"}}]}],
          "extra": [{"texture": "textures/cut"}, {"texture": "textures/huge"}, {"texture": "builtin:nosuch"},
                    {"texture": "textures/none"}, {"texture": ")" +
                     outside + R"("}, {"texture": ""},
                    {"icon": "textures/ok"}, {"icon": "textures/noicon"}, {"rscIcon": "textures/nocoin"}]})");
  const auto errors = ValidateAssets(root.Path());
  // Counts messages that contain the text, not occurrences within a message; each comparison adds
  // 0 or 1.
  auto count = [&errors](const std::string& what) {
    int n = 0;
    for (const auto& e : errors) n += e.find(what) != std::string::npos;
    return n;
  };
  EXPECT_EQ(count("cut.png cannot be decoded"), 1) << "reported by the file, not again by the reference";
  EXPECT_EQ(count("huge.png is 60000 x 60000"), 1);
  EXPECT_EQ(count(scene + ": /extra/2/texture: no built-in texture \"builtin:nosuch\""), 1);
  EXPECT_EQ(count(scene + ": /extra/3/texture: texture \"textures/none\" not found"), 1);
  EXPECT_EQ(count(scene + ": /extra/4/texture: " + outside + " is not a PNG image"), 1);
  EXPECT_EQ(count(scene + ": /extra/7/icon: texture \"textures/noicon\" not found"), 1);
  EXPECT_EQ(count(scene + ": /extra/8/rscIcon: texture \"textures/nocoin\" not found"), 1);
  // Sound images must not be named at all, neither for the file nor for the references to it.
  EXPECT_EQ(count("ok.png"), 0);
  EXPECT_EQ(count("big.png"), 0);
  std::error_code ec;
  // The outside file is not within the temporary folder, so it has to be removed by hand. The
  // error code form doesn't throw if that fails.
  fs::remove(outside, ec);
}

}  // namespace
}  // namespace eng::validate_test
