// The GL texture loader under the same limits as the validator: an image whose header claims
// too many pixels, a garbage or cut file and an unknown built-in are each reported once and
// drawn with the visible missing texture; nothing is allocated for them.

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/backend/gl/gl_textures.h"
#include "tests/support/temp_dir.h"
#include "tests/window/gl_window_fixture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class GlTexturesTest : public GlWindowTest {
 protected:
  void SetUp() override {
    GlWindowTest::SetUp();
    if (IsSkipped()) return;
    dir_ = temp_.Path();
    ASSERT_FALSE(dir_.empty());
    Resources::SetRoot(dir_);
    std::vector<unsigned char> px(16 * 8 * 4, 200);
    ASSERT_TRUE(stbi_write_png((dir_ + "/ok.png").c_str(), 16, 8, 4, px.data(), 16 * 4));
    std::ifstream in(dir_ + "/ok.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    Write("cut.png", bytes.substr(0, bytes.size() / 2));
    Write("garbage.png", "not an image");
    // Files that crashed the old all-format reader, as a texture would name them.
    const std::string corpus = TestWorld::SourceDir() + "/fuzz/corpus/texture/";
    for (const auto& [from, to] : {std::pair{"crash-pgm16-saved-as-png.png", "units/wisp.png"},
                                   std::pair{"crash-jpeg-huffman-over-256-codes.jpg", "photo.png"},
                                   std::pair{"crash-png-empty-idat.png", "empty.png"}}) {
      fs::create_directories(fs::path(dir_ + "/" + to).parent_path());
      fs::copy_file(corpus + from, dir_ + "/" + to);
    }
    // Signature and an IHDR claiming 60000 x 60000, nothing after it.
    Write("huge.png",
          std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x06\0\0\0\0\0\0\0", 33));
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  int Errors(const std::string& what) {
    int n = 0;
    for (const auto& l : world_->log().Lines())
      n += l.level == LogLevel::Error && l.text.find(what) != std::string::npos;
    return n;
  }
  test::TempDir temp_;
  std::string dir_;
};

TEST_F(GlTexturesTest, UnusableTexturesAreReportedOnceAndDrawnAsMissing) {
  GlTextures& t = device_->textures();
  const GlTexture& ok = t.Get("ok");
  EXPECT_EQ(ok.width, 16);
  EXPECT_EQ(ok.height, 8);
  EXPECT_NE(ok.id, t.missing().id);
  EXPECT_NE(ok.id, t.white().id);
  EXPECT_EQ(t.Get("").id, t.white().id) << "no texture is white, not missing";
  EXPECT_EQ(t.Get("builtin:missing").id, t.missing().id);

  struct Case {
    const char* path;
    const char* error;
  } cases[] = {
      {"huge", "huge.png is 60000 x 60000 pixels"},
      {"cut", "cut.png cannot be decoded"},
      {"garbage", "garbage.png is not a PNG image"},
      {"units/wisp", "units/wisp.png is not a PNG image (it is a PNM"},
      {"photo", "photo.png is not a PNG image (it is a JPEG image)"},
      {"empty", "empty.png cannot be decoded as a PNG image (Not enough image data)"},
      {"builtin:nosuch", "no built-in texture \"builtin:nosuch\""},
      {"none", "texture \"none\" not found"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.Get(c.path).id, t.missing().id) << c.path;
    EXPECT_EQ(t.Get(c.path).id, t.missing().id) << c.path;
    EXPECT_EQ(Errors(c.error), 1) << c.path;
  }
}

}  // namespace
}  // namespace eng
