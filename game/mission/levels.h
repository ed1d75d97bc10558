#pragma once

#include <string>
#include <vector>

#include "engine/core/field_list.h"
#include "engine/core/ref.h"
#include "game/opponents/enemy.h"

namespace eng {
class SceneObject;
class Transform;
}  // namespace eng

namespace game {

// One mission of a level mode, as the level designer set it up in the gameplay scene.
struct Levels {
    std::string name;  // a label for the designer; no code reads it
    std::string ObjectiveText;
    eng::Ref<eng::Transform> PlayerSpawnPoint;  // also where the cut-scene starts and marksmen aim
    eng::Ref<eng::SceneObject> LevelObj;        // inactive until this level is chosen
    int EnemiesTokill = 0;                      // kills that complete the mission; also the reward count
    std::vector<eng::Ref<eng::SceneObject>> Enemies;           // templates, one enemy each
    std::vector<eng::Ref<eng::Transform>> EnemiesSpawnPoints;  // one per enemy, same index
    eng::Ref<eng::Transform> TargetToReach;                    // where the enemies head
    Enemy::Behaviour EnemyBehaviour = Enemy::Behaviour::StandIdle;
    int StopDistance = 0;  // enemies stop and shoot this near their target
    bool CanShoot = false;
    bool IsBiker = false;

    void Fields(eng::FieldList& f);
    // where names the level in problems, e.g. "modes[0].levels[3]".
    void Validate(const std::string& where, std::vector<std::string>& problems) const;
};

}  // namespace game
