#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "game/mission/levels.h"

namespace game {

// A game mode of the gameplay scene's catalogue: a level mode with its missions, or a level-less
// arena (waves, a timed fight) with one player spawn point.
struct Modes {
    std::string name;                            // a label for the designer; no code reads it
    eng::Ref<eng::SceneObject> ModeObj;          // inactive until this mode is chosen
    eng::Ref<eng::Transform> PlayerSpawnPoints;  // level-less modes: the one point the player starts at
    bool ContainsLevels = false;
    std::vector<Levels> levels;  // level modes: the missions in play order

    // Switches the mode (and in a level mode the level) on and returns where the player starts.
    // enemiesToKill becomes the level's kill target, or -1 in a level-less mode. levelno must be a
    // level of this mode; the controller sees to that before calling.
    eng::Vec3 EnableThisMode(int levelno, int& enemiesToKill);

    void Fields(eng::FieldList& f);
    void Validate(const std::string& where, std::vector<std::string>& problems) const;
};

}  // namespace game
