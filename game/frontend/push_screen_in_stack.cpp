/*
 * Ties a panel's visibility to the screen stack and the header. Enabling it switches its
 * companions on and reports the panel and its title to the ScreenManagerScript found in Awake;
 * disabling it only switches the companions off.
 */
#include "game/frontend/push_screen_in_stack.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/frontend/screen_manager_script.h"

namespace game {

void PushScreenInStack::Fields(eng::FieldList& f) {
    f("Name", Name);
    f("ObjectsToEnable", ObjectsToEnable);
}

void PushScreenInStack::Awake() {
    screenManagerScript = world().FindObjectOfType<ScreenManagerScript>(true);
    if (!screenManagerScript)
        eng::LogWarning("PushScreenInStack: no ScreenManagerScript in the loaded scenes; " + object().Path() +
                        " is shown without a place on the screen stack");
}

void PushScreenInStack::OnEnable() {
    ScreenAssetsToggle(true);
    if (!screenManagerScript) return;
    screenManagerScript->Push(object());
    // Set before UpdateUI, which copies screenname into the header text.
    screenManagerScript->screenname = Name;
    screenManagerScript->UpdateUI();
}

// The panel keeps its stack entry when hidden; PopScreen is what removes it.
void PushScreenInStack::OnDisable() {
    ScreenAssetsToggle(false);
}

void PushScreenInStack::ScreenAssetsToggle(bool value) {
    for (const eng::Ref<eng::SceneObject>& companion : ObjectsToEnable)
        if (companion) companion->SetActive(value);
}

}  // namespace game
