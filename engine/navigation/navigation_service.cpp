#include "engine/navigation/navigation_service.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_format.h"

namespace eng {

namespace {

constexpr int kQueryNodes = 4096;  // enough for a path across a city block grid
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxCorners = 256;
// Closer than this to the end of the path counts as there: the crowd slows down towards the end
// and would otherwise creep for seconds over the last centimetres.
constexpr float kArrivalTolerance = 0.05f;  // m
// Slower than this the velocity's direction is noise, so the object keeps its heading.
constexpr float kTurnSpeed = 0.1f;  // m/s

Vec3 ToVec3(const float* p) {
    return {p[0], p[1], p[2]};
}

float Sane(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
}

// A mask naming no area was reported by Validate; walking every area beats standing forever.
std::uint32_t AreasOf(const NavAgent& agent) {
    const std::uint32_t areas = static_cast<std::uint32_t>(agent.areaMask) & kAllNavAreas;
    return areas != 0 ? areas : kAllNavAreas;
}

Vec3 ReachOf(float radius, float height) {
    return {2.0f * radius, height, 2.0f * radius};
}

// Along straight legs from a point through corners given as x, y, z triples.
float PathLength(Vec3 from, const float* corners, int count) {
    float length = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vec3 corner = ToVec3(&corners[3 * i]);
        length += glm::distance(from, corner);
        from = corner;
    }
    return length;
}

// The speed the crowd plans the agent's velocity with this frame: the one its steering sets (the
// top speed while heading for a point, the asked speed of a velocity request), or the last one
// set while it heads nowhere.
float PlannedSpeed(const dtCrowdAgent& ag, float maxSpeed) {
    switch (ag.targetState) {
        case DT_CROWDAGENT_TARGET_NONE:
            return ag.desiredSpeed;
        case DT_CROWDAGENT_TARGET_VELOCITY:
            return dtVlen(ag.targetPos);
        default:
            return maxSpeed;
    }
}

bool EndsAtGoal(const dtCrowdAgent& ag) {
    return ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
}

float FlatDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

void NavigationService::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}
void NavigationService::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

NavigationService::NavigationService() = default;
NavigationService::~NavigationService() = default;

void NavigationService::Install(World& world) {
    if (installedOn_ == &world) return;
    installedOn_ = &world;
    world.SetService<NavigationService>(this);
    world.AddSystem(FramePhase::Fixed, [this](World& w) { Update(w.clock().deltaTime()); });
}

// ---------------------------------------------------------------- the mesh

void NavigationService::SetNavMesh(std::shared_ptr<const NavMesh> mesh) {
    for (Ref<NavAgent>& a : agents_)
        if (a) a->slot_ = -1;  // their crowd goes with the old mesh
    crowd_.reset();
    query_.reset();
    filterMasks_.clear();
    mesh_ = std::move(mesh);
    if (!mesh_) return;

    query_.reset(dtAllocNavMeshQuery());
    crowd_.reset(dtAllocCrowd());
    if (!query_ || dtStatusFailed(query_->init(mesh_->detour(), kQueryNodes)) || !crowd_ ||
        !crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_->detour())) {
        LogError("Navigation: out of memory setting up the mesh; agents stay put");
        crowd_.reset();
        query_.reset();
        return;
    }
    filterMasks_.push_back(kAllNavAreas);  // the crowd's filter 0 admits every flag by default
    const dtObstacleAvoidanceParams avoidance = CrowdAvoidance();
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    for (Ref<NavAgent>& a : agents_)
        if (a) Place(*a);
}

dtObstacleAvoidanceParams NavigationService::CrowdAvoidance() {
    dtObstacleAvoidanceParams avoidance{};
    avoidance.velBias = 0.5f;
    avoidance.weightDesVel = 2.0f;
    avoidance.weightCurVel = 0.75f;
    avoidance.weightSide = 0.75f;
    avoidance.weightToi = 2.5f;
    avoidance.horizTime = 2.5f;
    avoidance.gridSize = 33;
    avoidance.adaptiveDivs = 7;  // adaptive sampling: good avoidance at a fraction of the grid's cost
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 5;
    return avoidance;
}

NavPath NavigationService::CalculatePath(Vec3 from, Vec3 to, std::uint32_t areaMask) const {
    NavPath path;
    if (!query_) return path;
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & kAllNavAreas));
    const Vec3 reach = ReachOf(mesh_->settings().agentRadius, mesh_->settings().agentHeight);
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start, end;
    query_->findNearestPoly(&from.x, &reach.x, &filter, &startRef, &start.x);
    query_->findNearestPoly(&to.x, &reach.x, &filter, &endRef, &end.x);
    if (startRef == 0 || endRef == 0) return path;

    std::vector<dtPolyRef>& polygons = pathPolygons_;
    polygons.resize(kMaxPathPolygons);
    int count = 0;
    const dtStatus found = query_->findPath(startRef, endRef, &start.x, &end.x, &filter, polygons.data(),
                                            &count, kMaxPathPolygons);
    if (dtStatusFailed(found) || count == 0) return path;
    const bool complete = polygons[static_cast<size_t>(count - 1)] == endRef;
    if (!complete)
        query_->closestPointOnPoly(polygons[static_cast<size_t>(count - 1)], &to.x, &end.x, nullptr);

    std::vector<float>& corners = pathCorners_;
    corners.resize(3 * kMaxCorners);
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polygons.data(), count, corners.data(),
                                                nullptr, nullptr, &cornerCount, kMaxCorners)))
        return path;
    path.corners.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(ToVec3(&corners[3 * static_cast<size_t>(i)]));
    path.status = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
    return path;
}

bool NavigationService::SamplePosition(Vec3 point, float maxDistance, Vec3& onMesh,
                                       std::uint32_t areaMask) const {
    if (!query_ || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return false;
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & kAllNavAreas));
    const Vec3 reach(maxDistance);
    dtPolyRef ref = 0;
    Vec3 nearest;
    query_->findNearestPoly(&point.x, &reach.x, &filter, &ref, &nearest.x);
    if (ref == 0 || glm::distance(point, nearest) > maxDistance) return false;
    onMesh = nearest;
    return true;
}

// ---------------------------------------------------------------- the frame

void NavigationService::Update(float deltaTime) {
    // The crowd needs time to pass; paused, everyone holds still and plans nothing.
    if (!crowd_ || !(deltaTime > 0.0f)) return;
    for (Ref<NavAgent>& a : agents_)
        if (NavAgent* agent = a.get(); agent != nullptr && agent->slot_ >= 0) {
            dtCrowdAgentParams p = ParametersOf(*agent);
            // At a planned speed of 0 every avoidance sample is the desired velocity, itself 0: the
            // answer is known, and standing marksmen and stopped enemies are much of a crowd.
            if (PlannedSpeed(*crowd_->getAgent(agent->slot_), p.maxSpeed) == 0.0f)
                p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
            crowd_->updateAgentParameters(agent->slot_, &p);
        }
    crowd_->update(deltaTime, nullptr);
    for (Ref<NavAgent>& a : agents_)
        if (NavAgent* agent = a.get(); agent != nullptr && agent->slot_ >= 0) Follow(*agent, deltaTime);
}

void NavigationService::Follow(NavAgent& agent, float deltaTime) {
    const dtCrowdAgent& ag = *crowd_->getAgent(agent.slot_);
    const Vec3 position = ToVec3(ag.npos);
    Transform& t = agent.transform();
    t.SetPosition(position);
    const Vec3 flat(ag.vel[0], 0.0f, ag.vel[2]);
    if (agent.updateRotation && glm::dot(flat, flat) > kTurnSpeed * kTurnSpeed)
        t.SetRotation(RotateTowards(t.rotation(), LookRotation(flat),
                                    Sane(agent.angularSpeed, 0.0f, 1e6f) * deltaTime));

    if (!agent.hasDestination_ || agent.arrived_ || agent.isStopped_) return;
    if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {  // the crowd could not plan it: give it up
        agent.hasDestination_ = false;
        return;
    }
    float remaining = 0.0f;
    if (agent.coasting_) {
        remaining = FlatDistance(position, agent.destination_);
        const Vec3 toGoal(agent.destination_.x - position.x, 0.0f, agent.destination_.z - position.z);
        const Vec3 velocity =
            remaining > 0.0f ? toGoal * (Sane(agent.speed, 0.0f, 1e6f) / remaining) : Vec3(0.0f);
        crowd_->requestMoveVelocity(agent.slot_, &velocity.x);
    } else if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && EndsAtGoal(ag)) {
        remaining = PathLength(position, ag.cornerVerts, ag.ncorners);
        // The crowd brakes over the last two radii; without auto-braking the last straight stretch
        // is driven as a plain velocity instead.
        if (!agent.autoBraking && ag.ncorners == 1) agent.coasting_ = true;
    } else {
        return;  // still planning, or the end is beyond the corners the crowd looks ahead to
    }
    if (remaining <= std::max(agent.stoppingDistance, kArrivalTolerance)) Arrive(agent);
}

dtCrowdAgentParams NavigationService::ParametersOf(const NavAgent& agent) {
    dtCrowdAgentParams p = CrowdParameters(agent);
    p.queryFilterType = static_cast<unsigned char>(FilterFor(AreasOf(agent)));
    return p;
}

dtCrowdAgentParams NavigationService::CrowdParameters(const NavAgent& agent) {
    // Content and game code may change the fields at any time; the values are clamped so a bad
    // one (reported when the agent was created) can't upset the crowd.
    dtCrowdAgentParams p{};
    p.radius = Sane(agent.radius, 0.05f, kMaxAgentRadius);
    p.height = Sane(agent.height, 0.1f, 1e3f);
    p.maxAcceleration = Sane(agent.acceleration, 0.0f, 1e4f);
    // A stopped agent keeps its target and path and simply may not move.
    p.maxSpeed = agent.isStopped_ ? 0.0f : Sane(agent.speed, 0.0f, 1e4f);
    p.collisionQueryRange = 12.0f * p.radius;
    p.pathOptimizationRange = 30.0f * p.radius;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    return p;
}

int NavigationService::FilterFor(std::uint32_t areaMask) {
    const auto it = std::find(filterMasks_.begin(), filterMasks_.end(), areaMask);
    if (it != filterMasks_.end()) return static_cast<int>(it - filterMasks_.begin());
    if (filterMasks_.size() < DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        crowd_->getEditableFilter(static_cast<int>(filterMasks_.size()))
            ->setIncludeFlags(static_cast<unsigned short>(areaMask));
        filterMasks_.push_back(areaMask);
        return static_cast<int>(filterMasks_.size()) - 1;
    }
    if (!warnedFilters_) {
        warnedFilters_ = true;
        LogWarning("Navigation: agents use more than " + std::to_string(DT_CROWD_MAX_QUERY_FILTER_TYPE) +
                   " different area masks; the others walk every area");
    }
    return 0;
}

// ---------------------------------------------------------------- agents

void NavigationService::Enlist(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.emplace_back(&agent);
    Place(agent);
}

void NavigationService::Dismiss(NavAgent& agent) {
    Unplace(agent);
    std::erase_if(agents_, [&](const Ref<NavAgent>& a) { return a == &agent || !a; });
}

bool NavigationService::Place(NavAgent& agent) {
    if (!crowd_) return false;  // no mesh yet: SetNavMesh places everyone
    const std::string who = "NavAgent on '" + agent.object().Path() + "'";
    if (agent.agentTypeID != mesh_->settings().agentTypeID) {
        LogWarning(who + ": the navigation mesh is for agent type " +
                   std::to_string(mesh_->settings().agentTypeID) + ", not " +
                   std::to_string(agent.agentTypeID) + "; it stays put");
        return false;
    }
    const Vec3 at = agent.transform().position();
    Vec3 onMesh;
    dtPolyRef polygon = 0;
    if (!Project(agent, at, onMesh, polygon)) {
        LogWarning(who + ": no navigation mesh within reach of " + DescribePoint(at) + "; it stays put");
        return false;
    }
    const dtCrowdAgentParams p = ParametersOf(agent);
    const int slot = crowd_->addAgent(&onMesh.x, &p);
    if (slot < 0) {
        LogWarning(who + ": the crowd already has " + std::to_string(kMaxAgents) + " agents; it stays put");
        return false;
    }
    agent.slot_ = slot;
    agent.transform().SetPosition(onMesh);
    agent.coasting_ = false;
    if (agent.hasDestination_ && !agent.arrived_ && !RequestTarget(agent)) agent.hasDestination_ = false;
    return true;
}

void NavigationService::Unplace(NavAgent& agent) {
    if (agent.slot_ >= 0 && crowd_) crowd_->removeAgent(agent.slot_);
    agent.slot_ = -1;
}

bool NavigationService::Project(const NavAgent& agent, Vec3 p, Vec3& onMesh, dtPolyRef& polygon) const {
    if (!query_) return false;
    const Vec3 reach = ReachOf(Sane(agent.radius, 0.05f, kMaxAgentRadius), Sane(agent.height, 0.1f, 1e3f));
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(AreasOf(agent)));
    polygon = 0;
    query_->findNearestPoly(&p.x, &reach.x, &filter, &polygon, &onMesh.x);
    return polygon != 0;
}

bool NavigationService::RequestTarget(NavAgent& agent) {
    Vec3 onMesh;
    dtPolyRef polygon = 0;
    if (agent.slot_ < 0 || !Project(agent, agent.destination_, onMesh, polygon)) return false;
    agent.destination_ = onMesh;
    agent.coasting_ = false;
    crowd_->requestMoveTarget(agent.slot_, polygon, &onMesh.x);
    return true;
}

void NavigationService::Arrive(NavAgent& agent) {
    agent.arrived_ = true;
    agent.coasting_ = false;
    crowd_->resetMoveTarget(agent.slot_);
}

float NavigationService::RemainingDistance(const NavAgent& agent) const {
    const dtCrowdAgent& ag = *crowd_->getAgent(agent.slot_);
    const Vec3 position = ToVec3(ag.npos);
    if (agent.arrived_ || agent.coasting_) return FlatDistance(position, agent.destination_);
    if (PathPending(agent)) return std::numeric_limits<float>::infinity();
    if (EndsAtGoal(ag) && ag.targetState == DT_CROWDAGENT_TARGET_VALID)
        return PathLength(position, ag.cornerVerts, ag.ncorners);
    // Beyond the crowd's few corners of look-ahead: the whole corridor, turned into corners.
    const dtPathCorridor& corridor = ag.corridor;
    if (corridor.getPathCount() == 0) return FlatDistance(position, agent.destination_);
    std::vector<float> corners(3 * kMaxCorners);
    int count = 0;
    query_->findStraightPath(&position.x, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                             corners.data(), nullptr, nullptr, &count, kMaxCorners);
    return PathLength(position, corners.data(), count);
}

bool NavigationService::PathPending(const NavAgent& agent) const {
    const unsigned char state = crowd_->getAgent(agent.slot_)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vec3 NavigationService::Velocity(const NavAgent& agent) const {
    return ToVec3(crowd_->getAgent(agent.slot_)->vel);
}

}  // namespace eng
