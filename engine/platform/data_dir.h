#pragma once

#include <filesystem>

namespace eng {

// Where the game keeps its per-user files, by SDL's preference-path rules for an app named "fps"
// with no organisation. On a desktop that is
//   $XDG_DATA_HOME/fps      if XDG_DATA_HOME is set and absolute (a relative one is ignored, as
//                           the XDG base-directory rules say; SDL would take it),
//   $HOME/.local/share/fps  else if HOME is set and not empty,
//   ./fps-data              otherwise,
// worked out here so that nothing is created (PreferenceStore::Open creates the directory it is
// given). On Android it is the app's internal storage, which SDL's own call gives.
std::filesystem::path DefaultDataDirectory();

}  // namespace eng
