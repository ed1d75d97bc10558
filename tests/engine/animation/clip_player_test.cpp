/*
 * Checks how a ClipPlayer keeps time, samples tracks onto the rig's children and reports bad data.
 * Most tests give the fixture's rig a few clips, start one, step the world a counted number of
 * frames and compare the pose or the playing state with values worked out from 60 frames a second.
 * Two tables drive the rest: one for the exact number of frames a clip lasts, one for clips
 * spoiled in a single way. Clips must be added before they are played by name.
 */
#include "engine/animation/clip_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "tests/engine/animation/animation_fixture.h"

namespace {

using eng::ClipPlayer;
using eng::WrapMode;
using test::Clip;
using test::SlideX;
using test::StepFrames;

// Fires whenever the fire clip is not playing, the way a weapon gates its rate of fire.
struct Trigger : eng::Component {
    // Must be set before the first step, because Update uses it without a check.
    ClipPlayer* player = nullptr;
    std::vector<std::int64_t> shots;
    void Update() override {
        // Once started, the clip itself blocks the next shot, so the gaps in `shots` measure how
        // many frames it counts as playing.
        if (player->IsPlaying("fire")) return;
        player->Play("fire");
        shots.push_back(world().clock().frameCount());
    }
};

struct CadenceCase {
    const char* name;
    float length;  // s
    float speed;
    float timeScale;
    double frame;  // s of real time per frame
    // This is length / (speed × timeScale × frame): the reload in bullet time takes 2.2 / (1 × 0.1
    // × 1/60) = 1320 frames.
    int framesPerShot;
};

class FireCadence : public test::AnimationFixture, public ::testing::WithParamInterface<CadenceCase> {};

TEST_P(FireCadence, OnceClipPlaysForItsLengthToTheFrame) {
    const CadenceCase& c = GetParam();
    eng::AnimationClip fire = Clip("fire", c.length);
    fire.speed = c.speed;
    ClipPlayer& player = AddPlayer({fire});
    auto& trigger = rig.AddComponent<Trigger>();
    trigger.player = &player;
    world.clock().SetTimeScale(c.timeScale);

    // Just enough frames for a third shot on the last one: with 30 frames per shot, 61 steps give
    // shots on 1, 31 and 61. A clip ending one frame early or late would shift the second shot
    // already.
    StepFrames(world, 2 * c.framesPerShot + 1, c.frame);

    const std::int64_t f = c.framesPerShot;
    EXPECT_EQ(trigger.shots, (std::vector<std::int64_t>{1, 1 + f, 1 + 2 * f}));
}

// Lengths such as 0.1 and 1/3 have no exact binary form, and the slowed cases add up thousands of
// tiny steps; rounding must not cost or add a frame in either.
const CadenceCase kCadences[] = {
    {"HalfSecondAt60", 0.5f, 1.0f, 1.0f, 1.0 / 60, 30},
    {"HalfSecondUnderPause", 0.5f, 1.0f, 0.01f, 1.0 / 60, 3000},
    {"DoubleSpeedHalvesIt", 0.5f, 2.0f, 1.0f, 1.0 / 60, 15},
    {"HalfSpeedDoublesIt", 0.25f, 0.5f, 1.0f, 1.0 / 60, 30},
    {"TenthOfASecond", 0.1f, 1.0f, 1.0f, 1.0 / 60, 6},
    {"ThirdOfASecond", 1.0f / 3.0f, 1.0f, 1.0f, 1.0 / 60, 20},
    {"ReloadAt30", 2.2f, 1.0f, 1.0f, 1.0 / 30, 66},
    {"ReloadInBulletTime", 2.2f, 1.0f, 0.1f, 1.0 / 60, 1320},
    {"At144", 0.5f, 1.0f, 1.0f, 1.0 / 144, 72},
};

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, FireCadence, ::testing::ValuesIn(kCadences),
                         [](const auto& info) { return std::string(info.param.name); });

using ClipPlayerTest = test::AnimationFixture;

TEST_F(ClipPlayerTest, LoopKeepsPlayingAndRepeatsItsPose) {
    ClipPlayer& player = AddPlayer({Clip("idle", 0.5f, WrapMode::Loop, {SlideX("Gun", 0.5f, 1.0f)})});
    player.Play("idle");
    StepFrames(world, 15);
    const float early = gun.transform().localPosition.x;
    // Thirty frames are one whole 0.5 s loop, so the pose at 0.75 s must equal the one at 0.25 s.
    StepFrames(world, 30);
    EXPECT_TRUE(player.IsPlaying("idle"));
    EXPECT_NEAR(gun.transform().localPosition.x, early, 1e-4f);
    // The state's time runs on across loops; only the sampled pose wraps.
    EXPECT_NEAR(player.State("idle")->time, 0.75, 1e-5);
}

TEST_F(ClipPlayerTest, PingPongComesBack) {
    ClipPlayer& player = AddPlayer({Clip("sway", 0.5f, WrapMode::PingPong, {SlideX("Gun", 0.5f, 1.0f)})});
    player.Play("sway");
    StepFrames(world, 45);  // 0.75 s: half way back
    // The clip is 0.25 s past its 0.5 s end, so it is sampled at 0.5 - 0.25 = 0.25 s, half of the
    // 1 m slide.
    EXPECT_NEAR(gun.transform().localPosition.x, 0.5f, 1e-4f);
}

TEST_F(ClipPlayerTest, PlayRestartsAndStopsTheOthers) {
    ClipPlayer& player = AddPlayer({Clip("fire", 0.5f), Clip("reload", 1.0f)});
    player.Play("fire");
    StepFrames(world, 20);
    player.Play("fire");
    // Read before any step: Play itself rewinds the clip.
    EXPECT_EQ(player.State("fire")->time, 0.0);
    // That makes 49 frames since the first Play, which would have ended after 30 had the second
    // one not rewound it.
    StepFrames(world, 29);
    EXPECT_TRUE(player.IsPlaying("fire")) << "a restart runs the whole length again";
    StepFrames(world, 1);
    EXPECT_FALSE(player.IsPlaying());

    player.Play("fire");
    player.Play("reload");
    EXPECT_FALSE(player.IsPlaying("fire"));
    EXPECT_TRUE(player.IsPlaying("reload"));
    player.Stop("fire");
    EXPECT_TRUE(player.IsPlaying("reload")) << "stopping a clip that isn't playing changes nothing";
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(ClipPlayerTest, CrossFadeMakesTheNewClipPlayingAtOnceAndBlendsFromThePose) {
    // A single key holds x at 1 throughout, so while the fade runs from x = 0 the gun's x is the
    // blend weight itself.
    eng::ClipTrack hold{"Gun", {{0.0f, eng::Vec3(1, 0, 0), eng::Vec3(0.0f)}}, {}};
    ClipPlayer& player =
        AddPlayer({Clip("idle", 1.0f, WrapMode::Loop), Clip("fire", 0.5f, WrapMode::Once, {hold})});
    player.Play("idle");
    StepFrames(world, 2);

    player.CrossFade("fire", 0.1f);
    EXPECT_TRUE(player.IsPlaying("fire"));
    EXPECT_FALSE(player.IsPlaying("idle"));
    StepFrames(world, 3);  // 0.05 s into a 0.1 s fade
    EXPECT_NEAR(gun.transform().localPosition.x, 0.5f, 1e-3f);
    StepFrames(world, 3);
    EXPECT_NEAR(gun.transform().localPosition.x, 1.0f, 1e-6f);

    player.CrossFade("fire", 0.1f);
    // The six frames since the fade began are kept, 6/60 = 0.1 s; Play would have gone back to 0.
    EXPECT_NEAR(player.State("fire")->time, 0.1, 1e-5) << "cross-fading to the playing clip carries on";
}

TEST_F(ClipPlayerTest, KeyFramesInterpolatePositionAndSlerpRotation) {
    eng::ClipTrack recoil{"Gun/Slide",
                          {{0.0f, eng::Vec3(0, 0, 0), eng::Vec3(0, 0, 0)},
                           {1.0f, eng::Vec3(0, 0, -0.2f), eng::Vec3(0, 90, 0)},
                           {2.0f, eng::Vec3(0, 0, 0), eng::Vec3(0, 90, 0)}},
                          {}};
    ClipPlayer& player = AddPlayer({Clip("fire", 2.0f, WrapMode::Once, {recoil})});
    player.Play("fire");
    StepFrames(world, 30);
    // Half a second lies midway between the first two keys: half of -0.2 m and half of 90 degrees.
    EXPECT_NEAR(slide.transform().localPosition.z, -0.1f, 1e-4f);
    EXPECT_NEAR(slide.transform().localEulerAngles().y, 45.0f, 1e-2f);
    // Compares the rotations themselves, as one rotation can be written with different Euler
    // angles.
    EXPECT_NEAR(eng::Angle(slide.transform().localRotation, eng::Euler({0, 45, 0})), 0.0f, 0.05f);
    StepFrames(world, 60);
    // At 1.5 s the position is midway on its way back from -0.2 to 0.
    EXPECT_NEAR(slide.transform().localPosition.z, -0.1f, 1e-4f);
    StepFrames(world, 30);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_NEAR(slide.transform().localPosition.z, 0.0f, 1e-6f) << "the finishing frame poses the last key";
}

TEST_F(ClipPlayerTest, AlphaKeysFadeTheTargetsImageAndLeaveItsPoseAlone) {
    eng::Image& image = gun.AddComponent<eng::Image>();
    // Moved off the origin so that a track wrongly writing a zero pose would show.
    gun.transform().localPosition = eng::Vec3(2, 0, 0);
    eng::ClipTrack flash{"Gun", {}, {{0.0f, 0.8f}, {0.5f, 0.0f}}};
    // Slide has no Image, which gives Validate its one problem while the flash track of the same
    // clip still plays.
    eng::ClipTrack noImage{"Gun/Slide", {}, {{0.0f, 1.0f}}};
    ClipPlayer& player = AddPlayer({Clip("hit", 0.5f, WrapMode::Once, {flash, noImage})});
    std::vector<std::string> problems;
    player.Validate(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "clips[0].tracks[1].alpha: expected an Image on 'Slide' to fade, found none");

    eng::LogCapture log;
    player.Play("hit");
    EXPECT_TRUE(log.Contains("alpha: no Image on 'Gun/Slide' to fade; track skipped"));
    StepFrames(world, 15);
    // Halfway through the 0.5 s fade, 0.8 has fallen to 0.4.
    EXPECT_NEAR(image.color.a, 0.4f, 1e-3f);
    EXPECT_EQ(gun.transform().localPosition, eng::Vec3(2, 0, 0)) << "a track without pose keys moves nothing";
    StepFrames(world, 20);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(image.color.a, 0.0f) << "a finished fade rests on its last key";
    EXPECT_EQ(image.color.r, 1.0f) << "only the opacity is the clip's";
}

TEST_F(ClipPlayerTest, PlaysItsDefaultClipAutomatically) {
    ClipPlayer& player = AddPlayer({Clip("idle", 1.0f, WrapMode::Loop)});
    // Set after the component was added, so the default clip can't start before the first step.
    player.defaultClip = "idle";
    world.Step(test::kFrame);
    EXPECT_TRUE(player.IsPlaying("idle"));
}

TEST_F(ClipPlayerTest, UnknownClipNameLogsOnceAndIsIgnored) {
    ClipPlayer& player = AddPlayer({Clip("fire", 0.5f)});
    eng::LogCapture log;
    // Nine uses of the wrong name through three different calls must share one log line.
    for (int i = 0; i < 3; ++i) {
        player.Play("fier");
        EXPECT_FALSE(player.IsPlaying("fier"));
        EXPECT_EQ(player.State("fier"), nullptr);
    }
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("'fier'"));
}

TEST(ClipPlayerAlone, WithoutASystemItSaysSoOnceAndAdvancesItself) {
    // A bare world instead of the fixture, so no AnimationSystem is installed; the clip must still
    // last its 30 frames.
    eng::World world;
    eng::LogCapture log;
    auto& player = world.CreateObject("Rig").AddComponent<ClipPlayer>();
    player.clips = {Clip("fire", 0.5f)};
    player.Play("fire");
    StepFrames(world, 29);
    EXPECT_TRUE(player.IsPlaying());
    StepFrames(world, 1);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(log.Count("no AnimationSystem"), 1);
}

struct BadClipCase {
    const char* name;
    // Receives a valid clip and breaks one thing in it, so that Validate finds exactly one
    // problem.
    std::function<void(eng::AnimationClip&)> spoil;
    const char* problem;  // what Validate and the log line name
    bool clipPlays;       // a bad track leaves the rest of the clip playable
};

class BadClip : public test::AnimationFixture, public ::testing::WithParamInterface<BadClipCase> {};

TEST_P(BadClip, IsReportedByValidateAndSkippedWithOneLogLine) {
    const BadClipCase& c = GetParam();
    eng::AnimationClip clip = Clip("fire", 0.5f, WrapMode::Once, {SlideX("Gun", 0.5f, 1.0f)});
    c.spoil(clip);
    ClipPlayer& player = AddPlayer({clip});

    std::vector<std::string> problems;
    player.Validate(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];

    eng::LogCapture log;
    player.Play("fire");
    // Fifteen frames would bring a valid track to x = 0.5, so the 0 checked at the end proves that
    // the bad one was skipped.
    StepFrames(world, 15);
    // A second Play of the same bad clip must not log the problem again.
    player.Play("fire");
    EXPECT_EQ(log.Count(c.problem), 1) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(player.IsPlaying("fire"), c.clipPlays);
    EXPECT_EQ(gun.transform().localPosition.x, 0.0f) << "nothing bad is sampled";
}

// NaN makes every ordered comparison false, so a plain test for speed <= 0 would let it through.
// Swapping the keys puts time 0.5 before 0, and the report names the second key, where the order
// breaks.
const BadClipCase kBadClips[] = {
    {"ZeroLength", [](eng::AnimationClip& c) { c.length = 0.0f; }, "length: expected seconds > 0", false},
    {"NegativeLength", [](eng::AnimationClip& c) { c.length = -1.0f; }, "length: expected seconds > 0",
     false},
    {"UnknownWrapMode", [](eng::AnimationClip& c) { c.wrapMode = static_cast<WrapMode>(9); }, "wrapMode",
     false},
    {"NaNSpeed", [](eng::AnimationClip& c) { c.speed = std::nanf(""); }, "speed", false},
    {"KeysOutOfOrder", [](eng::AnimationClip& c) { std::swap(c.tracks[0].keys[0], c.tracks[0].keys[1]); },
     "keys[1].time", true},
    {"NoSuchChild", [](eng::AnimationClip& c) { c.tracks[0].path = "Gun/Barrel"; }, "Gun/Barrel", true},
};

INSTANTIATE_TEST_SUITE_P(Table, BadClip, ::testing::ValuesIn(kBadClips),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
