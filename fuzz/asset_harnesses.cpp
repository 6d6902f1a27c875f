// Texture files, font files, material files and the command line.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/assets/texture_check.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/serial/json_fields.h"
#include "engine/ui/font.h"
#include "fuzz/harnesses.h"

namespace vorn::fuzz {

// A refusal must leave the pixel list empty and an error that begins with the name passed in. A
// success must have both sides between 1 and the limit and four bytes for each pixel, so a 2 x 3
// image holds exactly 24 bytes.
int Texture(const std::uint8_t* data, std::size_t size) {
  eng::TexturePixels px;
  std::string error;
  if (!eng::DecodeTextureBytes(std::span<const unsigned char>(data, size), "fuzz.png", &px, &error)) {
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test; the space after the name is part of what is required.
    if (error.rfind("fuzz.png ", 0) != 0) Fail("a refused image is named: " + error);
    if (!px.rgba.empty()) Fail("a refused image gives no pixels");
    return 0;
  }
  if (px.width < 1 || px.height < 1 || px.width > eng::kMaxTextureSide || px.height > eng::kMaxTextureSide)
    Fail("a decoded image is within the size limits");
  // The sides are widened before they are multiplied, so the product is not formed in int.
  if (px.rgba.size() != static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height) * 4)
    Fail("a decoded image holds width x height RGBA pixels");
  return 0;
}

int Font(const std::uint8_t* data, std::size_t size) {
  const RunScope run;  // the font warns about every damaged file
  const std::string file = ScratchDir() + "/fuzz.ttf";
  {
    // The inner block closes the stream, and so flushes it, before the font opens the same path.
    // Truncating drops the tail of a longer input from an earlier run.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The harness never creates the second path, so the font also has to cope with a file that is
  // not there.
  eng::Font font(file, file + ".nobold");
  const float line = font.LineHeight(16);
  // The finite test is needed beside the sign test: NaN <= 0 is false, so a NaN would pass the
  // second one alone.
  if (!std::isfinite(line) || line <= 0) Fail("a font has a positive line height: " + std::to_string(line));
  if (!std::isfinite(font.Ascent(16)) || !std::isfinite(font.Descent(16)))
    Fail("a font's metrics are finite");
  // Besides common characters the list holds U+FFFF and U+10FFFF, the last code point of Unicode,
  // to try lookups that a font is unlikely to have a glyph for.
  for (char32_t cp : {U'A', U'g', U' ', U'\u00e9', U'\uffff', U'\U0010ffff'}) {
    const float advance = font.Advance(cp, 16);
    if (!std::isfinite(advance) || advance < 0) Fail("an advance is finite and not negative");
    for (int px : {1, 13, 64, 300}) {
      const eng::Font::Glyph& g = font.GetGlyph(cp, px);
      // A glyph of width 0 covers no pixels, so there is no rectangle to check.
      if (g.width == 0) continue;
      // The uv is a fraction of the atlas: 0.25 of a 512 wide atlas is pixel 128. Rounding matters
      // because a float product of 127.99999 would be cut to 127 by a plain cast.
      const int x = static_cast<int>(std::lround(g.uv.x * font.atlasWidth()));
      const int y = static_cast<int>(std::lround(g.uv.y * font.atlasHeight()));
      if (x < 0 || y < 0 || x + g.width > font.atlasWidth() || y + g.height > font.atlasHeight())
        Fail("a glyph lies inside the atlas");
    }
  }
  // Checked after the glyph requests, so that the size also has to agree once glyphs have been
  // added. The atlas has one element per pixel, not four as a texture has.
  if (font.atlasPixels().size() != static_cast<std::size_t>(font.atlasWidth()) * font.atlasHeight())
    Fail("the atlas holds width x height pixels");
  return 0;
}

// The input is read into m, m is written as text, that text is read into copy, and copy must write
// the same text. Reports from the first read are collected but not judged, since the input may be
// broken; the second read must be silent.
int Material(const std::uint8_t* data, std::size_t size) {
  const RunScope run;
  std::vector<std::string> lines;
  const eng::ReadContext ctx{"fuzz.json", [&lines](const std::string& l) { lines.push_back(l); }};
  eng::Json j;
  if (!eng::ParseJson(std::string(reinterpret_cast<const char*>(data), size), j, ctx)) return 0;
  eng::Material m;
  eng::ReadFields(
      j, [&m](eng::FieldVisitor& v) { m.VisitFields(v); }, ctx, "", "Material");
  // What was read writes out and reads back as the same material.
  const auto visit = [](eng::Material& mat) { return [&mat](eng::FieldVisitor& v) { mat.VisitFields(v); }; };
  // Kept as text because it serves twice: as the input of the second read and as what the second
  // write is compared with.
  const std::string written = eng::DumpJson(eng::WriteFields(visit(m), eng::WriteContext{}, "Material"));
  std::vector<std::string> backLines;
  const eng::ReadContext back{"written", [&backLines](const std::string& l) { backLines.push_back(l); }};
  eng::Json again;
  eng::Material copy;
  // The order matters: again is filled by the parse before ReadFields uses it, and a failed parse
  // skips the field read.
  if (!eng::ParseJson(written, again, back) || !eng::ReadFields(again, visit(copy), back, "", "Material") ||
      !backLines.empty()) {
    // A read can fail without a report, and then there is no first line to quote; the written text
    // is shown in its place.
    Fail("a written material reads back without a report: " +
         (backLines.empty() ? written : backLines.front()));
    // Fail comes back when a handler is set, so the run has to stop here before a partly read copy
    // is compared.
    return 0;
  }
  // Comparing text covers just the fields that VisitFields names; a member missing there would go
  // unnoticed.
  if (eng::DumpJson(eng::WriteFields(visit(copy), eng::WriteContext{}, "Material")) != written)
    Fail("a material written and read back writes the same:\n" + written.substr(0, 2000));
  // The renderer's questions, and every texture it names resolved (header only).
  m.transparent();
  // The answers are dropped: the calls are made to see that odd slot names and texture paths do no
  // harm.
  for (const eng::TextureSlot& slot : m.textures) {
    m.GetTexture(slot.name);
    m.GetTextureScale(slot.name);
    if (slot.texture.size() < 512) eng::ProbeTexture(slot.texture, nullptr, nullptr);
  }
  return 0;
}

int CommandLine(const std::uint8_t* data, std::size_t size) {
  // The arguments after the program's name, separated by NUL bytes.
  std::vector<std::string> args(1);
  // The list starts with one empty argument, so back() is valid from the first byte. "--seed",
  // NUL, "7" gives two arguments, a final NUL adds an empty one, and no input at all leaves a
  // single empty argument.
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  const ParseResult r = ParseOptions(args);
  if (!r.error.empty()) return 0;
  // Options that parse say the same when given back as a command line.
  const Options& o = r.options;
  std::vector<std::string> again;
  auto flag = [&again](bool on, const char* name) {
    if (on) again.push_back(name);
  };
  // An empty value is left out together with its option's name, so it has to come back as the
  // parser's default.
  auto value = [&again](const std::string& v, const char* name) {
    if (!v.empty()) again.insert(again.end(), {name, v});
  };
  flag(o.help, "--help");
  flag(o.headless, "--headless");
  flag(o.validate, "--validate");
  flag(o.noAnalytics, "--no-analytics");
  flag(o.mouseAsTouch, "--mouse-as-touch");
  flag(o.autoplay, "--autoplay");
  flag(o.campaign, "--campaign");
  flag(o.verbose, "--verbose");
  // As "scenes/NAME.json", which the parser takes back to NAME whatever NAME holds (a bare
  // NAME would be read again: "a.json" or "--x").
  if (!o.scene.empty()) value("scenes/" + o.scene + ".json", "--scene");
  value(o.assetsDir, "--assets");
  value(o.dataDir, "--data-dir");
  value(o.screenshot, "--screenshot");
  // The test is for presence, not for the number: an optional that holds 0 is still passed on.
  if (o.frames) value(std::to_string(*o.frames), "--frames");
  // The times are compared exactly further down, so the formatted text must carry enough digits to
  // parse to the same value.
  if (o.maxSeconds) value(eng::math::FormatGeneral(*o.maxSeconds), "--max-seconds");
  if (o.maxRealSeconds) value(eng::math::FormatGeneral(*o.maxRealSeconds), "--max-real-seconds");
  again.insert(again.end(), {"--seed", std::to_string(o.seed)});
  const ParseResult back = ParseOptions(again);
  if (!back.error.empty()) {
    Fail("options that parsed are given back and refused: " + back.error);
    return 0;
  }
  const Options& b = back.options;
  // Strict equality also catches a NaN time, which is unequal even to itself.
  if (b.help != o.help || b.headless != o.headless || b.validate != o.validate ||
      b.noAnalytics != o.noAnalytics || b.mouseAsTouch != o.mouseAsTouch || b.autoplay != o.autoplay ||
      b.campaign != o.campaign || b.verbose != o.verbose || b.maxSeconds != o.maxSeconds ||
      b.maxRealSeconds != o.maxRealSeconds || b.scene != o.scene || b.assetsDir != o.assetsDir ||
      b.dataDir != o.dataDir || b.screenshot != o.screenshot || b.frames != o.frames || b.seed != o.seed)
    Fail("options given back parse the same");
  // Infinity equals itself and could pass the comparison above, so the range is tested separately.
  if (o.maxSeconds && !(std::isfinite(*o.maxSeconds) && *o.maxSeconds >= 0)) Fail("--max-seconds is a time");
  if (!o.scene.empty()) {
    std::string scene = o.scene;
    CheckScene(VORN_FUZZ_ASSETS, scene);
  }
  return 0;
}

}  // namespace vorn::fuzz
