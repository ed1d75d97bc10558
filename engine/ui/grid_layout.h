#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/ui/rect.h"

namespace eng {

// Lays the active children of its object out as a grid: rows of `columns` cells, left to right
// and then downwards, the whole grid centred in the object's rectangle. A child's own anchors and
// position are ignored; its scale still applies. Children that are hidden leave no gap, so a
// paged list shows each page from the first cell.
class GridLayout : public Component {
  public:
    Vec2 cellSize{140.0f};
    Vec2 spacing{20.0f};
    int columns = 3;  // >= 1

    void Awake() override { ReportProblems(); }
    void Fields(FieldList& f) override;

    // The cell of the child at `slot` among the active children (counting from 0), in screen
    // pixels, for a grid laid in `area` on a canvas drawn at `scale`.
    Rect CellRect(const Rect& area, int slot, float scale) const;
    // The slot of that child, or -1 when it is not an active child of this object.
    int SlotOf(const SceneObject& child) const;

  private:
    int Columns() const { return columns < 1 ? 1 : columns; }
};

}  // namespace eng
