/*
 * Assembles byte vectors from the inside out: the Put helpers append fields, FmtChunk and
 * DataChunk build chunks from them, and Riff wraps finished chunks in the outer header. Wav and
 * WavOfLength are shortcuts over that path, while a test that needs an unusual layout can pass its
 * own chunk list to Riff.
 */
#pragma once
// Builds WAV images in memory for the audio tests.

#include <cstdint>
#include <string>
#include <vector>

namespace eng::test {

struct WavFormat {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  // Zero or more is written as given, so a header can disagree with its own channels and bits.
  std::int32_t blockAlign = -1;  // -1: channels * bits / 8
};

// Least significant byte first, as RIFF requires: 8000 (0x1F40) becomes 40 1F 00 00.
inline void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

inline std::vector<std::uint8_t> FmtChunk(const WavFormat& s) {
  std::vector<std::uint8_t> b;
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, s.format);
  Put16(b, s.channels);
  Put32(b, s.rate);
  // Bytes per sample frame: 1 channel * 16 bits / 8 = 2, which makes the byte rate below 8000 * 2
  // = 16000.
  const std::uint16_t align = s.blockAlign >= 0 ? static_cast<std::uint16_t>(s.blockAlign)
                                                : static_cast<std::uint16_t>(s.channels * s.bits / 8);
  Put32(b, s.rate * align);
  Put16(b, align);
  Put16(b, s.bits);
  return b;
}

inline std::vector<std::uint8_t> DataChunk(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> b;
  PutTag(b, "data");
  // Samples are two bytes each here, whatever WavFormat::bits says.
  Put32(b, static_cast<std::uint32_t>(samples.size() * 2));
  for (std::int16_t s : samples) Put16(b, static_cast<std::uint16_t>(s));
  return b;
}

// RIFF/WAVE around the given chunks.
inline std::vector<std::uint8_t> Riff(const std::vector<std::vector<std::uint8_t>>& chunks) {
  std::vector<std::uint8_t> body;
  for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  // The size covers the "WAVE" tag (4 bytes) plus the chunks, but not "RIFF" or the size field
  // itself. Chunks are joined without padding, so one of odd length must bring its own pad byte.
  Put32(b, static_cast<std::uint32_t>(4 + body.size()));
  PutTag(b, "WAVE");
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

inline std::vector<std::uint8_t> Wav(const WavFormat& s, const std::vector<std::int16_t>& samples) {
  return Riff({FmtChunk(s), DataChunk(samples)});
}

// A mono clip of `seconds` at 8 kHz (a quiet ramp, the values do not matter).
inline std::vector<std::uint8_t> WavOfLength(double seconds) {
  // Rounds to the nearest sample: 1/60 s gives 133.3 + 0.5, cut to 133. `seconds` must not be
  // negative.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 8000 + 0.5));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i % 200);
  return Wav({}, samples);
}

}  // namespace eng::test
