/*
 * Swaps one panel for another, either on a click of the button on its own object or when other
 * code calls OpenScreen.
 */
#include "game/frontend/open_screen_script.h"

#include "engine/core/field_types.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

namespace game {

void OpenScreenScript::Fields(eng::FieldList& f) {
    f("ThisScreen", ThisScreen);
    f("NextScreen", NextScreen).Required();
    f("Conditinal", Conditinal);
    f.Message("OpenScreen", this, &OpenScreenScript::OpenScreen);
}

void OpenScreenScript::Start() {
    if (Conditinal) return;
    if (auto* button = object().GetComponent<eng::Button>())
        button->onClick.Add(this, &OpenScreenScript::OpenScreen);
}

void OpenScreenScript::OpenScreen() {
    if (NextScreen) NextScreen->SetActive(true);
    // Hiding the panel does not take it off the screen stack, so back can still reopen it.
    if (ThisScreen) ThisScreen->SetActive(false);
}

}  // namespace game
