#include "game/session/scene_links.h"

#include <string>

#include "engine/core/log.h"
#include "game/session/loading_script.h"

namespace game {

namespace {
LoadingScript* Overlay(std::string_view caller) {
    if (LoadingScript* overlay = LoadingScript::I.get()) return overlay;
    eng::LogError(std::string(caller) +
                  ": no LoadingScript (the Splash scene creates it); staying in this scene");
    return nullptr;
}
}  // namespace

void LoadGamePlayScene(std::string_view caller) {
    if (LoadingScript* overlay = Overlay(caller)) overlay->LoadGamePlaySceneScene();
}

void LoadMainMenuScene(std::string_view caller) {
    if (LoadingScript* overlay = Overlay(caller)) overlay->LoadMainMenuScene();
}

}  // namespace game
