/*
 * Connects one walking object to the NavigationService, which does the planning and moving.
 * Enabling enlists the agent and disabling dismisses it; in between, slot_ tells whether it is on
 * the mesh, and queries and orders are passed on only then. SetDestination, SetStopped and Warp
 * change the agent's own state around calls to the service, in an order that matters because those
 * calls are handed the agent itself.
 */
#include "engine/navigation/nav_agent.h"

#include <limits>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/problems.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"

namespace eng {

void NavAgent::Fields(FieldList& f) {
    f("speed", speed).Min(0).Unit("m/s");
    f("angularSpeed", angularSpeed).Min(0).Unit("degrees/s");
    f("acceleration", acceleration).Min(0).Unit("m/s2");
    f("stoppingDistance", stoppingDistance).Min(0).Unit("m");
    f("radius", radius).Min(0, exclusive).Max(NavigationService::kMaxAgentRadius).Unit("m");
    f("height", height).Min(0, exclusive).Unit("m");
    f("areaMask", areaMask);
    f("agentTypeID", agentTypeID).Min(0);
    f("autoBraking", autoBraking);
    f("updateRotation", updateRotation);
}

void NavAgent::Validate(std::vector<std::string>& problems) const {
    // Only the low 16 bits count: -1 passes with every area, while 0 and 65536 (bit 16 alone) are
    // both reported.
    if ((static_cast<unsigned>(areaMask) & kAllNavAreas) == 0)
        problems.push_back("areaMask: expected at least one of areas 0..15, found " + NumberText(areaMask));
}

void NavAgent::Awake() {
    ReportProblems();
}

void NavAgent::OnEnable() {
    service_ = world().GetService<NavigationService>();
    if (service_ != nullptr) {
        service_->Enlist(*this);
    } else if (!warnedNoService_) {
        warnedNoService_ = true;
        LogWarning("NavAgent on '" + object().Path() + "': no NavigationService on the world; it stays put");
    }
}

void NavAgent::OnDisable() {
    if (service_ != nullptr) service_->Dismiss(*this);
    service_ = nullptr;
}

bool NavAgent::SetDestination(Vec3 target) {
    if (service_ == nullptr || slot_ < 0) return false;
    const Vec3 previous = destination_;
    // RequestTarget gets only the agent, so the target has to travel in destination_; the old one
    // is put back if the request is refused.
    destination_ = target;
    if (!service_->RequestTarget(*this)) {
        destination_ = previous;
        return false;
    }
    hasDestination_ = true;
    arrived_ = false;
    return true;
}

void NavAgent::SetStopped(bool stopped) {
    if (isStopped_ == stopped) return;
    isStopped_ = stopped;
    // The last stretch without braking is driven as a velocity, which a stop must not keep up:
    // back to following the path, which a stopped agent does at no speed.
    if (coasting_ && service_ != nullptr && slot_ >= 0 && !service_->RequestTarget(*this))
        hasDestination_ = false;
}

float NavAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    // A kept destination off the mesh reads as infinitely far, so a disabled agent never looks as
    // if it had arrived.
    if (service_ == nullptr || slot_ < 0) return std::numeric_limits<float>::infinity();
    return service_->RemainingDistance(*this);
}

Vec3 NavAgent::velocity() const {
    // Uses service_ unchecked, as pathPending does: slot_ must be negative whenever service_ is
    // null.
    return slot_ >= 0 ? service_->Velocity(*this) : Vec3(0.0f);
}

bool NavAgent::hasPath() const {
    return slot_ >= 0 && hasDestination_ && !arrived_ && !pathPending();
}

bool NavAgent::pathPending() const {
    return slot_ >= 0 && hasDestination_ && !arrived_ && service_->PathPending(*this);
}

bool NavAgent::Warp(Vec3 position) {
    if (service_ == nullptr || service_->navMesh() == nullptr) return false;
    Vec3 onMesh;
    dtPolyRef polygon = 0;
    // Projecting comes before any change, so a position without mesh in reach leaves the agent
    // where it was with its destination intact.
    if (!service_->Project(*this, position, onMesh, polygon)) return false;
    service_->Unplace(*this);
    hasDestination_ = false;
    // The object moves while the agent is off the crowd, and before Place, which is given no
    // position of its own.
    transform().SetPosition(onMesh);
    return service_->Place(*this);
}

}  // namespace eng
