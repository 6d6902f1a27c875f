// OpenAL Soft's wave-file driver stands in for a sound card: what the device mixes is
// written to a WAV file, which the test reads back.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/backend/openal/openal_audio_device.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_world.h"

namespace eng {
namespace {

// OpenAL Soft reads its configuration once per process, so every test writes to this file.
const std::filesystem::path& OutputFile() {
  static test::TempDir temp;
  static const std::filesystem::path file = [] {
    const std::filesystem::path dir = temp.Path();
    const auto conf = dir / "alsoft.conf";
    std::ofstream(conf)
        << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
        << "[wave]\nfile = " << (dir / "out.wav").string() << "\n";
    setenv("ALSOFT_CONF", conf.string().c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return dir / "out.wav";
  }();
  return file;
}

struct Level {
  float peak = 0;
  double rms = 0;
};

// channel -1: all samples; 0 / 1: left / right of a stereo clip.
Level LevelOf(const AudioClip& clip, int channel = -1) {
  Level l;
  std::size_t n = 0;
  for (std::size_t i = 0; i < clip.samples().size(); ++i) {
    if (channel >= 0 && static_cast<int>(i % clip.channels()) != channel) continue;
    const float v = std::abs(clip.samples()[i] / 32768.0f);
    l.peak = std::max(l.peak, v);
    l.rms += double(v) * v;
    ++n;
  }
  if (n) l.rms = std::sqrt(l.rms / n);
  return l;
}

class OpenAlWaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAudioTypes();
    // Before the device opens: the driver creates the file when it starts.
    std::filesystem::remove(OutputFile());
    std::string error;
    auto device = CreateOpenAlAudioDevice(&error);
    if (!device) GTEST_SKIP() << "OpenAL could not open its wave-file driver: " << error;
    AudioDevice::Set(std::move(device));
  }

  // Plays a generated clip for its length in real time, closes the device (which completes
  // the file) and reads what was written.
  std::shared_ptr<AudioClip> PlayAndRecord(float masterVolume, const Vec3* spatialAt = nullptr) {
    std::string error;
    auto clip = AudioClip::LoadAsset("sounds/shoot_cannon", &error);
    EXPECT_NE(clip, nullptr) << error;
    if (!clip) return nullptr;
    AudioSource* s = world_.scene().CreateObject("speaker")->AddComponent<AudioSource>();
    s->clip.Set("sounds/shoot_cannon", clip);
    if (spatialAt) {
      s->spatial = true;
      s->minDistance = 1;
      s->transform()->SetPosition(*spatialAt);
    }
    AudioListener::SetVolume(masterVolume);
    AudioDevice::FrameUpdate();
    s->Play();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(clip->length() + 0.2);
    while (std::chrono::steady_clock::now() < end) {
      world_.StepFrames(1);
      AudioDevice::FrameUpdate();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    AudioDevice::Set(nullptr);
    auto written = AudioClip::LoadWavFile(OutputFile().string(), &error);
    EXPECT_NE(written, nullptr) << error;
    return written;
  }

  TestWorld world_;
};

TEST_F(OpenAlWaveTest, AGeneratedClipIsHeard) {
  auto written = PlayAndRecord(1.0f);
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(written->channels(), 2);
  EXPECT_GT(written->length(), 0.3);
  const Level l = LevelOf(*written);
  EXPECT_GT(l.peak, 0.1f);
  EXPECT_GT(l.rms, 0.01);
}

TEST_F(OpenAlWaveTest, MasterVolumeZeroIsSilent) {
  auto written = PlayAndRecord(0.0f);
  ASSERT_NE(written, nullptr);
  EXPECT_GT(written->length(), 0.3);
  EXPECT_LT(LevelOf(*written).peak, 0.001f);
}

TEST_F(OpenAlWaveTest, ASpatialSourceOnTheRightIsLouderOnTheRight) {
  // The listener is at the origin facing +z (no camera); +x is to its right in the game's
  // left-handed world. A wrong handedness conversion would swap the channels.
  const Vec3 right(3, 0, 0);
  auto written = PlayAndRecord(1.0f, &right);
  ASSERT_NE(written, nullptr);
  ASSERT_EQ(written->channels(), 2);
  EXPECT_GT(LevelOf(*written, 1).rms, 2 * LevelOf(*written, 0).rms);
}

}  // namespace
}  // namespace eng
