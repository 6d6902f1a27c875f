// WAV clips, rich text with its layout, and the key-value store on a damaged file.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/store/sqlite_store.h"
#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "fuzz/harnesses.h"

namespace vorn::fuzz {

int Wav(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto clip = eng::AudioClip::ParseWav(std::span<const std::uint8_t>(data, size), "fuzz.wav", &error);
  if (!clip) {
    if (error.empty()) Fail("a refused clip says why");
    return 0;
  }
  // The channel count is tested first, so the remainder is never taken by zero.
  if (clip->channels() < 1 || clip->sampleRate() <= 0 || clip->samples().size() % clip->channels() != 0)
    Fail("a clip read has a shape that can be played");
  if (!std::isfinite(clip->length())) Fail("a clip read has a finite length");
  return 0;
}

// Three bytes of settings come before the text, so an input of exactly three bytes tests empty
// text.
int RichText(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // Font size 1..64, box width 0..2550 (0: no wrapping room), then the text.
  eng::TextStyle base;
  base.size = 1 + data[0] % 64;
  eng::TextSettings settings;
  settings.fontSize = base.size;
  settings.rect.width = 10.0f * data[1];
  settings.rect.height = 200;
  // Bit 0 is wrap, bit 1 truncate, and the remaining bits modulo 9 the alignment: 13 (binary 1101)
  // wraps, does not truncate and gives alignment 3.
  settings.wrap = data[2] & 1;
  settings.truncate = data[2] & 2;
  settings.alignment = static_cast<eng::TextAnchor>((data[2] >> 2) % 9);
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::vector<eng::TextRun> runs = eng::ParseRichText(text, base);
  std::size_t shown = 0;
  for (const eng::TextRun& r : runs) {
    shown += r.text.size();
    // Written as a negated range so that NaN, which fails both comparisons, is reported as well.
    if (!(r.style.size >= 1 && r.style.size <= 1000))
      Fail("a run has a usable size: " + std::to_string(r.style.size));
  }
  if (shown > text.size()) Fail("markup only ever removes text");
  const eng::Font& font = eng::Font::Default();
  // Without a loaded font only the parser's promises are checked.
  if (!font.loaded()) return 0;
  const eng::TextLayout layout = eng::Text::LayOut(runs, settings, font);
  if (!std::isfinite(layout.size.x) || !std::isfinite(layout.size.y))
    Fail("the laid-out text has a finite size");
  return 0;
}

int Store(const std::uint8_t* data, std::size_t size) {
  const RunScope run;  // the store warns about every damaged file
  namespace fs = std::filesystem;
  const std::string dir = ScratchDir() + "/store";
  std::error_code ec;
  // Emptied on each run, so nothing the store left beside its file last time carries over.
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  {
    // The inner scope closes the stream, so the bytes are flushed before the store opens the file.
    std::ofstream out(dir + "/store.sqlite3", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bool committed = false;
  {
    // This store is destroyed before the second one opens, so the value checked below has to come
    // from the folder and not from this object.
    eng::SqliteStore store(dir);
    store.GetInt("level");
    store.GetFloat("volume");
    store.GetString("name");
    store.SetInt("fuzz", 7);
    store.Commit();
    // The promise binds only a store that reports itself persistent with nothing pending; one that
    // could not use the folder is not held to it.
    committed = store.Persistent() && !store.HasPendingChanges();
  }
  // Nothing committed is lost, whatever the file held before.
  eng::SqliteStore again(dir);
  if (committed && again.GetInt("fuzz") != 7) Fail("a committed value is read back from the store");
  return 0;
}

}  // namespace vorn::fuzz
