/*
 * Declares a level's fields to the engine's field list and checks the rules that one field alone
 * can't express. Limits on a single value sit with its declaration in Fields; Validate compares
 * fields with each other and appends one line per fault, prefixed with the level's path.
 */
#include "game/mission/levels.h"

#include "engine/core/field_types.h"

namespace game {

void Levels::Fields(eng::FieldList& f) {
    f("name", name);
    f("ObjectiveText", ObjectiveText);
    f("PlayerSpawnPoint", PlayerSpawnPoint).Required();
    f("LevelObj", LevelObj).Required();
    f("EnemiesTokill", EnemiesTokill).Min(1);
    f("Enemies", Enemies).Required();
    f("EnemiesSpawnPoints", EnemiesSpawnPoints);
    f("TargetToReach", TargetToReach);
    f("EnemyBehaviour", EnemyBehaviour);
    f("StopDistance", StopDistance).Min(0, eng::exclusive).Unit("m");
    f("CanShoot", CanShoot);
    f("IsBiker", IsBiker);
}

void Levels::Validate(const std::string& where, std::vector<std::string>& problems) const {
    auto problem = [&](const std::string& what) { problems.push_back(where + "." + what); };
    // The intro cut-scene flies to an enemy of the level, so there must be one.
    if (Enemies.empty()) problem("Enemies: expected at least one enemy template, found none");
    // Points pair with enemies by index: 3 enemies and 2 points is reported, while spare points
    // pass.
    if (EnemiesSpawnPoints.size() < Enemies.size())
        problem("EnemiesSpawnPoints: expected at least " + std::to_string(Enemies.size()) +
                " points (one per enemy), found " + std::to_string(EnemiesSpawnPoints.size()));
    for (size_t i = 0; i < Enemies.size(); ++i) {
        // The bound leaves out indexes the size check above has already reported.
        if (i < EnemiesSpawnPoints.size() && !EnemiesSpawnPoints[i])
            problem("EnemiesSpawnPoints[" + std::to_string(i) + "]: expected a transform, found none");
    }
    // With another behaviour an empty TargetToReach passes.
    if (EnemyBehaviour == Enemy::Behaviour::WalkTowardsTarget && !TargetToReach)
        problem("TargetToReach: expected a transform for WalkTowardsTarget, found none");
}

}  // namespace game
