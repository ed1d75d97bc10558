#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh.h"

class dtCrowd;
struct dtCrowdAgentParams;
struct dtObstacleAvoidanceParams;
class dtNavMeshQuery;

namespace eng {

class NavAgent;
class World;

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavPath {
    // Partial: the end can't be reached, and the path goes as near to it as the mesh allows.
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;  // start, turns, end; all on the mesh; empty when Invalid
};

// Paths and agents on the current navigation mesh.
//
// Once a frame, in FramePhase::Fixed (before Update), the crowd advances by the frame's scaled
// time and every agent's object is moved to where its agent walks. The runtime creates the
// service before the world's scenes load, installs it, and destroys it after the world: enabled
// agents hold a plain pointer to it.
class NavigationService {
  public:
    static constexpr int kMaxAgents = 512;
    static constexpr float kMaxAgentRadius = 2.0f;  // m: the crowd's neighbour grid is sized for it
    // How the crowd steers agents around each other; the raw-crowd benchmark uses the same.
    static dtObstacleAvoidanceParams CrowdAvoidance();
    // What the crowd is told about an agent, but for its area filter (which is the service's).
    static dtCrowdAgentParams CrowdParameters(const NavAgent& agent);

    NavigationService();
    ~NavigationService();
    NavigationService(const NavigationService&) = delete;
    NavigationService& operator=(const NavigationService&) = delete;

    // Registers the service and its frame phase; a second call for the same world does nothing.
    void Install(World& world);

    // Replaces the mesh (null: none). Enabled agents are placed again where their objects stand
    // and keep heading for their destinations.
    void SetNavMesh(std::shared_ptr<const NavMesh> mesh);
    const NavMesh* navMesh() const { return mesh_.get(); }

    // Both ends are first moved onto the mesh (within two agent radii sideways and one agent
    // height up or down); an end with no mesh that near gives an Invalid path.
    NavPath CalculatePath(Vec3 from, Vec3 to, std::uint32_t areaMask = kAllNavAreas) const;
    // The mesh point nearest to point, if one is within maxDistance.
    bool SamplePosition(Vec3 point, float maxDistance, Vec3& onMesh,
                        std::uint32_t areaMask = kAllNavAreas) const;

    // One frame: what Install runs in FramePhase::Fixed.
    void Update(float deltaTime);

  private:
    friend class NavAgent;

    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };

    // For NavAgent: in the registry while enabled, and on the crowd while also on the mesh.
    void Enlist(NavAgent& agent);
    void Dismiss(NavAgent& agent);
    bool Place(NavAgent& agent);
    void Unplace(NavAgent& agent);
    bool RequestTarget(NavAgent& agent);  // heads for agent.destination_; false if it is off the mesh
    void Arrive(NavAgent& agent);
    float RemainingDistance(const NavAgent& agent) const;
    bool PathPending(const NavAgent& agent) const;
    Vec3 Velocity(const NavAgent& agent) const;
    // The mesh point nearest to p within the agent's reach, on areas it may walk.
    bool Project(const NavAgent& agent, Vec3 p, Vec3& onMesh, dtPolyRef& polygon) const;

    void Follow(NavAgent& agent, float deltaTime);
    dtCrowdAgentParams ParametersOf(const NavAgent& agent);
    int FilterFor(std::uint32_t areaMask);

    World* installedOn_ = nullptr;
    std::shared_ptr<const NavMesh> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::vector<std::uint32_t> filterMasks_;  // the crowd's query filter i admits these areas
    bool warnedFilters_ = false;
    std::vector<Ref<NavAgent>> agents_;  // enabled agents, on the mesh or waiting for one
    // Scratch for CalculatePath, kept so a query allocates nothing but its answer.
    mutable std::vector<dtPolyRef> pathPolygons_;
    mutable std::vector<float> pathCorners_;
};

}  // namespace eng
