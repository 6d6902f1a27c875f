#pragma once
// A sound held in memory as 16-bit PCM, mono or stereo, loaded from a WAV file. Content names
// clips by asset path ("sounds/shoot"); the loader looks for <assets root>/sounds/shoot.wav,
// then for the same file in the folder of sounds generated at build time (VORN_GENERATED_ASSETS,
// overridable by the environment variable of that name).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
 public:
  // samples are interleaved frames (left, right for stereo).
  AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  // Seconds.
  double length() const { return static_cast<double>(frameCount()) / sampleRate_; }

  // Parses a RIFF/WAVE image (PCM or extensible PCM, 16-bit, 1 or 2 channels). On failure
  // returns nullptr and sets *error to "<where>: <what is wrong>".
  static std::shared_ptr<AudioClip> ParseWav(std::span<const std::uint8_t> bytes, const std::string& where,
                                             std::string* error);
  static std::shared_ptr<AudioClip> LoadWavFile(const std::string& file, std::string* error);

  // Files tried for an asset path, in order (".wav" is added unless already there).
  static std::vector<std::string> CandidateFiles(const std::string& assetPath);
  // The loader registered with Assets by RegisterAudioTypes.
  static std::shared_ptr<AudioClip> LoadAsset(const std::string& assetPath, std::string* error);

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<std::int16_t> samples_;
};

}  // namespace eng
