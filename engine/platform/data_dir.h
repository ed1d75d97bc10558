#pragma once

#include <filesystem>

namespace eng {

// Where the game keeps its per-user files on desktop builds:
//   $XDG_DATA_HOME/fps      if XDG_DATA_HOME is set and absolute (a relative one is ignored, as
//                           the XDG base-directory rules say),
//   $HOME/.local/share/fps  else if HOME is set and not empty,
//   ./fps-data              otherwise.
// Nothing is created here; PreferenceStore::Open creates the directory it is given.
// Android has no such variables: the app passes its internal storage path instead.
std::filesystem::path DefaultDataDirectory();

}  // namespace eng
