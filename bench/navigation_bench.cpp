// Navigation hot paths beside bare Detour: building the mesh of a 200 m x 200 m block city, one
// frame of 200 agents walking to random places in it, with and without our layer (the service's
// crowd step plus moving and turning every agent's object), and 1,000 path queries between street
// points, with our layer, bare Detour and the peer engine's nav_paths.gd (see peer_script.h; its
// street mesh is hand-written with no agent-radius margin, as that build cannot bake one). The
// path figures are for one core: taskset -c 2 build/release/bench/navigation_bench.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/peer_script.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/navigation_service.h"

namespace {

using eng::Vec2;
using eng::Vec3;

constexpr int kAgents = 200;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kArrived = 0.5f;  // m: both sides pick a new destination this near to the old one

// Ten by ten blocks on a 20 m pitch: 14 m buildings, 8 to 40 m tall, with 6 m streets between.
eng::NavGeometry City() {
    eng::NavGeometry g;
    g.AddQuad(Vec3(0), Vec2(200));
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const float height = 8.0f + static_cast<float>((i * 7 + j * 13) % 33);
            g.AddBox(Vec3(-90.0f + 20.0f * i, 0.5f * height, -90.0f + 20.0f * j), Vec3(14.0f, height, 14.0f));
        }
    g.seeds = {Vec3(-80, 0, -80)};  // a street crossing
    return g;
}

const std::shared_ptr<const eng::NavMesh>& CityMesh() {
    static const std::shared_ptr<const eng::NavMesh> mesh = eng::NavMesh::Build(City(), eng::NavSettings{});
    return mesh;
}

// Detour wants a plain function for its random numbers.
unsigned int g_seed = 12345;
float RandomUnit() {
    g_seed = g_seed * 1664525u + 1013904223u;
    return static_cast<float>(g_seed >> 8) / static_cast<float>(1u << 24);
}

// The same random street points for both crowds: starts first, then destinations in turn.
class Places {
  public:
    Places() {
        query_.init(CityMesh()->detour(), 2048);
        g_seed = 12345;
        for (int i = 0; i < 4096; ++i) {
            dtPolyRef ref = 0;
            Vec3 p;
            query_.findRandomPoint(&filter_, RandomUnit, &ref, &p.x);
            points_.push_back(p);
        }
    }
    Vec3 Next() { return points_[next_++ % points_.size()]; }
    const dtQueryFilter& filter() const { return filter_; }
    dtNavMeshQuery& query() { return query_; }

  private:
    dtNavMeshQuery query_;
    dtQueryFilter filter_;
    std::vector<Vec3> points_;
    size_t next_ = 0;
};

void BM_NavMeshBuildCity(benchmark::State& state) {
    const eng::NavGeometry city = City();
    const eng::NavSettings settings;
    int polygons = 0;
    for (auto _ : state) {
        const std::shared_ptr<eng::NavMesh> mesh = eng::BuildNavMesh(city, settings);
        polygons = mesh ? mesh->walkablePolygonCount() : 0;
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuildCity)->Unit(benchmark::kMillisecond);

void BM_OurCrowdUpdate200(benchmark::State& state) {
    Places places;
    eng::NavigationService service;
    eng::World world;
    service.Install(world);
    service.SetNavMesh(CityMesh());
    std::vector<eng::NavAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        eng::SceneObject& o = world.CreateObject("Walker");
        o.transform().SetPosition(places.Next());
        eng::NavAgent& agent = o.AddComponent<eng::NavAgent>();
        agent.stoppingDistance = kArrived;
        agents.push_back(&agent);
    }
    auto frame = [&] {
        for (eng::NavAgent* agent : agents)
            if (!agent->hasPath() && !agent->pathPending()) agent->SetDestination(places.Next());
        world.Step(kFrame);
    };
    for (int i = 0; i < 60; ++i) frame();  // everyone under way
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations() * kAgents);
    int walking = 0;
    for (const eng::NavAgent* agent : agents) walking += glm::length(agent->velocity()) > 1.0f ? 1 : 0;
    state.counters["walking"] = walking;
}
BENCHMARK(BM_OurCrowdUpdate200)->Unit(benchmark::kMicrosecond);

void BM_DetourCrowdUpdate200(benchmark::State& state) {
    Places places;
    std::unique_ptr<dtCrowd, decltype(&dtFreeCrowd)> crowd(dtAllocCrowd(), dtFreeCrowd);
    crowd->init(eng::NavigationService::kMaxAgents, eng::NavigationService::kMaxAgentRadius,
                CityMesh()->detour());
    const dtObstacleAvoidanceParams avoidance = eng::NavigationService::CrowdAvoidance();
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    // The parameters our agents walk with, so the baseline does the same work.
    const dtCrowdAgentParams params = eng::NavigationService::CrowdParameters(eng::NavAgent());
    const float reach[3] = {1.0f, 2.0f, 1.0f};
    std::vector<Vec3> targets(kAgents);
    auto retarget = [&](int i) {
        dtPolyRef ref = 0;
        const Vec3 wanted = places.Next();
        places.query().findNearestPoly(&wanted.x, reach, &places.filter(), &ref, &targets[i].x);
        crowd->requestMoveTarget(i, ref, &targets[i].x);
    };
    for (int i = 0; i < kAgents; ++i) {
        const Vec3 start = places.Next();
        crowd->addAgent(&start.x, &params);
    }
    for (int i = 0; i < kAgents; ++i) retarget(i);
    auto frame = [&] {
        for (int i = 0; i < kAgents; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            const Vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
            if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED ||
                glm::length(Vec2(at.x - targets[i].x, at.z - targets[i].z)) <= kArrived)
                retarget(i);
        }
        crowd->update(kFrame, nullptr);
    };
    for (int i = 0; i < 60; ++i) frame();
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations() * kAgents);
    int walking = 0;
    for (int i = 0; i < kAgents; ++i) {
        const float* v = crowd->getAgent(i)->vel;
        walking += glm::length(Vec3(v[0], v[1], v[2])) > 1.0f ? 1 : 0;
    }
    state.counters["walking"] = walking;
}
BENCHMARK(BM_DetourCrowdUpdate200)->Unit(benchmark::kMicrosecond);

}  // namespace

// 1,000 pairs of street points drawn uniformly over the square, kept when not within 1 m of a
// block, as the peer script draws them.
const std::vector<Vec3>& PathEnds() {
    static const std::vector<Vec3> ends = [] {
        std::vector<Vec3> out;
        g_seed = 42;
        while (out.size() < 2000) {
            const float x = -99.0f + 198.0f * RandomUnit(), z = -99.0f + 198.0f * RandomUnit();
            const float lx = std::fmod(x + 100.0f, 20.0f), lz = std::fmod(z + 100.0f, 20.0f);
            if (lx > 2.0f && lx < 18.0f && lz > 2.0f && lz < 18.0f) continue;
            out.push_back(Vec3(x, 0.0f, z));
        }
        return out;
    }();
    return ends;
}
constexpr int kPathQueries = 1000;

void BM_OurPathQueries1000(benchmark::State& state) {
    eng::NavigationService service;
    service.SetNavMesh(CityMesh());
    const std::vector<Vec3>& ends = PathEnds();
    size_t corners = 0;
    for (auto _ : state) {
        corners = 0;
        for (int i = 0; i < kPathQueries; ++i) {
            const eng::NavPath path = service.CalculatePath(ends[2 * i], ends[2 * i + 1]);
            corners += path.corners.size();
        }
    }
    state.counters["corners_per_path"] = static_cast<double>(corners) / kPathQueries;
    state.counters["per_item"] = benchmark::Counter(
        kPathQueries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OurPathQueries1000)->Unit(benchmark::kMillisecond);

// The same queries straight on Detour: nearest polygons, the polygon path, its corners.
void BM_DetourPathQueries1000(benchmark::State& state) {
    dtNavMeshQuery query;
    query.init(CityMesh()->detour(), 2048);
    dtQueryFilter filter;
    const std::vector<Vec3>& ends = PathEnds();
    const eng::NavSettings& settings = CityMesh()->settings();
    const Vec3 reach(2.0f * settings.agentRadius, settings.agentHeight, 2.0f * settings.agentRadius);
    std::vector<dtPolyRef> polygons(1024);
    std::vector<float> straight(3 * 256);
    size_t corners = 0;
    for (auto _ : state) {
        corners = 0;
        for (int i = 0; i < kPathQueries; ++i) {
            dtPolyRef a = 0, b = 0;
            Vec3 from, to;
            query.findNearestPoly(&ends[2 * i].x, &reach.x, &filter, &a, &from.x);
            query.findNearestPoly(&ends[2 * i + 1].x, &reach.x, &filter, &b, &to.x);
            int count = 0, cornerCount = 0;
            query.findPath(a, b, &from.x, &to.x, &filter, polygons.data(), &count, 1024);
            if (count == 0) continue;
            query.findStraightPath(&from.x, &to.x, polygons.data(), count, straight.data(), nullptr, nullptr,
                                   &cornerCount, 256);
            corners += static_cast<size_t>(cornerCount);
        }
    }
    state.counters["corners_per_path"] = static_cast<double>(corners) / kPathQueries;
    state.counters["per_item"] = benchmark::Counter(
        kPathQueries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DetourPathQueries1000)->Unit(benchmark::kMillisecond);

void BM_GodotPathQueries1000(benchmark::State& state) {
    bench::RunPeerScript(state, "nav_paths.gd",
                         "godot3 paths: %*d quads, %*d queries in %lf us (%*f us/query), %lf corners/path",
                         "corners_per_path", kPathQueries);
}
BENCHMARK(BM_GodotPathQueries1000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

BENCHMARK_MAIN();
