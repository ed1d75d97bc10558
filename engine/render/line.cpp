/*
 * Stores a line's two end points and converts them to world space on request, so a line kept in
 * object space follows its object.
 */
#include "engine/render/line.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"

namespace eng {

void Line::SetPosition(int index, Vec3 point) {
    if (index == 0)
        start = point;
    else if (index == 1)
        end = point;
    else
        LogWarning("Line on '" + object().Path() + "': no point " + std::to_string(index) +
                   ", a line has 0 and 1");
}

Vec3 Line::GetPosition(int index) const {
    // Any index but 1 reads start, without the warning that SetPosition logs.
    return index == 1 ? end : start;
}

Vec3 Line::WorldPoint(int index) const {
    const Vec3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

void Line::Fields(FieldList& f) {
    f("start", start);
    f("end", end);
    f("useWorldSpace", useWorldSpace);
    f("width", width).Min(0).Unit("m");
    f("color", color);
}

}  // namespace eng
