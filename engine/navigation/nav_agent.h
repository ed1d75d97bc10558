#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace eng {

class NavigationService;

// Walks its object over the navigation mesh to a destination, around obstacles and other agents,
// keeping the object's position (its feet) on the mesh surface and, optionally, turning it to face
// where it goes. The NavigationService moves it once a frame before Update; move it yourself only
// through Warp.
//
// Disabling takes the agent off the mesh where it stands; enabling puts it back where its object
// then is, still heading for its destination. An agent that can't be put on a mesh stays put,
// with one log line each time it tries.
class NavAgent : public Component {
  public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;  // arrived this near to the destination
    float radius = 0.5f;
    float height = 2.0f;
    int areaMask = -1;           // bit i lets it walk on area i (0..15); -1 = every area
    int agentTypeID = 0;         // walks only on a mesh built for this type (NavSettings::agentTypeID)
    bool autoBraking = true;     // slows down before the destination; else runs at speed to the end
    bool updateRotation = true;  // turns the object to face its movement at angularSpeed

    void Fields(FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Heads for the mesh point nearest to target. False (and nothing changes) when the agent is
    // not on a mesh or target has no mesh within its reach.
    bool SetDestination(Vec3 target);
    Vec3 destination() const { return destination_; }  // on the mesh
    // A stopped agent stands still and keeps its destination until it is resumed.
    bool isStopped() const { return isStopped_; }
    void SetStopped(bool stopped);
    void Stop() { SetStopped(true); }
    void Resume() { SetStopped(false); }
    // Along the path; 0 with no destination, infinity while the path is being planned.
    float remainingDistance() const;
    Vec3 velocity() const;  // m/s
    bool hasPath() const;   // heading for a destination it has a path to, not yet arrived
    bool pathPending() const;
    bool isOnNavMesh() const { return slot_ >= 0; }
    // Moves the agent to the mesh point nearest to position at once, dropping its destination.
    // False when the agent is disabled or there is no mesh within its reach there.
    bool Warp(Vec3 position);

  private:
    friend class NavigationService;

    NavigationService* service_ = nullptr;  // while enabled
    int slot_ = -1;                         // its index on the service's crowd, while on the mesh
    Vec3 destination_{0.0f};
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool coasting_ = false;  // without auto-braking: the last straight stretch, driven at full speed
    bool isStopped_ = false;
    bool warnedNoService_ = false;
};

}  // namespace eng
