// Rage: the meter that follows the most damage seen, the once-per-run power, its real-time length
// and the look it freezes and gives back.
#include "game/player/rage_mode_script.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "game/player/camerarotate.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "tests/support/probe.h"

namespace {

struct Rage : ::testing::Test {
    eng::LogCapture log;  // the bare player has no mover and says so
    eng::World world;
    eng::PhysicsWorld physics{world};
    game::playercontroller& player = world.CreateObject("Player").AddComponent<game::playercontroller>();
    game::playerrotate& body = player.object().AddComponent<game::playerrotate>();
    eng::SceneObject& camera = world.CreateObject("Camera");
    game::camerarotate& look = camera.AddComponent<game::camerarotate>();
    game::RageMode_Script* rage = nullptr;
    eng::Button* left = nullptr;
    eng::Button* right = nullptr;

    void SetUp() override {
        auto& o = world.CreateObject("Rage");
        o.SetActive(false);
        rage = &o.AddComponent<game::RageMode_Script>();
        left = &world.CreateObject("RageLeft").AddComponent<eng::Button>();
        right = &world.CreateObject("RageRight").AddComponent<eng::Button>();
        rage->RageLeftSetBTN = left;
        rage->RageRightSetBTN = right;
        for (auto* images : {&rage->RageFiller, &rage->RageTEXT, &rage->RageFlare})
            for (int i = 0; i < 2; ++i) {
                eng::Image& image = world.CreateObject("Image").AddComponent<eng::Image>();
                image.SetFillAmount(0.0f);
                images->emplace_back(&image);
            }
        for (const auto& label : rage->RageTEXT) label->object().SetActive(false);
        eng::SceneObject& overlay = world.CreateObject("FireOverlay");
        overlay.SetActive(false);
        rage->FireButtonIMGs = {&overlay};
        eng::Text& countdown = world.CreateObject("Countdown").AddComponent<eng::Text>();
        countdown.object().SetActive(false);
        rage->RageTimeTXT = &countdown;
        rage->PlayerObj = &player.object();
        rage->CameraObj = &camera;
        rage->FrezeTimeDelay = 2;
        o.SetActive(true);
        test::StepFrames(world, 1);
    }

    void ZombieHeadNearby() {
        eng::SceneObject& head = world.CreateObject("Head");
        head.tag = "ZombieHead";
        head.transform().SetPosition({5, 0, 0});
        head.AddComponent<eng::SphereCollider>().radius = 0.3f;
    }
    float Fill() const { return rage->RageFiller[0]->fillAmount(); }
    // From the press to the end of rage, in real seconds.
    double RageLength() {
        const double start = world.clock().realtime();
        left->Click();
        for (int i = 0; i < 60 * 10 && (rage->IsRageSystem || world.clock().realtime() == start); ++i)
            test::StepFrames(world, 1);
        return world.clock().realtime() - start;
    }
};

TEST_F(Rage, TheMeterMovesOnlyPastTheMostDamageSeen) {
    player.hitpoints = 990;  // 10 damage: a fifth of the meter; the fill stops one step past it
    test::StepFrames(world, 30);
    EXPECT_NEAR(Fill(), 0.21f, 0.0111f);
    EXPECT_EQ(rage->RageFiller[1]->fillAmount(), Fill()) << "both fills alike";
    player.hitpoints = 1000;  // healed, then hurt less than before
    test::StepFrames(world, 2);
    player.hitpoints = 995;
    test::StepFrames(world, 30);
    EXPECT_NEAR(Fill(), 0.21f, 0.0111f);
    player.hitpoints = 980;
    test::StepFrames(world, 30);
    EXPECT_NEAR(Fill(), 0.41f, 0.0111f);
    EXPECT_FALSE(left->interactable);
}

TEST_F(Rage, HalfTheHitPointsInOneFrameOffersRageTheFrameAfter) {
    player.hitpoints = 500;
    test::StepFrames(world, 1);
    EXPECT_FALSE(left->interactable) << "the frame that records the damage offers nothing yet";
    test::StepFrames(world, 1);
    EXPECT_TRUE(left->interactable);
    EXPECT_TRUE(right->interactable);
    EXPECT_TRUE(rage->RageTEXT[0]->object().activeSelf());
    EXPECT_FALSE(rage->RageFiller[0]->object().activeSelf());
}

TEST_F(Rage, AFullMeterKeepsNoFillSequenceRunning) {
    const int idle = world.sequenceCount();
    player.hitpoints = 400;
    test::StepFrames(world, 120);
    EXPECT_EQ(Fill(), 1.0f);
    for (int i = 0; i < 60; ++i) {  // hit after hit at a full meter
        player.hitpoints -= 1;
        test::StepFrames(world, 1);
    }
    test::StepFrames(world, 2);
    EXPECT_EQ(world.sequenceCount(), idle);
}

TEST_F(Rage, RageLastsItsSecondsOfRealTimeWhateverTheTimeScale) {
    ZombieHeadNearby();
    const struct {
        int seconds;
        float timeScale;
        double length;
    } cases[] = {{2, 1.0f, 2.2}, {2, 0.1f, 2.2}, {0, 1.0f, 0.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at scale " << c.timeScale);
        rage->FrezeTimeDelay = c.seconds;
        rage->HasRaged = false;
        world.clock().SetTimeScale(c.timeScale);
        EXPECT_NEAR(RageLength(), c.length, 0.05);
    }
    EXPECT_TRUE(log.Contains("Looking At Box"));
    EXPECT_FALSE(log.Contains("No Zombies Found"));
}

TEST_F(Rage, WithNoZombieHeadNearRageEndsWithinASecondAndAFifth) {
    rage->FrezeTimeDelay = 8;
    EXPECT_LE(RageLength(), 1.21);
    EXPECT_TRUE(log.Contains("No Zombies Found"));
}

TEST_F(Rage, RageFreezesTheLookOnceAndGivesItBackLevel) {
    ZombieHeadNearby();
    player.hitpoints = 500;
    test::StepFrames(world, 2);
    camera.transform().localRotation = eng::Euler({20, 0, 0});
    left->Click();
    test::StepFrames(world, 2);
    EXPECT_FALSE(body.enabled());
    EXPECT_FALSE(look.enabled());
    EXPECT_TRUE(rage->FireButtonIMGs[0]->activeSelf());
    EXPECT_TRUE(rage->RageTimeTXT->object().activeSelf());
    EXPECT_FALSE(left->object().activeSelf()) << "both buttons go, so the other one can't start it again";
    EXPECT_FALSE(right->object().activeSelf());
    EXPECT_TRUE(log.Contains("Rage MODE activated"));
    for (int i = 0; i < 60 * 3 && rage->IsRageSystem; ++i) test::StepFrames(world, 1);
    EXPECT_FALSE(rage->IsRageSystem);
    EXPECT_TRUE(body.enabled());
    EXPECT_TRUE(look.enabled());
    EXPECT_EQ(camera.transform().localRotation, eng::Quat(1.0f, 0.0f, 0.0f, 0.0f))
        << "the view comes back level";
    EXPECT_FALSE(rage->FireButtonIMGs[0]->activeSelf());
    EXPECT_TRUE(log.Contains("Rage MODE Deactivated"));
    EXPECT_TRUE(rage->HasRaged);
    test::StepFrames(world, 2);
    EXPECT_FALSE(left->interactable && left->object().activeSelf()) << "offered once per run";
}

}  // namespace
