/*
 * Reads 16-bit PCM WAV data into clips of interleaved samples. LoadAsset takes the first existing
 * file from CandidateFiles, LoadWavFile reads it whole into memory, and ParseWav checks the bytes
 * and builds the clip. Failures return nullptr and, when the caller passed an error string, a
 * message saying which file and why. Nothing is cached here, so a repeated load reads the disk
 * again.
 */
#include "engine/audio/audio_clip.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "engine/assets/resources.h"

namespace eng {

namespace {

// Assembles little-endian bytes by hand, so the host's byte order doesn't matter. Like U16 and Tag
// it does no bounds check; ParseWav compares sizes before calling them.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
bool Tag(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
  return std::string_view(reinterpret_cast<const char*>(b.data() + at), 4) == tag;
}

bool Fail(std::string* error, const std::string& where, const std::string& what) {
  if (error) *error = where + ": " + what;
  return false;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::string GeneratedAssetsDir() {
  if (const char* env = std::getenv("VORN_GENERATED_ASSETS"); env && *env) return env;
#ifdef VORN_GENERATED_ASSETS
  return VORN_GENERATED_ASSETS;
#else
  return "";
#endif
}

}  // namespace

// Forces the rate to at least 1 and the channel count to 1 or 2, whatever is passed in.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 1),
      channels_(channels > 1 ? 2 : 1),
      samples_(std::move(samples)) {
  // Drops a trailing partial frame: 7 stereo samples become 6, so left and right stay paired.
  samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

// Walks the chunks from offset 12, skipping unknown ones, until the data chunk. The format is
// checked in full when its chunk is met, so the samples are converted only once they are known to
// be 16-bit mono or stereo.
std::shared_ptr<AudioClip> AudioClip::ParseWav(std::span<const std::uint8_t> b, const std::string& where,
                                               std::string* error) {
  if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) {
    Fail(error, where, "not a WAV file (no RIFF/WAVE header)");
    return nullptr;
  }
  bool haveFmt = false;
  int channels = 0, rate = 0;
  std::span<const std::uint8_t> data;
  bool haveData = false;
  // Chunks are word aligned; an odd size is followed by a pad byte.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = U32(b, at + 4);
    const std::size_t body = at + 8;
    // Can't underflow, since the loop condition guarantees the 8 header bytes are present.
    const std::size_t avail = b.size() - body;
    if (Tag(b, at, "fmt ")) {
      // Both numbers matter: size is what the chunk declares, avail is what the file really holds.
      if (size < 16 || avail < 16) {
        Fail(error, where,
             "fmt chunk is too short (" + std::to_string(std::min<std::size_t>(size, avail)) +
                 " bytes, needs 16)");
        return nullptr;
      }
      std::uint16_t format = U16(b, body);
      channels = U16(b, body + 2);
      rate = static_cast<int>(U32(b, body + 4));
      const int blockAlign = U16(b, body + 12);
      const int bits = U16(b, body + 14);
      if (format == kFormatExtensible) {
        // The sub-format GUID starts with the plain format code.
        if (size < 40 || avail < 40) {
          Fail(error, where, "extensible fmt chunk is too short");
          return nullptr;
        }
        format = U16(b, body + 24);
      }
      if (format != kFormatPcm) {
        Fail(error, where,
             "sample format " + std::to_string(format) + " is not supported (16-bit integer PCM only)");
        return nullptr;
      }
      if (bits != 16) {
        Fail(error, where, std::to_string(bits) + "-bit samples are not supported (16-bit PCM only)");
        return nullptr;
      }
      if (channels != 1 && channels != 2) {
        Fail(error, where, std::to_string(channels) + " channels are not supported (mono or stereo only)");
        return nullptr;
      }
      // A stored rate of 2^31 or more turns negative in the int and is refused here too.
      if (rate < 1000 || rate > 384000) {
        Fail(error, where, "sample rate " + std::to_string(rate) + " Hz is out of range");
        return nullptr;
      }
      // A frame holds one 2-byte sample per channel, so mono needs 2 and stereo 4.
      if (blockAlign != channels * 2) {
        Fail(error, where,
             "block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                 " channel(s) of 16 bits");
        return nullptr;
      }
      haveFmt = true;
    } else if (Tag(b, at, "data")) {
      // Must come before subspan, which requires the range to lie inside the buffer.
      if (size > avail) {
        Fail(error, where,
             "data chunk is truncated (" + std::to_string(size) + " bytes declared, " +
                 std::to_string(avail) + " present)");
        return nullptr;
      }
      data = b.subspan(body, size);
      haveData = true;
      // Stops at the first data chunk, so a fmt chunk placed after it is not seen and the file is
      // refused below.
      break;
    }
    // A 5-byte chunk whose body starts at 20 puts the next header at 26: 20 + 5 + 1 pad byte.
    at = body + size + (size & 1u);
    if (at < body) break;  // size overflowed: nothing sensible follows
  }
  if (!haveFmt) {
    Fail(error, where, "no fmt chunk before the sample data");
    return nullptr;
  }
  if (!haveData) {
    Fail(error, where, "no data chunk");
    return nullptr;
  }
  // An odd last byte is ignored: 7 bytes give 3 samples.
  std::vector<std::int16_t> samples(data.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(U16(data, i * 2));
  return std::make_shared<AudioClip>(where, rate, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFile(const std::string& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Fail(error, file, "can't open the file");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file doesn't set bad(), only a real read failure does.
  if (in.bad()) {
    Fail(error, file, "read error");
    return nullptr;
  }
  return ParseWav(bytes, file, error);
}

std::vector<std::string> AudioClip::CandidateFiles(const std::string& assetPath) {
  // The size test keeps the subtraction from wrapping on short names. The match is case-sensitive,
  // so "hit.WAV" is looked up as "hit.WAV.wav".
  const bool hasExt = assetPath.size() >= 4 && assetPath.compare(assetPath.size() - 4, 4, ".wav") == 0;
  const std::string rel = hasExt ? assetPath : assetPath + ".wav";
  std::vector<std::string> files{Resources::FilePath(rel)};
  if (std::string gen = GeneratedAssetsDir(); !gen.empty()) files.push_back(gen + "/" + rel);
  return files;
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& assetPath, std::string* error) {
  const std::vector<std::string> files = CandidateFiles(assetPath);
  std::error_code ec;
  for (const std::string& f : files) {
    if (std::filesystem::is_regular_file(f, ec)) {
      // An existing file that fails to parse ends the search with its own error; the generated
      // folder is not tried after it.
      auto clip = LoadWavFile(f, error);
      // Replaces the file path given by ParseWav with the path the caller asked for, whichever
      // folder supplied the sound.
      if (clip) clip->name_ = assetPath;
      return clip;
    }
  }
  if (error) {
    *error = "no sound file; looked for";
    for (std::size_t i = 0; i < files.size(); ++i) *error += (i ? " and " : " ") + files[i];
  }
  return nullptr;
}

}  // namespace eng
