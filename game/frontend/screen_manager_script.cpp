/*
 * Keeps the list of opened panels and walks it backwards. Panels add themselves through Push when
 * shown, while BackButtonOnClick lets PopScreen change the list and the title, then calls UpdateUI
 * to bring the header in line. The button's sprite depends on the list's length, so UpdateUI has
 * to follow a change to the list.
 */
#include "game/frontend/screen_manager_script.h"

#include "engine/core/field_types.h"
#include "engine/core/scene_object.h"
#include "game/frontend/push_screen_in_stack.h"

namespace game {

void ScreenManagerScript::Fields(eng::FieldList& f) {
    f("ExitScreen", ExitScreen);
    f("BackButton", BackButton);
    f("BackButtonImage", BackButtonImage);
    f("ExitSprite", ExitSprite);
    f("BackSprite", BackSprite);
    f("ScreenNameText", ScreenNameText);
    f("screenname", screenname);
    f("ExtraBackButtons", ExtraBackButtons);
    f.Message("BackButtonOnClick", this, &ScreenManagerScript::BackButtonOnClick);
}

void ScreenManagerScript::Start() {
    if (BackButton) BackButton->onClick.Add(this, &ScreenManagerScript::BackButtonOnClick);
    for (const eng::Ref<eng::Button>& extra : ExtraBackButtons)
        if (extra) extra->onClick.Add(this, &ScreenManagerScript::BackButtonOnClick);
}

void ScreenManagerScript::BackButtonOnClick() {
    PopScreen();
    UpdateUI();
}

void ScreenManagerScript::PopScreen() {
    // Drops entries whose panel no longer exists before counting, so that one neither counts as a
    // step back nor gets dereferenced: a first panel followed by a dead entry counts as one panel
    // and brings up the exit dialog.
    std::erase_if(ScreenStack, [](const eng::Ref<eng::SceneObject>& panel) { return !panel; });
    if (ScreenStack.size() == 1) {
        // The last panel is never popped: with no exit dialog, back leaves the screen as it is.
        if (ExitScreen) ExitScreen->SetActive(true);
        return;
    }
    if (ScreenStack.empty()) return;
    ScreenStack.back()->SetActive(false);
    ScreenStack.pop_back();
    eng::SceneObject& top = *ScreenStack.back();
    top.SetActive(true);
    // Sets the title here as well, because a panel that was already active may not run its
    // OnEnable again.
    if (const auto* push = top.GetComponent<PushScreenInStack>()) screenname = push->Name;
}

void ScreenManagerScript::UpdateUI() {
    if (BackButtonImage) BackButtonImage->sprite = ScreenStack.size() < 2 ? ExitSprite : BackSprite;
    if (ScreenNameText) ScreenNameText->text = screenname;
}

bool ScreenManagerScript::Contains(const eng::SceneObject& panel) const {
    for (const eng::Ref<eng::SceneObject>& p : ScreenStack)
        if (p.get() == &panel) return true;
    return false;
}

// A panel already listed is not added twice, so reopening the one below during a pop leaves the
// stack as it is.
void ScreenManagerScript::Push(eng::SceneObject& panel) {
    if (!Contains(panel)) ScreenStack.emplace_back(&panel);
}

}  // namespace game
