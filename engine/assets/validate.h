#pragma once
// Content check for `vorn --validate`: loads every template, scene and data asset under an
// asset folder, checks every image and texture reference, and lists every error.

#include <string>
#include <vector>

namespace eng {

// Empty when root is an asset folder the game can start from; otherwise why not:
// "<root>: asset folder not found", "<root>: not a folder", or that it holds no scenes
// (scenes/**.json) and no catalogues (resources/**.json). For start-up and the validator.
std::string CheckAssetFolder(const std::string& root);

// Sets the asset root, starts from empty caches (Resources::Clear) and loads, in file-name
// order: <root>/templates/**.json, <root>/scenes/**.json, then <root>/resources/**.json with
// the type registered for each path (Resources::RegisterDataType); data files with no
// registered type are only checked to be valid JSON; then the files of every registered asset
// folder (Resources::RegisterAssetFolder: materials). Then every image file under root is
// decoded within the texture limits, and every "texture" text in those files must name a
// built-in or an image that loads (texture_check.h). Each error is logged once and returned.
std::vector<std::string> ValidateAssets(const std::string& root);

}  // namespace eng
