/*
 * Registers the marker's radius and colour as fields.
 */
#include "game/mission/draw_gizmo_script.h"

#include "engine/core/field_types.h"

namespace game {

void DrawGizmoScript::Fields(eng::FieldList& f) {
    f("GizmoSize", GizmoSize);
    f("color", color);
}

}  // namespace game
