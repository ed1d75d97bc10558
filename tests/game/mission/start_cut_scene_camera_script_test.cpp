#include <gtest/gtest.h>

#include "engine/core/field_limits.h"
#include "game/mission/start_cut_scene_camera_script.h"

namespace {

// A flight with no positive stop distance or speed never ends: the checker refuses such content.
TEST(StartCutSceneCameraScript, TheCheckerRefusesAFlightThatCanNeverEnd) {
    struct Case {
        float stopDistance, speed;
        size_t problems;
    } cases[] = {{3.0f, 1.0f, 0}, {0.0f, 1.0f, 1}, {3.0f, -1.0f, 1}, {-1.0f, 0.0f, 2}};
    for (const Case& c : cases) {
        game::StartCutSceneCameraScript flight;
        flight.StopDistance = c.stopDistance;
        flight.Speed = c.speed;
        std::vector<std::string> problems;
        eng::CheckComponent(flight, problems);
        EXPECT_EQ(problems.size(), c.problems) << c.stopDistance << " " << c.speed;
    }
}

}  // namespace
