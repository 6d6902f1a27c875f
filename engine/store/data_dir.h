#pragma once

#include <string>

namespace eng {

// Folder for the store and the analytics log: $VORN_DATA_DIR, else $XDG_DATA_HOME/vorn, else
// $HOME/.local/share/vorn. Empty or (for XDG) relative values are skipped, as the XDG rules ask.
// Returns "" when none is set; the store then warns and works in memory.
std::string DefaultDataDir();

}  // namespace eng
