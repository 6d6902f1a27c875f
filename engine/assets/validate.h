#pragma once
// Content check for `vorn --validate`: loads every template, scene and data asset under an
// asset folder and lists every error.

#include <string>
#include <vector>

namespace eng {

// Sets the asset root, starts from empty caches (Resources::Clear) and loads, in file-name
// order: <root>/templates/**.json, <root>/scenes/**.json, then <root>/resources/**.json with
// the type registered for each path (Resources::RegisterDataType); data files with no
// registered type are only checked to be valid JSON. Each error is logged once and returned.
std::vector<std::string> ValidateAssets(const std::string& root);

}  // namespace eng
