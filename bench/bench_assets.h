#pragma once
// The asset folder and scenes of a benchmark. Assets come from $VORN_SOURCE_DIR/assets, else
// from the source tree the benchmark was built from, so a benchmark runs from any folder.
// What a benchmark cannot load stops it with a message and exit code 1: a figure measured on
// a scene that did not load would mean nothing.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/scene/scene.h"

namespace bench {

[[noreturn]] inline void Fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  std::fflush(stderr);
  std::_Exit(1);  // a scene may be up: no static teardown
}

// Sets the asset root; call it again after Statics::ResetAll, which clears it.
inline void UseSourceAssets() {
  const char* src = std::getenv("VORN_SOURCE_DIR");
  const std::string root = std::string(src && *src ? src : VORN_SOURCE_DIR_DEFAULT) + "/assets";
  if (!std::filesystem::is_directory(root + "/scenes"))
    Fail("no asset folder at " + root + " (set VORN_SOURCE_DIR to the source tree)");
  eng::Resources::SetRoot(root);
}

// The scene file at `path` (a path under the asset folder, "scenes/level2.json", or a file),
// with no load error.
inline std::unique_ptr<eng::Scene> LoadSceneOrFail(const std::string& path) {
  const std::string file = std::filesystem::exists(path) ? path : eng::Resources::FilePath(path);
  std::vector<std::string> errors;
  auto scene = eng::LoadSceneFile(file, &errors);
  if (!scene || !errors.empty())
    Fail("the scene " + file + " does not load" + (errors.empty() ? std::string() : ": " + errors[0]));
  return scene;
}

}  // namespace bench
