// vorn_synth: writes the game's sound clips as WAV files.
//   vorn_synth <output folder>   writes <folder>/<name>.wav for every sound
//   vorn_synth --list            prints the names and what each is for
// The build runs it into <build>/assets/sounds; the clip loader finds them there.

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/synth/sound_recipes.h"
#include "tools/synth/wav_writer.h"

int main(int argc, char** argv) {
  using namespace vorn::synth;
  if (argc != 2 || std::string(argv[1]).empty() || std::string(argv[1]) == "--help") {
    std::fprintf(stderr, "usage: vorn_synth <output folder> | --list\n");
    return 2;
  }
  const std::string arg = argv[1];
  if (arg == "--list") {
    for (const Recipe& r : Recipes()) std::printf("%-18s %s\n", r.name, r.use);
    return 0;
  }
  if (arg.starts_with("-")) {
    std::fprintf(stderr, "vorn_synth: unknown option %s (usage: vorn_synth <output folder> | --list)\n",
                 arg.c_str());
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(arg, ec);
  if (ec) {
    std::fprintf(stderr, "vorn_synth: can't create %s: %s\n", arg.c_str(), ec.message().c_str());
    return 1;
  }
  for (const Recipe& r : Recipes()) {
    Buffer b = r.make();
    Finish(b, r.peak);
    std::string error;
    if (!WriteWav(arg + "/" + r.name + ".wav", b, &error)) {
      std::fprintf(stderr, "vorn_synth: %s\n", error.c_str());
      return 1;
    }
  }
  std::printf("vorn_synth: wrote %zu sounds to %s\n", Recipes().size(), arg.c_str());
  return 0;
}
