/*
 * Places active children in a grid centred in an area, row by row from the top left. SlotOf turns
 * a child into its index among the active ones, and CellRect turns that index into a rectangle.
 */
#include "engine/ui/grid_layout.h"

#include "engine/core/field_types.h"
#include "engine/core/scene_object.h"

namespace eng {

void GridLayout::Fields(FieldList& f) {
    f("cellSize", cellSize).Min(0, exclusive).Unit("canvas units");
    f("spacing", spacing).Min(0).Unit("canvas units");
    f("columns", columns).Min(1);
}

int GridLayout::SlotOf(const SceneObject& child) const {
    int slot = 0;
    for (const Transform* t : object().transform().children()) {
        // Inactive children take no slot, so later ones close the gap; callers must check for -1
        // before asking for a cell.
        if (&t->object() == &child) return child.activeSelf() ? slot : -1;
        if (t->object().activeSelf()) ++slot;
    }
    return -1;
}

Rect GridLayout::CellRect(const Rect& area, int slot, float scale) const {
    int count = 0;
    for (const Transform* t : object().transform().children())
        if (t->object().activeSelf()) ++count;
    const int cols = Columns();
    // A single short row is centred by its own width: 2 children in 3 columns use 2.
    const int usedColumns = count < cols ? (count < 1 ? 1 : count) : cols;
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + cols - 1) / cols;
    const Vec2 cell = glm::max(cellSize, Vec2(0.0f)) * scale;
    const Vec2 gap = glm::max(spacing, Vec2(0.0f)) * scale;
    const Vec2 whole(usedColumns * cell.x + (usedColumns - 1) * gap.x, rows * cell.y + (rows - 1) * gap.y);
    const Vec2 topLeft(area.min.x + (area.size.x - whole.x) * 0.5f,
                       area.min.y + (area.size.y + whole.y) * 0.5f);
    const int column = slot % cols;
    const int row = slot / cols;
    // Screen y grows upwards here, as in every UI rect: rows go down from the top edge.
    return Rect{Vec2(topLeft.x + column * (cell.x + gap.x), topLeft.y - (row + 1) * cell.y - row * gap.y),
                cell};
}

}  // namespace eng
