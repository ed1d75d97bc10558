// How the mission flow finds its parts: the first controller runs the mission, while the newest
// UI holder and the newest player registry win.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/mission/characters_holder_script.h"
#include "game/mission/game_play_script.h"
#include "game/mission/ui_holder_script.h"
#include "tests/support/probe.h"

namespace {

// Each call creates a fresh scene, even under a name already used, so two calls leave two
// instances of T in one world, as loading the same scene twice would. The component is attached
// before ActivateScene runs, so the scene is already filled when it becomes active.
template <class T>
T& AddIn(eng::World& world, const char* sceneName) {
    eng::Scene& scene = world.CreateScene(sceneName);
    T& c = world.CreateObject(sceneName, &scene).AddComponent<T>();
    world.ActivateScene(scene);
    return c;
}

TEST(Registries, ASecondControllerDestroysItsObjectBeforeItStartsAnything) {
    eng::World world;
    eng::LogCapture log;
    auto& first = AddIn<game::GamePlayScript>(world, "GamePlay");
    // Held as a Ref because the object is expected to vanish during the frames below; the Ref then
    // tests false, where a plain reference would dangle.
    const eng::Ref<eng::SceneObject> second(AddIn<game::GamePlayScript>(world, "GamePlay").object());
    test::StepFrames(world, 2);
    EXPECT_EQ(game::GamePlayScript::I.get(), &first);
    EXPECT_FALSE(second);
    // Only the first one's start got as far as asking for the progress store.
    EXPECT_EQ(log.Count("GamePlayScript: no PlayerPrefManager"), 1);
}

TEST(Registries, TheNewestUiHolderWinsAndTheEarlierOneStays) {
    eng::World world;
    eng::LogCapture log;
    auto& first = AddIn<game::UIHolderScript>(world, "GamePlay");
    auto& second = AddIn<game::UIHolderScript>(world, "GamePlay");
    test::StepFrames(world, 1);
    EXPECT_EQ(game::UIHolderScript::I.get(), &second);
    EXPECT_TRUE(eng::Ref<game::UIHolderScript>(first));
}

TEST(Registries, TheNewestPlayerRegistryReplacesTheEarlierComponentButNotItsObject) {
    eng::World world;
    eng::LogCapture log;
    auto& first = AddIn<game::CharactersHolderScript>(world, "FinalController");
    // Both Refs are taken before the second AddIn, since that call already destroys the first
    // component and `first` must not be used afterwards.
    const eng::Ref<game::CharactersHolderScript> firstRef(first);
    const eng::Ref<eng::SceneObject> firstObject(first.object());
    auto& second = AddIn<game::CharactersHolderScript>(world, "FinalController");
    EXPECT_FALSE(firstRef) << "destroyed at once";
    test::StepFrames(world, 1);
    EXPECT_EQ(game::CharactersHolderScript::I.get(), &second);
    // Only the component was removed: the object that carried it is still there after a frame.
    EXPECT_TRUE(firstObject);
    EXPECT_TRUE(log.Contains("Player: expected an object, found none"));
}

}  // namespace
