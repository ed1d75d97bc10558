/*
 * Starts the menu track and the gameplay load when the scene starts, each behind its own flag, and
 * offers the same load to a button. Both go through instances owned by other scripts,
 * LoadingScript and SoundManagerScript.
 */
#include "game/frontend/front_end_stand_in_script.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "game/frontend/loading_script.h"
#include "game/frontend/sound_manager_script.h"

namespace game {

void FrontEndStandInScript::Fields(eng::FieldList& f) {
    f("PlayAtStart", PlayAtStart);
    f("MenuMusicAtStart", MenuMusicAtStart);
    f.Message("PlayButton", this, &FrontEndStandInScript::PlayButton);
}

void FrontEndStandInScript::Start() {
    // A missing sound manager just means silence, while a missing loading overlay is logged as an
    // error in PlayButton.
    if (MenuMusicAtStart && SoundManagerScript::I) SoundManagerScript::I->PlayMainMenuMusic();
    if (PlayAtStart) PlayButton();
}

void FrontEndStandInScript::PlayButton() {
    if (!LoadingScript::I) {
        eng::LogError(
            "FrontEndStandInScript: no LoadingScript (the Splash scene creates it); can't start a mission");
        return;
    }
    LoadingScript::I->LoadGamePlaySceneScene();
}

}  // namespace game
