/*
 * Switches the chosen mode on for the controller, and checks the catalogue's content.
 * ContainsLevels decides in both places whether the mode's own spawn point or its level list
 * counts.
 */
#include "game/mission/modes.h"

#include "engine/core/field_types.h"

namespace game {

eng::Vec3 Modes::EnableThisMode(int levelno, int& enemiesToKill) {
    ModeObj->SetActive(true);
    if (!ContainsLevels) {
        enemiesToKill = -1;
        return PlayerSpawnPoints->position();
    }
    // at() throws on a level outside the list instead of reading past it; a negative levelno turns
    // into a huge index and throws too.
    Levels& level = levels.at(static_cast<size_t>(levelno));
    level.LevelObj->SetActive(true);
    enemiesToKill = level.EnemiesTokill;
    return level.PlayerSpawnPoint->position();
}

void Modes::Fields(eng::FieldList& f) {
    f("name", name);
    f("ModeObj", ModeObj).Required();
    f("PlayerSpawnPoints", PlayerSpawnPoints);
    f("ContainsLevels", ContainsLevels);
    f("levels", levels);
}

void Modes::Validate(const std::string& where, std::vector<std::string>& problems) const {
    if (!ContainsLevels) {
        if (!PlayerSpawnPoints)
            problems.push_back(where + ".PlayerSpawnPoints: expected a transform, found none");
        // A level-less mode's list is never played, so its entries go unchecked.
        return;
    }
    if (levels.empty())
        problems.push_back(where + ".levels: expected at least one level in a level mode, found none");
    for (size_t i = 0; i < levels.size(); ++i)
        levels[i].Validate(where + ".levels[" + std::to_string(i) + "]", problems);
}

}  // namespace game
