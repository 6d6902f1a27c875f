#pragma once
// Registers the interface component types by name for scene and template files.

namespace eng {

void RegisterUiTypes();

}  // namespace eng
