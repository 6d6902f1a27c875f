#include "engine/assets/scene_loader.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/serial/scene_file.h"

namespace eng {

namespace {

// fatal == nullptr: every error is reported. Otherwise a file that can't be used at all is
// recorded without logging and its message goes to *fatal.
std::unique_ptr<Scene> LoadScene(const std::string& path, std::string* fatal) {
  const ReadContext content{path, &Resources::Report};
  const ReadContext unusable{path, [fatal](const std::string& line) {
                               if (!fatal) return Resources::Report(line);
                               Resources::Record(line);
                               *fatal = line;
                             }};
  Json j;
  if (!ReadJsonFile(path, j, unusable)) return nullptr;
  if (!j.is_object()) {
    Scene none("none");
    ReadSceneJson(j, none, unusable);  // reports what a scene file should look like
    return nullptr;
  }
  // Scenes are loaded by file name, so the file name is the scene's name: restarting the
  // active scene by name must find the same file.
  const std::string name = std::filesystem::path(path).stem().string();
  if (auto it = j.find("name"); it != j.end() && it->is_string() && it->get<std::string>() != name)
    content.Error("/name", "scene name \"" + it->get<std::string>() + "\" differs from its file name \"" +
                               name + "\"; the file name is used");
  auto scene = std::make_unique<Scene>(name);
  ReadSceneJson(j, *scene, content);
  return scene;
}

}  // namespace

std::unique_ptr<Scene> SceneLoader(const std::string& name, std::string* error) {
  std::string fatal;
  auto scene = LoadScene(Resources::FilePath("scenes/" + name + ".json"), &fatal);
  if (!scene && error) *error = fatal;
  return scene;
}

void InstallSceneLoader() {
  SceneManager::SetLoader(&SceneLoader);
}

std::unique_ptr<Scene> LoadSceneFile(const std::string& path, std::vector<std::string>* errors) {
  const std::size_t before = Resources::Errors().size();
  auto scene = LoadScene(path, nullptr);
  if (errors) {
    const auto& all = Resources::Errors();
    errors->insert(errors->end(), all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  }
  return scene;
}

}  // namespace eng
