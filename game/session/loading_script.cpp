#include "game/session/loading_script.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/single_instance.h"
#include "engine/core/world.h"

namespace game {

void LoadingScript::Awake() {
    eng::ClaimFirstInstance(I, *this);  // the first overlay stays in charge
    object().KeepAcrossScenes();
    ReportProblems();
}

void LoadingScript::Fields(eng::FieldList& f) {
    f("GamePlayScene", GamePlayScene).Required();
    f("MainMenuScene", MainMenuScene).Required();
    f("LoadingCanvas", LoadingCanvas).Required();
    f("FillImage", FillImage).Required();
    f.Message("LoadGamePlaySceneScene", this, &LoadingScript::LoadGamePlaySceneScene);
    f.Message("LoadMainMenuScene", this, &LoadingScript::LoadMainMenuScene);
}

void LoadingScript::ShowCanvas(bool shown) {
    if (LoadingCanvas) LoadingCanvas->SetActive(shown);
}

void LoadingScript::Begin(const std::string& scene) {
    // A second request while a load runs (a double tap on Play) would race the first on one bar.
    if (async && !async->isDone()) {
        eng::LogWarning("LoadingScript: \"" + async->sceneName() +
                        "\" is still loading; ignored the request for \"" + scene + "\"");
        return;
    }
    if (FillImage) FillImage->SetFillAmount(0.0f);
    ShowCanvas(true);
    Run(LoadYourAsyncScene(scene));
}

eng::Sequence LoadingScript::LoadYourAsyncScene(std::string scenename) {
    auto* scenes = world().GetService<eng::Scenes>();
    if (scenes == nullptr) {
        eng::LogError("LoadingScript: no scene service; can't load \"" + scenename + "\"");
        ShowCanvas(false);
        co_return;
    }
    async = scenes->LoadAsync(scenename, eng::Scenes::LoadMode::Single);
    const std::shared_ptr<eng::SceneLoad> load = async;
    while (!load->isDone()) {
        if (FillImage) FillImage->SetFillAmount(FillImage->fillAmount() + load->progress());
        co_await eng::NextFrame();
    }
    // The scene service has logged why; the scene that was showing stays.
    if (load->failed()) eng::LogError("LoadingScript: \"" + scenename + "\" did not load");
    ShowCanvas(false);
}

}  // namespace game
