#include "game/mission/pause_key_script.h"

#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/ui/ui_pointer_router.h"

namespace game {

void PauseKeyScript::Fields(eng::FieldList& f) {
    f("PauseButton", PauseButton).Required();
    f("ResumeButton", ResumeButton).Required();
}

// A finger could press it now: shown, interactable and not covered (by a full-screen
// advertisement, or the pause dialog over the HUD).
bool PauseKeyScript::Reachable(const eng::Button* button) {
    if (button == nullptr || !button->enabled() || !button->interactable ||
        !button->object().activeInHierarchy())
        return false;
    return eng::UiPointerRouter(world()).SelectableAt(button->ScreenRect().center()) == button;
}

void PauseKeyScript::OnEnable() {
    if (auto* application = world().GetService<eng::Application>())
        application->wentToBackground.Add(this, &PauseKeyScript::OnBackground);
}

void PauseKeyScript::OnDisable() {
    if (auto* application = world().GetService<eng::Application>())
        application->wentToBackground.Remove(this, &PauseKeyScript::OnBackground);
}

void PauseKeyScript::OnBackground() {
    if (Reachable(PauseButton.get())) PauseButton->Click();
}

void PauseKeyScript::Update() {
    const eng::Input* input = world().GetService<eng::Input>();
    if (input == nullptr || !input->VirtualInput().GetButtonDown("Back")) return;
    if (Reachable(ResumeButton.get()))
        ResumeButton->Click();
    else if (Reachable(PauseButton.get()))
        PauseButton->Click();
}

}  // namespace game
