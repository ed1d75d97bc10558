#include "game/session/loading_script.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/probe.h"

namespace {

// The overlay of the splash scene: the first one stays for the whole run, a later copy goes.
TEST(LoadingScript, TheFirstOverlayIsKeptAcrossScenesAndALaterCopyDestroysItsObject) {
    eng::World world;
    auto addOverlay = [&](const char* sceneName) -> eng::SceneObject& {
        eng::Scene& scene = world.CreateScene(sceneName);
        eng::SceneObject& o = world.CreateObject("LoadingOverlay", &scene);
        auto& overlay = o.AddComponent<game::LoadingScript>();
        overlay.GamePlayScene = "GamePlay";
        overlay.MainMenuScene = "MainMenu";
        world.ActivateScene(scene);
        return o;
    };
    eng::LogCapture log;  // the fields content leaves empty are reported
    eng::SceneObject& first = addOverlay("Splash");
    const eng::Ref<eng::SceneObject> second(addOverlay("Splash"));
    test::StepFrames(world, 1);
    EXPECT_EQ(game::LoadingScript::I.get(), first.GetComponent<game::LoadingScript>());
    EXPECT_EQ(first.scene(), &world.persistentScene());
    EXPECT_FALSE(second);
    EXPECT_TRUE(log.Contains("LoadingCanvas: expected an object, found none"));
}

// Without the scene service (a world no runtime assembled) a load is refused with a line.
TEST(LoadingScript, WithoutTheSceneServiceTheOverlayHidesAgainAndSaysWhy) {
    eng::World world;
    eng::SceneObject& o = world.CreateObject("LoadingOverlay");
    eng::SceneObject& canvas = world.CreateObject("LoadingCanvas");
    canvas.SetActive(false);
    eng::LogCapture log;
    auto& overlay = o.AddComponent<game::LoadingScript>();
    overlay.MainMenuScene = "MainMenu";
    overlay.LoadingCanvas = &canvas;
    overlay.LoadMainMenuScene();
    EXPECT_FALSE(canvas.activeSelf());
    EXPECT_TRUE(log.Contains("LoadingScript: no scene service; can't load \"MainMenu\""));
}

}  // namespace
