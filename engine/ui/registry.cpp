#include "engine/ui/registry.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/releases_pointer.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pulse.h"
#include "engine/ui/ui_rect.h"

namespace eng {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Add<Canvas>("Canvas");
    registry.Add<UiRect>("UiRect");
    registry.Add<Text>("Text");
    registry.Add<Image>("Image");
    registry.Add<Slider>("Slider");
    registry.Add<Button>("Button");
    registry.Add<UiPulse>("UiPulse");
    registry.Add<GridLayout>("GridLayout");
    registry.Add<ReleasesPointer>("ReleasesPointer");
}

}  // namespace eng
