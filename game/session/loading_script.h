#pragma once

#include <memory>
#include <string>

#include "engine/content/scenes.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace game {

// The loading overlay every scene change goes through: it shows a bar while the target scene
// loads in the background, replacing the loaded scenes. Created in the first scene and kept for
// the whole run; the first instance wins.
class LoadingScript : public eng::Component {
  public:
    static inline eng::Ref<LoadingScript> I;

    std::shared_ptr<eng::SceneLoad> async;  // the load started last
    std::string GamePlayScene;
    std::string MainMenuScene;
    eng::Ref<eng::SceneObject> LoadingCanvas;  // shown while loading
    eng::Ref<eng::Image> FillImage;            // the bar, drawn by its fill amount

    void Awake() override;
    void Fields(eng::FieldList& f) override;

    void LoadGamePlaySceneScene() { Begin(GamePlayScene); }
    void LoadMainMenuScene() { Begin(MainMenuScene); }
    // Each frame until the load is done the bar gains the load's progress, so it usually shows
    // full well before the end; then the overlay hides.
    eng::Sequence LoadYourAsyncScene(std::string scenename);

  private:
    void Begin(const std::string& scene);
    void ShowCanvas(bool shown);
};

}  // namespace game
