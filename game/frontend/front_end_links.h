#pragma once

#include <string_view>

namespace game {

class PlayerPrefManager;

// The progress store of the splash scene. A menu scene started on its own has none: the caller is
// named in one error line and gets nullptr, and shows what it can without it.
PlayerPrefManager* Progress(std::string_view caller);

// What every play button of the menus does: the main-menu advertisement placement, then the
// gameplay scene through the loading overlay.
void StartGamePlay(std::string_view caller);

}  // namespace game
