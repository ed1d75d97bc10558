/*
 * Builds one button per mission from a template, shows them a page at a time and stores the chosen
 * mission. OnEnable reads the progress first; UpdateUI then clears, rebuilds, turns to the right
 * page and sets the dots, in that order. Paging works from pageStart_, while clicks work from
 * ButtonIndex, which the pressed button sets.
 */
#include "game/frontend/mission_selection_script.h"

#include "engine/content/spawn.h"
#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/frontend/front_end_links.h"
#include "game/frontend/mission_button_script.h"
#include "game/progress/player_pref_manager.h"

namespace game {

void MissionSelectionScript::Fields(eng::FieldList& f) {
    f("ButtonTemplate", ButtonTemplate).Required();
    f("MissionButtonParent", MissionButtonParent).Required();
    f("UnSelectedMissionSprite", UnSelectedMissionSprite);
    f("SelectedMissionSprite", SelectedMissionSprite);
    f("LockedMissionSprite", LockedMissionSprite);
    f("DotsImages", DotsImages);
    f("SelectedDotSprite", SelectedDotSprite);
    f("UnSelectedDotSprite", UnSelectedDotSprite);
    f("MissionDisplayAmount", MissionDisplayAmount).Min(0);
    f("SelectedMission", SelectedMission);
    f("TotalMissions", TotalMissions).Min(0);
    f.Message("NextButton", this, &MissionSelectionScript::NextButton);
    f.Message("PrevioustButton", this, &MissionSelectionScript::PrevioustButton);
    f.Message("PlayButton", this, &MissionSelectionScript::PlayButton);
}

void MissionSelectionScript::Validate(std::vector<std::string>& problems) const {
    if (ButtonTemplate && ButtonTemplate->GetComponent<MissionButtonScript>() == nullptr)
        problems.push_back("ButtonTemplate: expected a mission button with MissionButtonScript");
    if (DotsImages.size() != 2)
        problems.push_back("DotsImages: expected 2 page dots, found " + std::to_string(DotsImages.size()));
}

void MissionSelectionScript::OnEnable() {
    PlayerPrefManager* prefs = Progress(TypeName());
    if (prefs == nullptr) return;
    SelectedMission = prefs->SelectedLevel();
    prefs->UpdateUI.Add(this, &MissionSelectionScript::UpdateUI);
    // Has to be read before UpdateUI, which derives the button faces and the opening page from it.
    PlayedMissions = prefs->UnlockLevels();
    UpdateUI();
}

void MissionSelectionScript::OnDisable() {
    if (PlayerPrefManager::I) PlayerPrefManager::I->UpdateUI.Remove(this, &MissionSelectionScript::UpdateUI);
    // Empties the grid, so the next OnEnable builds it afresh from the progress of that moment.
    RemoveButtons();
}

void MissionSelectionScript::RemoveButtons() {
    for (const eng::Ref<MissionButtonScript>& button : MissionButtons) {
        if (!button) continue;
        button->object().SetActive(false);  // gone from the grid at once, destroyed at frame end
        world().Destroy(&button->object());
    }
    MissionButtons.clear();
}

void MissionSelectionScript::UpdateUI() {
    // A change notification while the screen is open rebuilds the grid rather than adding a
    // second set of buttons behind the first.
    RemoveButtons();
    MakeMissionButtons();
    // Needs the finished buttons and the pageStart_ of 0 that MakeMissionButtons leaves, as it
    // only turns pages forward.
    GoToUnlockedMission();
    // Turning a page already sets the dots; this call covers the case where the first page stays.
    ShowDots();
}

void MissionSelectionScript::MakeMissionButtons() {
    if (!ButtonTemplate || !MissionButtonParent) {
        eng::LogError("MissionSelectionScript: no ButtonTemplate or MissionButtonParent; no mission buttons");
        return;
    }
    for (int i = 0; i < TotalMissions; ++i) {
        eng::SceneObject& copy = eng::Spawn(*ButtonTemplate, MissionButtonParent->transform());
        copy.transform().localPosition = eng::Vec3(0.0f);
        copy.name = ButtonTemplate->name + "_" + std::to_string(i + 1);  // one path per mission
        auto* button = copy.GetComponent<MissionButtonScript>();
        if (button == nullptr) {
            world().Destroy(&copy);
            eng::LogError(
                "MissionSelectionScript: ButtonTemplate has no MissionButtonScript; no mission buttons");
            return;
        }
        button->missionSelection = this;
        // The handler takes no index, so it relies on the button's OnClick having set ButtonIndex
        // earlier in the same click.
        if (button->btn) button->btn->onClick.Add(this, &MissionSelectionScript::OnMissionButtonClicked);
        // Buttons are appended in mission order, so MissionButtons[i] is mission i; paging and
        // selection index by that.
        MissionButtons.emplace_back(button);
        button->ID = i;
        // With PlayedMissions at 3, missions 0 to 2 get the unselected face whatever Locked says.
        // From 3 on, a locked mission gets the locked face and an open one the selected face.
        const bool locked = Locked(i);
        if (button->MissionButton)
            button->MissionButton->sprite = i < PlayedMissions ? UnSelectedMissionSprite
                                            : locked           ? LockedMissionSprite
                                                               : SelectedMissionSprite;
        if (button->LockImage) button->LockImage->SetActive(locked);
        if (button->MissionNoText) button->MissionNoText->text = std::to_string(i + 1);
        copy.SetActive(i < PageSize());
    }
    // Agrees with the loop above, which left just the first page's buttons active.
    pageStart_ = 0;
}

void MissionSelectionScript::ShowPage(int start) {
    for (int i = 0; i < ButtonCount(); ++i)
        if (MissionButtons[i]) MissionButtons[i]->object().SetActive(i >= start && i < start + PageSize());
    pageStart_ = start;
    ShowDots();
}

void MissionSelectionScript::ShowDots() {
    // The first dot is the first page; every later page lights the second.
    const bool firstPage = pageStart_ == 0;
    // Copes with fewer than two dots and leaves extra ones alone. On a later page firstPage is
    // false, so dot 0 compares unequal and goes dark, while dot 1 compares equal and lights up.
    for (int dot = 0; dot < static_cast<int>(DotsImages.size()) && dot < 2; ++dot)
        if (DotsImages[dot])
            DotsImages[dot]->sprite = (dot == 0) == firstPage ? SelectedDotSprite : UnSelectedDotSprite;
}

void MissionSelectionScript::NextButton() {
    // With 25 buttons and pages of 10, the starts are 0, 10 and 20; from 20 the next would be 30,
    // so the last, short page stays.
    if (pageStart_ + PageSize() < ButtonCount()) ShowPage(pageStart_ + PageSize());
}

void MissionSelectionScript::PrevioustButton() {
    if (pageStart_ > 0) ShowPage(std::max(0, pageStart_ - PageSize()));
}

void MissionSelectionScript::GoToUnlockedMission() {
    int s = 0;
    // Turns pages until the one holding mission index PlayedMissions shows. With 30 buttons, pages
    // of 10 and PlayedMissions at 12, s = 10 turns to start 10 and s = 20 stops there. With all 30
    // played, NextButton declines to go past start 20 and the loop ends at s = 30.
    while (s < ButtonCount()) {
        s += PageSize();
        if (PlayedMissions < s) break;
        NextButton();
    }
}

void MissionSelectionScript::OnMissionButtonClicked() {
    if (Locked(ButtonIndex)) return;
    for (const eng::Ref<MissionButtonScript>& button : MissionButtons)
        if (button && button->MissionButton) button->MissionButton->sprite = UnSelectedMissionSprite;
    SelectedMission = ButtonIndex;
    // The index comes from outside this method, so it is checked against the built buttons before
    // use.
    if (ButtonIndex >= 0 && ButtonIndex < ButtonCount() && MissionButtons[ButtonIndex] &&
        MissionButtons[ButtonIndex]->MissionButton)
        MissionButtons[ButtonIndex]->MissionButton->sprite = SelectedMissionSprite;
    if (PlayerPrefManager* prefs = Progress(TypeName())) prefs->SetSelectedLevel(SelectedMission);
}

void MissionSelectionScript::PlayButton() {
    // A locked mission starts nothing: the gameplay scene would only replay the level stored before.
    if (Locked(ButtonIndex)) return;
    StartGamePlay(TypeName());
}

}  // namespace game
