#pragma once

#include <string>

namespace eng {
class World;
}

namespace game {

// Opens a web address from the build's settings in the device's browser. The address itself is
// never logged; `what` names it in the line written when it can't be opened.
void OpenWebLink(eng::World& world, const std::string& address, const char* what);

}  // namespace game
