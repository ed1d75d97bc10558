#pragma once

#include <functional>

#include "engine/gfx/ui_painter.h"

namespace eng {

class World;
class UiSelectable;

// Whether a pointer is holding a selectable down right now (the pointer routing knows).
using PressedTest = std::function<bool(const UiSelectable&)>;

// Paints every live widget of every canvas in draw order. Images take the look of the selectable
// on their object: darker while pressed, faded while not interactable. Sliders paint their own
// track, fill and handle. Text of 24 canvas units and more is set in bold: headlines and HUD
// figures must read at a glance on a phone.
void PaintWidgets(const World& world, UiPainter& painter, const PressedTest& isPressed);

}  // namespace eng
