#include "engine/navigation/nav_settings.h"

#include <cmath>

#include "engine/core/problems.h"

namespace eng {

namespace {
template <class T>
void Expect(std::vector<std::string>& problems, bool ok, const char* field, const char* expected, T found) {
    if (!ok)
        problems.push_back(std::string(field) + ": expected " + expected + ", found " + NumberText(found));
}
}  // namespace

void NavSettings::Validate(std::vector<std::string>& problems) const {
    // Written so that NaN fails every check.
    Expect(problems, cellSize > 0.0f && std::isfinite(cellSize), "cellSize", "a size > 0 m", cellSize);
    Expect(problems, cellHeight > 0.0f && std::isfinite(cellHeight), "cellHeight", "a size > 0 m",
           cellHeight);
    if (!problems.empty()) return;  // the checks below are in cells
    Expect(problems, agentRadius > 0.0f && std::isfinite(agentRadius), "agentRadius", "a radius > 0 m",
           agentRadius);
    Expect(problems, agentHeight >= 3.0f * cellHeight && std::isfinite(agentHeight), "agentHeight",
           "at least 3 cell heights", agentHeight);
    Expect(problems, maxClimb >= 0.0f && maxClimb < agentHeight, "maxClimb", "0 <= climb < agentHeight m",
           maxClimb);
    Expect(problems, maxSlope >= 0.0f && maxSlope <= 89.0f, "maxSlope", "0..89 degrees", maxSlope);
    const float tileCells = tileSize / cellSize;
    Expect(problems, tileCells >= 16.0f && tileCells <= 1024.0f, "tileSize", "16..1024 cells of cellSize",
           tileSize);
    Expect(problems, agentTypeID >= 0, "agentTypeID", "an id >= 0", agentTypeID);
}

}  // namespace eng
