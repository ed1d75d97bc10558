#pragma once

#include <string>
#include <vector>

namespace eng {

// How a navigation mesh is built: the agent it is built for and the voxel grid it is traced on.
// A finer grid follows walls more closely and takes longer to build.
struct NavSettings {
    float agentRadius = 0.5f;  // m, > 0: walls are kept this far away
    float agentHeight = 2.0f;  // m, >= 3 cells: lower ceilings block
    float maxClimb = 0.4f;     // m, >= 0, < agentHeight: steps up to this high are walked over
    float maxSlope = 45.0f;    // degrees, 0..89
    float cellSize = 0.25f;    // m, > 0: about half the radius
    float cellHeight = 0.1f;   // m, > 0
    float tileSize = 32.0f;    // m, 16..1024 cells: the mesh is built in square tiles of this side
    int agentTypeID = 0;       // agents walk only on a mesh built for their type

    // Each problem is "field: expected ..., found ...".
    void Validate(std::vector<std::string>& problems) const;
};

}  // namespace eng
