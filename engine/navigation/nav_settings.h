#pragma once

#include <string>
#include <vector>

namespace eng {

class FieldList;

// How a navigation mesh is built: the agent it is built for and the voxel grid it is traced on.
// A finer grid follows walls more closely and takes longer to build. Limits and units are in the
// field list.
struct NavSettings {
    float agentRadius = 0.5f;  // walls are kept this far away
    float agentHeight = 2.0f;  // lower ceilings block; at least 3 cells
    float maxClimb = 0.4f;     // steps up to this high are walked over; below agentHeight
    float maxSlope = 45.0f;
    float cellSize = 0.25f;  // about half the radius
    float cellHeight = 0.1f;
    float tileSize = 32.0f;  // the mesh is built in square tiles of this side, 16 to 1024 cells
    int agentTypeID = 0;     // agents walk only on a mesh built for their type

    void Fields(FieldList& f);
    // The field limits, then the checks in cells; each problem is "field: expected ..., found ...".
    void Validate(std::vector<std::string>& problems) const;
};

}  // namespace eng
