// Checks the clips vorn_synth wrote into the build tree: each one loads with the engine's
// reader, is short, has sound in it, does not clip and starts and ends at rest (no click).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/audio_clip.h"

namespace eng {
namespace {

// The names content refers to ("sounds/<name>").
constexpr const char* kExpected[] = {
    "click",        "shoot_arrow",    "shoot_cannon",    "shoot_laser",      "hit",         "hit_metal",
    "explosion",    "alarm",          "new_wave",        "wave_cleared",     "fanfare",     "sad_jingle",
    "build_start",  "build_complete", "upgrade_start",   "upgrade_complete", "sell",        "perk",
    "error",        "hammer",         "tower_destroyed", "creep_spawn",      "creep_death", "creep_goal",
    "ability_cast", "lightning"};

TEST(GeneratedSoundsTest, EveryClipIsShortAudibleAndClean) {
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VORN_SOUNDS_DIR)) {
    if (entry.path().extension() != ".wav") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::string error;
    auto clip = AudioClip::LoadWavFile(entry.path().string(), &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_GE(clip->length(), 0.03);
    EXPECT_LE(clip->length(), 2.5);
    const auto& s = clip->samples();
    int peak = 0, nearFull = 0;
    for (std::int16_t v : s) {
      peak = std::max(peak, std::abs(int(v)));
      nearFull += std::abs(int(v)) >= 32000;
    }
    EXPECT_GT(peak, 32768 * 0.25) << "too quiet";
    EXPECT_EQ(nearFull, 0) << "clips";
    EXPECT_LT(std::abs(s.front()), 100) << "starts with a click";
    EXPECT_LT(std::abs(s.back()), 100) << "ends with a click";
    ++checked;
  }
  EXPECT_GE(checked, static_cast<int>(std::size(kExpected)));
}

TEST(GeneratedSoundsTest, TheClipsContentNamesExist) {
  for (const char* name : kExpected)
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(VORN_SOUNDS_DIR) /
                                                 (std::string(name) + ".wav")))
        << name;
}

}  // namespace
}  // namespace eng
