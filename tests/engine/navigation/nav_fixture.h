#pragma once

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/navigation_service.h"
#include "engine/navigation/registry.h"
#include "tests/support/probe.h"

namespace test {

using eng::Vec2;
using eng::Vec3;

// A 20 m x 20 m floor around the origin.
inline eng::NavGeometry Floor(float side = 20.0f) {
    eng::NavGeometry g;
    g.AddQuad(Vec3(0.0f), Vec2(side));
    return g;
}

// The floor with a 6 m x 6 m block, as tall as an agent, in the middle: the straight line from
// z = -7 to z = 7 runs through it.
inline constexpr Vec3 kObstacleCenter{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kObstacleSize{6.0f, 2.0f, 6.0f};
inline eng::NavGeometry FloorWithObstacle() {
    eng::NavGeometry g = Floor();
    g.AddBox(kObstacleCenter, kObstacleSize);
    return g;
}

// The distance from p to the obstacle's footprint, 0 inside it.
inline float DistanceToObstacle(Vec3 p) {
    const Vec2 half = 0.5f * Vec2(kObstacleSize.x, kObstacleSize.z);
    const Vec2 d =
        glm::max(glm::abs(Vec2(p.x, p.z) - Vec2(kObstacleCenter.x, kObstacleCenter.z)) - half, Vec2(0.0f));
    return glm::length(d);
}

// A service on a world, walking on one mesh. The service outlives the world, as in the runtime.
struct NavWorld {
    eng::NavigationService service;
    eng::World world;

    explicit NavWorld(const eng::NavGeometry& geometry, const eng::NavSettings& settings = {}) {
        eng::RegisterNavigationComponents(eng::ComponentRegistry::Global());  // log lines name "NavAgent"
        service.Install(world);
        service.SetNavMesh(eng::NavMesh::Build(geometry, settings));
    }

    eng::NavAgent& Spawn(Vec3 at, std::string name = "Walker") {
        eng::SceneObject& o = world.CreateObject(std::move(name));
        o.transform().SetPosition(at);
        return o.AddComponent<eng::NavAgent>();
    }

    // Steps until the agent has arrived (or maxSeconds have passed), calling watch after each frame.
    template <class F>
    void WalkUntilArrived(eng::NavAgent& agent, float maxSeconds, F&& watch) {
        for (int f = 0; f < static_cast<int>(maxSeconds * 60.0f); ++f) {
            world.Step(kFrame);
            watch();
            if (!agent.hasPath() && !agent.pathPending()) return;
        }
    }
    void WalkUntilArrived(eng::NavAgent& agent, float maxSeconds = 20.0f) {
        WalkUntilArrived(agent, maxSeconds, [] {});
    }
};

inline float FlatDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace test
