/*
 * Checks a whole asset folder by loading what is in it and collecting the complaints in
 * Resources::Errors(). ValidateAssets resets the resource caches, then loads templates, scenes,
 * data files and registered asset folders in turn, noting the JSON files it meets. TextureChecker
 * then decodes the image files under the root and afterwards walks the noted JSON files for
 * texture names. That order matters: its map of decoded files lets a reference to a broken image
 * already reported pass in silence.
 */
#include "engine/assets/validate.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/resources.h"
#include "engine/assets/scene_loader.h"
#include "engine/assets/texture_check.h"
#include "engine/serial/json_fields.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Paths of the files with extension `ext` under root/sub, relative to root/sub, without the
// extension.
std::vector<std::string> FilesUnder(const std::string& root, const std::string& sub, const std::string& ext) {
  std::vector<std::string> out;
  const fs::path dir = fs::path(root) / sub;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ext) continue;
    fs::path rel = fs::relative(it->path(), dir, ec);
    rel.replace_extension();
    // For root/templates/towers/cannon.json this is "towers/cannon", with forward slashes on every
    // platform, as asset paths are written.
    out.push_back(rel.generic_string());
  }
  // Directory order is unspecified; sorting keeps the reports in the same order from run to run.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> JsonFiles(const std::string& root, const std::string& sub) {
  return FilesUnder(root, sub, ".json");
}

std::string Normal(const fs::path& p) {
  return p.lexically_normal().generic_string();
}

// Formats other than PNG are included so that the decode refuses them with a message; left out, a
// stray JPEG would go unnoticed until something named it.
bool IsImageFile(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".tga";
}

// Image files are decoded once each; a reference to a file already decoded reports nothing new.
class TextureChecker {
 public:
  void CheckImagesUnder(const std::string& root) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec) && IsImageFile(it->path())) files.push_back(Normal(it->path()));
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::string why;
      if (!Decoded(f, &why)) Resources::Report(why);
    }
  }

  // Every string under a "texture" key of a JSON file (materials' texture slots, sprites), and
  // the catalogues' and units' icons, which name textures the same way.
  void CheckReferences(const std::string& file) {
    Json j;
    if (!ReadJsonFile(file, j, ReadContext{file, {}})) return;  // its own load reported it
    const ReadContext ctx{file, &Resources::Report};
    Walk(j, "", ctx);
  }

 private:
  // The text left in error is the result: empty means the image decoded. Failures are cached too,
  // so a broken file is not read again.
  bool Decoded(const std::string& file, std::string* why) {
    auto it = decoded_.find(file);
    if (it == decoded_.end()) {
      std::string error;
      DecodeTextureFile(file, nullptr, &error);
      it = decoded_.emplace(file, error).first;
    }
    *why = it->second;
    return it->second.empty();
  }

  void Walk(const Json& j, const std::string& pointer, const ReadContext& ctx) {
    if (j.is_array()) {
      for (std::size_t i = 0; i < j.size(); ++i) Walk(j[i], pointer + "/" + std::to_string(i), ctx);
      return;
    }
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string p = pointer + "/" + JsonPointerToken(it.key());
      const bool names = it.key() == "texture" || it.key() == "icon" || it.key() == "rscIcon";
      // Only a string directly under the key is a reference; an object or array there is searched
      // like any other value.
      if (names && it->is_string()) {
        CheckReference(it->get<std::string>(), p, ctx);
      } else {
        Walk(it.value(), p, ctx);
      }
    }
  }

  void CheckReference(const std::string& path, const std::string& pointer, const ReadContext& ctx) {
    if (path.empty()) return;  // no texture
    TextureInfo info;
    std::string why;
    const bool found = ProbeTexture(path, &info, &why);
    if (info.file.empty()) {  // a built-in, or no file at all
      if (!found) ctx.Error(pointer, why);
      return;
    }
    // A file in the folder was reported by the walk already; one outside it once, here.
    const std::string file = Normal(info.file);
    // Must be read before Decoded, which adds the file to the map: asked afterwards it would be
    // true each time, and a broken image outside the folder would never be reported.
    const bool walked = decoded_.count(file) != 0;
    if (Decoded(file, &why) || walked || !reportedRefs_.insert(file).second) return;
    ctx.Error(pointer, why);
  }

  std::map<std::string, std::string> decoded_;  // file -> error, empty when it decodes
  std::set<std::string> reportedRefs_;
};

}  // namespace

std::string CheckAssetFolder(const std::string& root) {
  std::error_code ec;
  if (!fs::exists(root, ec)) return root + ": asset folder not found";
  if (!fs::is_directory(root, ec)) return root + ": not a folder (the asset folder must be one)";
  // One scene or one catalogue at any depth is enough; templates alone do not pass.
  if (JsonFiles(root, "scenes").empty() && JsonFiles(root, "resources").empty())
    return root + ": the asset folder holds no scenes (scenes/*.json) and no catalogues (resources/**.json)";
  return "";
}

std::vector<std::string> ValidateAssets(const std::string& root) {
  Resources::SetRoot(root);
  // SetRoot returns early when the root is unchanged, so without this a second run would meet
  // cached results and old errors.
  Resources::Clear();
  if (const std::string why = CheckAssetFolder(root); !why.empty()) {
    Resources::Report(why);
    // An empty folder still gets its few files checked; a missing one has nothing to check.
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return Resources::Errors();
  }
  std::vector<std::string> files;
  for (const auto& t : JsonFiles(root, "templates")) {
    Resources::LoadTemplate("templates/" + t);
    files.push_back(Resources::FilePath("templates/" + t + ".json"));
  }
  for (const auto& s : JsonFiles(root, "scenes")) {
    files.push_back(Resources::FilePath("scenes/" + s + ".json"));
    // The scene itself is thrown away at once; loading it is what puts its errors in the list.
    LoadSceneFile(files.back());
  }
  for (const auto& d : JsonFiles(root, "resources")) {
    const std::string file = Resources::FilePath("resources/" + d + ".json");
    files.push_back(file);
    // A file with no registered type is only checked for being readable JSON.
    if (Resources::LoadRegisteredData(d)) continue;
    Json j;
    ReadJsonFile(file, j, ReadContext{file, &Resources::Report});
  }
  for (const Resources::AssetFolder& f : Resources::AssetFolders()) {
    for (const auto& a : JsonFiles(root, f.folder)) {
      files.push_back(Resources::FilePath(f.folder + "/" + a + ".json"));
      f.load(f.folder + "/" + a);
    }
  }
  TextureChecker textures;
  // Root() is the spelling FilePath builds on, so the walk and the references to files in the
  // folder arrive at the same keys in decoded_.
  textures.CheckImagesUnder(Resources::Root());
  for (const auto& f : files) textures.CheckReferences(f);
  return Resources::Errors();
}

}  // namespace eng
