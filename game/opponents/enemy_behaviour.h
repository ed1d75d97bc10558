#pragma once

#include <array>
#include <span>
#include <string_view>

namespace game::enemy {

// How an enemy agent moves; the level catalogue stores one per level and the enemy agent reads it
// as Enemy::Behaviour. The names are content and don't describe the movement: MoveRandomly walks
// to the target and RunAway runs to it.
enum class Behaviour { StandIdle = 0, MoveRandomly = 1, RunAway = 2, WalkTowardsTarget = 3 };

inline std::span<const std::string_view> EnumNames(Behaviour) {
    static constexpr std::array<std::string_view, 4> kNames{"StandIdle", "MoveRandomly", "RunAway",
                                                            "WalkTowardsTarget"};
    return kNames;
}

}  // namespace game::enemy
