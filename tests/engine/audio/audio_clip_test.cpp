/*
 * Checks how WAV bytes become an AudioClip, and how clips are found by asset path. The first tests
 * build files in memory from the chunk helpers and hand them to ParseWav, covering accepted
 * layouts and the message for each kind of broken file. The fixture tests write real files into an
 * asset folder and a generated one, then load them directly, through the asset cache and from a
 * scene file. Errors are matched by pieces of their text, so their wording is part of what is
 * tested.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/assets.h"
#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_world.h"

namespace eng {
namespace {

using test::Riff;
using test::Wav;
using test::WavFormat;
using Bytes = std::vector<std::uint8_t>;

TEST(AudioClipTest, ParsesMonoAndStereoPcm) {
  // Samples are interleaved, so the same eight values make 8 mono frames or 4 stereo ones, and
  // length is frames divided by rate: 4 / 44100 seconds for stereo. The values include both ends
  // of the 16-bit range.
  const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768, 5, 6, 7};
  struct Case {
    std::uint16_t channels;
    std::uint32_t rate;
    std::size_t frames;
    double length;
  } cases[] = {{1, 8000, 8, 8.0 / 8000}, {2, 44100, 4, 4.0 / 44100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channels);
    std::string error;
    auto clip = AudioClip::ParseWav(Wav({.channels = c.channels, .rate = c.rate}, samples), "t.wav", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), static_cast<int>(c.rate));
    EXPECT_EQ(clip->frameCount(), c.frames);
    EXPECT_DOUBLE_EQ(clip->length(), c.length);
    EXPECT_EQ(clip->samples(), samples);
  }
}

TEST(AudioClipTest, SkipsOtherChunksWithPadding) {
  // An odd-sized chunk is followed by a pad byte; a parser that forgets it misreads "data".
  Bytes list;
  test::PutTag(list, "LIST");
  // The declared size is 3 although four bytes follow: the pad byte is not counted. The next chunk
  // therefore starts 8 + 3 + 1 = 12 bytes after this one.
  test::Put32(list, 3);
  for (std::uint8_t c : {'a', 'b', 'c', '\0'}) list.push_back(c);
  std::string error;
  auto clip =
      AudioClip::ParseWav(Riff({test::FmtChunk({}), list, test::DataChunk({1, 2, 3})}), "t.wav", &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{1, 2, 3}));
}

TEST(AudioClipTest, ReadsExtensiblePcm) {
  // As OpenAL Soft's wave writer and many editors save it: format 0xFFFE with a PCM sub-format.
  Bytes fmt;
  test::PutTag(fmt, "fmt ");
  // 40 bytes of body: 16 for the basic fields, 2 for the extension size and 22 for the extension
  // itself.
  test::Put32(fmt, 40);
  test::Put16(fmt, 0xFFFE);
  test::Put16(fmt, 2);
  test::Put32(fmt, 22050);
  test::Put32(fmt, 22050 * 4);
  // Block align is 2 channels times 2 bytes, which also gives the 4 in the byte rate above.
  test::Put16(fmt, 4);
  test::Put16(fmt, 16);
  test::Put16(fmt, 22);  // extension size
  test::Put16(fmt, 16);  // valid bits
  test::Put32(fmt, 3);   // channel mask
  test::Put16(fmt, 1);   // sub-format: PCM ...
  // The sub-format takes 16 bytes in all. The last 14 are zero here, so the parser has to
  // recognise PCM by the first two.
  fmt.resize(fmt.size() + 14, 0);
  std::string error;
  auto clip = AudioClip::ParseWav(Riff({fmt, test::DataChunk({1, -1, 2, -2})}), "t.wav", &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frameCount(), 2u);
}

TEST(AudioClipTest, BrokenFilesGiveAClearMessage) {
  const Bytes good = Wav({}, {1, 2, 3, 4});
  struct Case {
    const char* name;
    std::function<Bytes()> bytes;
    const char* message;
  } cases[] = {
      {"empty", [] { return Bytes{}; }, "not a WAV file"},
      {"text", [] { return Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}; },
       "not a WAV file"},
      {"RIFF of something else",
       [&] {
         Bytes b = good;
         // Byte 8 is the first letter of "WAVE", after "RIFF" and the 4-byte size, so only the
         // form type is wrong.
         b[8] = 'A';
         return b;
       },
       "not a WAV file"},
      {"float samples",
       [] {
         return Wav({.format = 3, .bits = 32}, {1, 2});
       },
       "sample format 3 is not supported"},
      {"8-bit",
       [] {
         return Wav({.bits = 8}, {1, 2});
       },
       "8-bit samples are not supported"},
      {"24-bit",
       [] {
         return Wav({.bits = 24}, {1, 2, 3});
       },
       "24-bit samples are not supported"},
      {"three channels",
       [] {
         return Wav({.channels = 3}, {1, 2, 3});
       },
       "3 channels are not supported"},
      {"no channels", [] { return Wav({.channels = 0}, {1}); }, "0 channels are not supported"},
      {"zero rate", [] { return Wav({.rate = 0}, {1}); }, "sample rate 0 Hz is out of range"},
      {"bad block align", [] { return Wav({.blockAlign = 3}, {1}); }, "block align 3 does not match"},
      {"short fmt",
       [] {
         Bytes f = test::FmtChunk({});
         // Byte 4 is the low byte of the chunk size. Declaring 8 and cutting the chunk to 16 bytes
         // leaves an 8-byte header and 8 bytes of body: consistent in itself, but short of the 16
         // bytes that PCM needs.
         f[4] = 8;
         f.resize(16);
         return Riff({f, test::DataChunk({1})});
       },
       "fmt chunk is too short"},
      {"no data", [] { return Riff({test::FmtChunk({})}); }, "no data chunk"},
      {"no fmt",
       [] {
         return Riff({test::DataChunk({1, 2})});
       },
       "no fmt chunk"},
      {"truncated data",
       [&] {
         Bytes b = good;
         // Four samples make 8 bytes of data at the end of the file; dropping 3 leaves the 5 named
         // in the message.
         b.resize(b.size() - 3);
         return b;
       },
       "data chunk is truncated (8 bytes declared, 5 present)"},
      {"huge chunk size",
       [] {
         Bytes junk;
         test::PutTag(junk, "junk");
         // A size close to the 32-bit limit: adding 16 to it in 32 bits gives 0, so a parser that
         // works out the next chunk's position that way could move backwards instead of reaching
         // the end.
         test::Put32(junk, 0xFFFFFFF0u);
         return Riff({test::FmtChunk({}), junk});
       },
       "no data chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(AudioClip::ParseWav(c.bytes(), "sounds/bad.wav", &error), nullptr);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the message begins with the file's name.
    EXPECT_EQ(error.rfind("sounds/bad.wav: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// Gives each test an empty asset folder, "root", and an empty generated folder, "gen", side by
// side in one temporary folder.
class AudioClipFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAudioTypes();
    dir_ = temp_.Path();
    std::filesystem::create_directories(dir_ / "root/sounds");
    std::filesystem::create_directories(dir_ / "gen/sounds");
    Resources::SetRoot((dir_ / "root").string());
    setenv("VORN_GENERATED_ASSETS", (dir_ / "gen").string().c_str(), 1);
  }
  // The variable belongs to the process, so left set it would point later tests at this test's
  // folder.
  void TearDown() override { unsetenv("VORN_GENERATED_ASSETS"); }
  // The path is relative to the temporary folder, so callers begin it with "root/" or "gen/". Its
  // folder must exist already, since the stream does not create one.
  void Write(const std::filesystem::path& rel, const Bytes& bytes) {
    std::ofstream(dir_ / rel, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  TestWorld world_;  // resets the asset root and caches afterwards
  test::TempDir temp_;
  std::filesystem::path dir_;
};

TEST_F(AudioClipFilesTest, LooksInTheAssetFolderThenInTheGeneratedOne) {
  // The two copies differ in length, so the length of the loaded clip tells which file was used.
  Write("root/sounds/both.wav", test::WavOfLength(0.5));
  Write("gen/sounds/both.wav", test::WavOfLength(0.25));
  Write("gen/sounds/made.wav", test::WavOfLength(0.25));
  std::string error;
  auto both = AudioClip::LoadAsset("sounds/both", &error);
  ASSERT_NE(both, nullptr) << error;
  EXPECT_DOUBLE_EQ(both->length(), 0.5);  // the asset folder wins
  EXPECT_EQ(both->name(), "sounds/both");
  // The path may carry the .wav extension or leave it out, as "sounds/both" does above.
  auto made = AudioClip::LoadAsset("sounds/made.wav", &error);
  ASSERT_NE(made, nullptr) << error;
  EXPECT_DOUBLE_EQ(made->length(), 0.25);
}

TEST_F(AudioClipFilesTest, MissingAndBrokenFilesNameWhatWasTried) {
  // Starts like a WAV file but ends before the "WAVE" tag, so it is found and then refused by the
  // parser.
  Write("root/sounds/broken.wav", {'R', 'I', 'F', 'F', 1, 2});
  std::string error;
  EXPECT_EQ(AudioClip::LoadAsset("sounds/none", &error), nullptr);
  EXPECT_NE(error.find("root/sounds/none.wav and "), std::string::npos) << error;
  EXPECT_NE(error.find("gen/sounds/none.wav"), std::string::npos) << error;
  // Through the asset cache, as a field load sees it.
  EXPECT_EQ(Assets::Get<AudioClip>("sounds/broken", &error), nullptr);
  // The cache puts the asset path in front and keeps the parser's own message behind it, so both
  // layers are checked.
  EXPECT_NE(error.find("can't load \"sounds/broken\": "), std::string::npos) << error;
  EXPECT_NE(error.find("broken.wav: not a WAV file"), std::string::npos) << error;
}

TEST_F(AudioClipFilesTest, SceneFilesNameClipsByAssetPath) {
  Write("root/sounds/beep.wav", test::WavOfLength(0.25));
  // "Mute" names a clip that does not exist: the scene must still load, with that one problem
  // reported.
  std::ofstream(dir_ / "root/level.json") << R"({"name": "level", "objects": [
    {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "sounds/beep", "volume": 0.5, "loop": true}]},
    {"name": "Mute", "components": [{"type": "AudioSource", "clip": "sounds/nope"}]}]})";
  std::vector<std::string> errors;
  auto scene = LoadSceneFile((dir_ / "root/level.json").string(), &errors);
  ASSERT_NE(scene, nullptr);
  auto* speaker = scene->Find("Speaker")->GetComponent<AudioSource>();
  ASSERT_NE(speaker, nullptr);
  ASSERT_TRUE(speaker->clip);
  EXPECT_EQ(speaker->clip.path(), "sounds/beep");
  EXPECT_DOUBLE_EQ(speaker->clip->length(), 0.25);
  EXPECT_FLOAT_EQ(speaker->volume, 0.5f);
  EXPECT_TRUE(speaker->loop);
  // Exactly one error: the missing clip is reported once, and the good clip adds none.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("sounds/nope"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace eng
