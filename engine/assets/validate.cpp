#include "engine/assets/validate.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/serial/json_fields.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Paths of the .json files under root/sub, relative to root/sub, without the extension.
std::vector<std::string> JsonFiles(const std::string& root, const std::string& sub) {
  std::vector<std::string> out;
  const fs::path dir = fs::path(root) / sub;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    fs::path rel = fs::relative(it->path(), dir, ec);
    rel.replace_extension();
    out.push_back(rel.generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::vector<std::string> ValidateAssets(const std::string& root) {
  Resources::SetRoot(root);
  Resources::Clear();
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    Resources::Report(root + ": asset folder not found");
    return Resources::Errors();
  }
  for (const auto& t : JsonFiles(root, "templates")) Resources::LoadTemplate("templates/" + t);
  for (const auto& s : JsonFiles(root, "scenes")) LoadSceneFile(Resources::FilePath("scenes/" + s + ".json"));
  for (const auto& d : JsonFiles(root, "resources")) {
    if (Resources::LoadRegisteredData(d)) continue;
    const std::string file = Resources::FilePath("resources/" + d + ".json");
    Json j;
    ReadJsonFile(file, j, ReadContext{file, &Resources::Report});
  }
  return Resources::Errors();
}

}  // namespace eng
