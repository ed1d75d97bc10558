/*
 * Turns a click on a mode button into a stored choice and the next step. OnModeButtonClicked saves
 * the mode, records in the enabled flag of openScreenScript whether missions come next, and calls
 * PlayButton, which reads that flag to decide if the game starts now. ChangeSelectButtonsImage
 * moves the highlight, both after a click and in Awake for the stored mode.
 */
#include "game/frontend/mode_selection_script.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_pulse.h"
#include "game/frontend/front_end_links.h"
#include "game/progress/player_pref_manager.h"

namespace game {

namespace {
// The only mode with a mission list.
constexpr int kMissionMode = 0;

void SetPulse(eng::Image& image, bool on) {
    if (auto* pulse = image.object().GetComponent<eng::UiPulse>()) pulse->SetEnabled(on);
}
}  // namespace

void ModeSelectionScript::Fields(eng::FieldList& f) {
    f("openScreenScript", openScreenScript).Required();
    f("ModeButtonImages", ModeButtonImages);
    f("SelectedSprite", SelectedSprite);
    f("UnSelectedSprite", UnSelectedSprite);
    f.Message("OnModeButtonClicked", this, &ModeSelectionScript::OnModeButtonClicked);
}

void ModeSelectionScript::Awake() {
    if (openScreenScript) openScreenScript->SetEnabled(false);
    if (PlayerPrefManager* prefs = Progress(TypeName())) ChangeSelectButtonsImage(prefs->SelectedMode());
}

void ModeSelectionScript::ChangeSelectButtonsImage(int index) {
    for (const eng::Ref<eng::Image>& image : ModeButtonImages) {
        if (!image) continue;
        image->sprite = UnSelectedSprite;
        SetPulse(*image, false);
        // Reset after the pulse is switched off, so a size it left behind does not stay on an
        // unselected button.
        image->transform().localScale = eng::Vec3(1.0f);
    }
    // By now every button is unselected, so a bad index leaves none highlighted: with two buttons,
    // -1 and 2 both end here.
    if (index < 0 || index >= static_cast<int>(ModeButtonImages.size()) || !ModeButtonImages[index]) {
        eng::LogWarning("ModeSelectionScript: no mode button " + std::to_string(index) + " to highlight");
        return;
    }
    ModeButtonImages[index]->sprite = SelectedSprite;
    SetPulse(*ModeButtonImages[index], true);
}

void ModeSelectionScript::OnModeButtonClicked(int value) {
    if (PlayerPrefManager* prefs = Progress(TypeName())) prefs->SetSelectedMode(value);
    // Must come before PlayButton, which reads this flag: mode 0 sets it and PlayButton returns,
    // mode 1 clears it and the game starts.
    if (openScreenScript) openScreenScript->SetEnabled(value == kMissionMode);
    PlayButton();
    ChangeSelectButtonsImage(value);
    if (value == kMissionMode && openScreenScript) openScreenScript->OpenScreen();
}

void ModeSelectionScript::PlayButton() {
    if (openScreenScript && openScreenScript->enabled()) return;
    StartGamePlay(TypeName());
}

}  // namespace game
