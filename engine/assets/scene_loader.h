#pragma once
// Scene files as the scene manager's loader: SceneLoader("level1") builds
// <root>/scenes/level1.json into a scene that is not running yet.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace eng {

// For SceneManager::SetLoader. Content errors are reported (Log::Error and
// Resources::Errors()); when the file can't be read at all it returns nullptr with *error set
// and leaves the logging to the scene manager.
std::unique_ptr<Scene> SceneLoader(const std::string& name, std::string* error);
void InstallSceneLoader();

// A scene file at any path (tests, tools). Every error is reported and also appended to
// *errors, including those of templates it loads for the first time. nullptr when the file
// can't be read or is not a scene. The scene is named by the file's "name", else its file name.
std::unique_ptr<Scene> LoadSceneFile(const std::string& path, std::vector<std::string>* errors = nullptr);

}  // namespace eng
