/*
 * Checks navigation settings in two passes: each field against its own limits, then the fields
 * against one another. The second pass runs only if the first found nothing.
 */
#include "engine/navigation/nav_settings.h"

#include "engine/core/field_limits.h"
#include "engine/core/field_types.h"
#include "engine/core/problems.h"

namespace eng {

void NavSettings::Fields(FieldList& f) {
    // Zero is excluded for the cell sizes because they are used as divisors.
    f("agentRadius", agentRadius).Min(0, exclusive).Unit("m");
    f("agentHeight", agentHeight).Min(0, exclusive).Unit("m");
    f("maxClimb", maxClimb).Min(0).Unit("m");
    f("maxSlope", maxSlope).Range(0, 89).Unit("degrees");
    f("cellSize", cellSize).Min(0, exclusive).Unit("m");
    f("cellHeight", cellHeight).Min(0, exclusive).Unit("m");
    f("tileSize", tileSize).Min(0, exclusive).Unit("m");
    f("agentTypeID", agentTypeID).Min(0);
}

void NavSettings::Validate(std::vector<std::string>& problems) const {
    // The list may already hold the caller's entries, so only growth counts as a failure.
    const std::size_t before = problems.size();
    // The walk only reads.
    CheckFieldLimits([this](FieldList& f) { const_cast<NavSettings*>(this)->Fields(f); }, problems);
    if (problems.size() != before) return;  // the checks below are in cells
    auto expect = [&](bool ok, const char* field, const std::string& expected, float found) {
        if (!ok)
            problems.push_back(std::string(field) + ": expected " + expected + ", found " +
                               NumberText(found));
    };
    // With 0.1 m cells the agent must be at least 0.3 m tall.
    expect(agentHeight >= 3.0f * cellHeight, "agentHeight", "at least 3 cell heights", agentHeight);
    expect(maxClimb < agentHeight, "maxClimb", "< agentHeight (" + NumberText(agentHeight) + ")", maxClimb);
    // The default 32 / 0.25 gives 128 cells.
    const float tileCells = tileSize / cellSize;
    expect(tileCells >= 16.0f && tileCells <= 1024.0f, "tileSize", "16 to 1024 cells of cellSize", tileSize);
}

}  // namespace eng
