/*
 * Tests scene loads that run across frames: a file is read on another thread, and the scene is
 * built on the main thread while the world steps. A test asks for a load, may set its completed
 * callback, then calls RunUntilDone, which steps the world and records progress until the load is
 * over. The tests cover when and where completion happens, what Single and Additive keep, the
 * order of several loads, and failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "tests/engine/content/content_test_support.h"
#include "tests/support/probe.h"

namespace {

using eng::SceneLoad;
using eng::Scenes;

// The content member must stay first, because world and scenes are references into it.
struct SceneLoadAsync : ::testing::Test {
    test::ContentWorld content{"basic"};
    eng::World& world = content.world;
    Scenes& scenes = *content.scenes;
    std::vector<float> progress;  // read once a frame while the load runs

    // Steps frames until the load is over; the reading thread gets a moment between frames.
    void RunUntilDone(const SceneLoad& load) {
        // The cap turns a load that hangs into a failed test; with a pause of 1 ms per frame that
        // takes at least five seconds.
        for (int frame = 0; frame < 5000 && !load.isDone(); ++frame) {
            progress.push_back(load.progress());
            world.Step(test::kFrame);
            if (!load.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The loop samples before each step and ends as soon as the load is done, so the final
        // value is recorded once, here.
        progress.push_back(load.progress());
        // ASSERT returns from this helper only; the calling test goes on with its own checks.
        ASSERT_TRUE(load.isDone()) << "the load never finished";
    }
};

TEST_F(SceneLoadAsync, BuildsOnTheMainThreadInALaterFrameWhileProgressRisesToOne) {
    world.Step(test::kFrame);
    const auto frameAtCall = world.clock().frameCount();
    // Stays at -1 if the callback never runs, which then fails the comparison with frameAtCall.
    std::int64_t completedFrame = -1;
    std::thread::id completedOn;
    bool liveWhenCompleted = false;
    auto load = scenes.LoadAsync("Demo", Scenes::LoadMode::Single);
    // Setting this after the call is early enough, because the load completes in a later Step on
    // this same thread. The lambda refers to locals, so the load has to finish before the test
    // returns.
    load->completed = [&](SceneLoad& l) {
        completedFrame = world.clock().frameCount();
        completedOn = std::this_thread::get_id();
        const eng::Scene* demo = world.FindScene("Demo");
        liveWhenCompleted = demo != nullptr && demo->live() && world.activeScene() == demo;
        EXPECT_EQ(l.progress(), 1.0f);
    };
    EXPECT_EQ(load->sceneName(), "Demo");
    EXPECT_FALSE(load->isDone());
    EXPECT_LT(load->progress(), 1.0f);
    EXPECT_EQ(world.FindScene("Demo"), nullptr);

    RunUntilDone(*load);
    EXPECT_FALSE(load->failed());
    EXPECT_GT(completedFrame, frameAtCall);
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    EXPECT_TRUE(liveWhenCompleted);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GE(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    // One sample of exactly 1 means that an unfinished load never claimed to be complete.
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 1.0f), 1);
    EXPECT_NE(world.Find("Soldier1/Gun"), nullptr);
}

TEST_F(SceneLoadAsync, SingleReplacesTheLoadedScenesButKeepsThePersistentSet) {
    ASSERT_TRUE(scenes.Load("Other", Scenes::LoadMode::Additive));
    eng::SceneObject& keeper = world.CreateObject("Keeper");
    keeper.KeepAcrossScenes();
    // A Ref turns empty when its object is destroyed, so both can be tested after the load, where
    // a plain pointer to the lamp would dangle.
    const eng::Ref<eng::SceneObject> kept(keeper);
    const eng::Ref<eng::SceneObject> lamp(world.Find("Lamp"));

    auto load = scenes.LoadAsync("Demo", Scenes::LoadMode::Single);
    RunUntilDone(*load);
    EXPECT_EQ(world.FindScene("Other"), nullptr);
    EXPECT_EQ(world.FindScene("Untitled"), nullptr);
    EXPECT_FALSE(lamp);
    EXPECT_TRUE(kept);
    EXPECT_EQ(world.activeScene(), world.FindScene("Demo"));
}

TEST_F(SceneLoadAsync, AdditiveKeepsTheOtherScenesAndTheActiveOne) {
    ASSERT_TRUE(scenes.Load("Other", Scenes::LoadMode::Single));
    eng::Scene* other = world.FindScene("Other");
    auto load = scenes.LoadAsync("Demo", Scenes::LoadMode::Additive);
    RunUntilDone(*load);
    EXPECT_EQ(world.FindScene("Other"), other);
    EXPECT_EQ(world.activeScene(), other);
    ASSERT_NE(world.FindScene("Demo"), nullptr);
    EXPECT_TRUE(world.FindScene("Demo")->live());
    EXPECT_NE(world.Find("Lamp"), nullptr);
}

TEST_F(SceneLoadAsync, LoadsAskedForTogetherFinishInRequestOrder) {
    auto single = scenes.LoadAsync("Other", Scenes::LoadMode::Single);
    auto additive = scenes.LoadAsync("Demo", Scenes::LoadMode::Additive);
    // Waits for the second load only, so finding the first one done as well shows the order.
    RunUntilDone(*additive);
    EXPECT_TRUE(single->isDone());
    EXPECT_NE(world.FindScene("Demo"), nullptr);
    EXPECT_EQ(world.activeScene(), world.FindScene("Other"));
}

TEST_F(SceneLoadAsync, AFailedLoadIsReportedOnCompletionAndLeavesNothing) {
    ASSERT_TRUE(scenes.Load("Other", Scenes::LoadMode::Single));
    const int objects = world.objectCount();
    bool reportedFailed = false;
    eng::LogCapture log;
    auto load = scenes.LoadAsync("Broken", Scenes::LoadMode::Single);
    // The callback runs for a failed load too, so it has to ask failed() before it uses the scene.
    load->completed = [&](SceneLoad& l) { reportedFailed = l.failed(); };
    RunUntilDone(*load);
    EXPECT_TRUE(load->failed());
    EXPECT_TRUE(reportedFailed);
    EXPECT_EQ(log.Count("Broken.json:4: Bad.Marker.id: expected int"), 1);
    EXPECT_EQ(log.Count("Scene \"Broken\" failed to load"), 1);
    // The count was taken with "Other" loaded, so an equal count means that nothing was added and
    // nothing unloaded.
    EXPECT_EQ(world.objectCount(), objects);
    EXPECT_NE(world.FindScene("Other"), nullptr);
}

}  // namespace
