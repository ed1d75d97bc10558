/*
 * Checks how an Animator stores typed parameters and uses them to pick a state from an ordered
 * table. AnimatorTest declares one parameter of each kind on the fixture's rig; StateTableTest
 * adds a ClipPlayer and six states that name its clips. The state tests set parameters, step the
 * world and then read the current state, as the choice is made during the step and not in the
 * setters. Misspelt names, wrong kinds and conditions that can't fit must be reported once and not
 * on each frame.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/animation/animation_fixture.h"

namespace {

using eng::Animator;
using eng::ConditionMode;
using eng::ParameterKind;
using test::StepFrames;

struct AnimatorTest : test::AnimationFixture {
    Animator& animator = rig.AddComponent<Animator>();

    AnimatorTest() {
        // Grounded starts true, so the Jump state of the table below doesn't hold until a test
        // clears it.
        animator.parameters = {{"Speed", ParameterKind::Float},
                               {"Grounded", ParameterKind::Bool, true},
                               {"Weapon", ParameterKind::Int},
                               {"Fire", ParameterKind::Trigger}};
    }
};

TEST_F(AnimatorTest, DampedFloatConvergesWithoutOvershootAtAnyFrameRate) {
    const double rates[] = {30, 60, 144};
    std::vector<float> atHalfSecond;
    for (double rate : rates) {
        // Without a damping time the value is set at once, which starts every rate from 0.
        animator.SetFloat("Speed", 0.0f);
        const float dt = static_cast<float>(1.0 / rate);
        float previous = 0.0f;
        for (int frame = 1; frame <= static_cast<int>(2 * rate); ++frame) {
            // The damping happens in the setter from the dt passed in, so the world isn't stepped.
            // Two seconds are ten damping times of 0.2 s, long enough to come within 0.001 of the
            // target.
            animator.SetFloat("Speed", 1.0f, 0.2f, dt);
            const float v = animator.GetFloat("Speed");
            ASSERT_GE(v, previous) << rate << " fps, frame " << frame;
            ASSERT_LE(v, 1.0f) << rate << " fps, frame " << frame;
            previous = v;
            // Half a second is frame 15, 30 or 72, so each rate adds one sample, in the order of
            // `rates`.
            if (frame == static_cast<int>(rate / 2)) atHalfSecond.push_back(v);
        }
        EXPECT_NEAR(previous, 1.0f, 1e-3f) << rate << " fps";
    }
    EXPECT_NEAR(atHalfSecond[0], atHalfSecond[2], 0.01f) << "the same curve at 30 and 144 fps";
    EXPECT_GT(atHalfSecond[1], 0.9f);
}

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepTheirKinds) {
    EXPECT_TRUE(animator.GetBool("Grounded"));
    animator.SetInteger("Weapon", 3);
    animator.SetBool("Grounded", false);
    EXPECT_EQ(animator.GetInteger("Weapon"), 3);
    EXPECT_FALSE(animator.GetBool("Grounded"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterLogsOncePerName) {
    eng::LogCapture log;
    // The steps between the calls make sure the report is held back across frames and not just
    // within one.
    for (int i = 0; i < 10; ++i) {
        animator.SetFloat("Sped", 1.0f);
        world.Step(test::kFrame);
    }
    // Speed is declared as a Float: reading it as a Bool gives false and one line, even when asked
    // twice.
    EXPECT_FALSE(animator.GetBool("Speed"));
    EXPECT_FALSE(animator.GetBool("Speed"));
    // One line for the unknown name and one for the mistyped one.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Count("'Sped'"), 1);
    EXPECT_EQ(log.Count("it is a Float"), 1);
    EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
}

struct StateTableTest : AnimatorTest {
    eng::ClipPlayer& player = AddPlayer({});

    StateTableTest() {
        using C = eng::AnimatorCondition;
        // The order is the priority. Run has to stand before Walk, as a speed of 0.8 meets both
        // thresholds, and Idle comes last because it has no conditions and so takes whatever is
        // left.
        animator.states = {{"Jump", "jump", {C{"Grounded", ConditionMode::IfNot}}},
                           {"Shoot", "fire", {C{"Fire", ConditionMode::If}}},
                           {"Run", "run", {C{"Speed", ConditionMode::Greater, 0.5f}}},
                           {"Walk", "walk", {C{"Speed", ConditionMode::Greater, 0.1f}}},
                           {"Aim", "aim", {C{"Weapon", ConditionMode::Equals, 2}}},
                           {"Idle", "idle", {}}};
        for (const char* clip : {"jump", "run", "walk", "aim", "idle"})
            player.clips.push_back(test::Clip(clip, 1.0f, eng::WrapMode::Loop));
        // Unlike the looping clips this one plays once, so a state that waits for its clip can
        // end.
        player.clips.push_back(test::Clip("fire", 0.25f));
    }
};

struct Pick {
    bool grounded;
    float speed;
    int weapon;
    const char* state;
    const char* clip;
};

TEST_F(StateTableTest, FirstStateWhoseConditionsHoldIsCurrentAndPlaysItsClip) {
    // The last row shows the order at work: with speed 0.3 and weapon 2, Run fails at 0.5, Walk
    // holds at 0.1, and Aim is never reached although its condition holds too.
    const Pick picks[] = {
        {true, 0.0f, 0, "Idle", "idle"}, {true, 0.8f, 0, "Run", "run"}, {false, 0.8f, 0, "Jump", "jump"},
        {true, 0.3f, 0, "Walk", "walk"}, {true, 0.0f, 2, "Aim", "aim"}, {true, 0.3f, 2, "Walk", "walk"},
    };
    for (const Pick& p : picks) {
        animator.SetBool("Grounded", p.grounded);
        animator.SetFloat("Speed", p.speed);
        animator.SetInteger("Weapon", p.weapon);
        world.Step(test::kFrame);
        EXPECT_EQ(animator.currentState(), p.state) << p.grounded << " " << p.speed << " " << p.weapon;
        EXPECT_TRUE(player.IsPlaying(p.clip)) << p.state;
    }
}

TEST_F(StateTableTest, TriggerIsConsumedByTheTransitionItCauses) {
    world.Step(test::kFrame);
    animator.SetTrigger("Fire");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        world.Step(test::kFrame);
        seen.push_back(animator.currentState());
    }
    // Shoot lasts one frame because entering it uses up the trigger; a trigger left set would keep
    // choosing it on every step.
    EXPECT_EQ(seen, (std::vector<std::string>{"Shoot", "Idle", "Idle"}));

    // A trigger reset before the next step must leave no trace.
    animator.SetTrigger("Fire");
    animator.ResetTrigger("Fire");
    world.Step(test::kFrame);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(StateTableTest, FinishClipStateHoldsUntilItsClipHasPlayedOut) {
    animator.states[1].finishClip = true;  // Shoot, with the 0.25 s fire clip
    world.Step(test::kFrame);
    animator.SetTrigger("Fire");
    int shootFrames = 0;
    for (int i = 0; i < 30; ++i) {
        world.Step(test::kFrame);
        shootFrames += animator.currentState() == "Shoot";
    }
    // At 60 frames a second 0.25 s is 15 frames. The trigger is gone after the first of them, so
    // the other 14 come from finishClip alone.
    EXPECT_EQ(shootFrames, 15) << "exactly the frames its 0.25 s clip plays";
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_TRUE(player.IsPlaying("idle"));
}

TEST_F(StateTableTest, DisabledAnimatorHoldsItsState) {
    world.Step(test::kFrame);
    animator.SetEnabled(false);
    // The value is stored even while the animator is disabled, so the first step after enabling it
    // sees 1.0 > 0.5 and picks Run.
    animator.SetFloat("Speed", 1.0f);
    StepFrames(world, 3);
    EXPECT_EQ(animator.currentState(), "Idle");
    animator.SetEnabled(true);
    world.Step(test::kFrame);
    EXPECT_EQ(animator.currentState(), "Run");
}

TEST_F(StateTableTest, ImpossibleConditionsAreReportedOnce) {
    using C = eng::AnimatorCondition;
    animator.states.insert(animator.states.begin(), {"Crouch", "", {C{"Crouching", ConditionMode::If}}});
    // Inserted in front of Crouch, so Sprint is states[0], Crouch is states[1] and Idle has moved
    // from 5 to 7, the indices the messages name.
    animator.states.insert(animator.states.begin(),
                           {"Sprint", "", {C{"Grounded", ConditionMode::Greater, 0.5f}}});
    animator.states.back().clip = "idel";  // Idle's clip, mistyped

    std::vector<std::string> problems;
    animator.Validate(problems);
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "states[0].conditions[0].mode: expected a mode that reads a Bool parameter, found Greater",
                  "states[1].conditions[0].parameter: expected a declared parameter, found 'Crouching'",
                  "states[7].clip: expected a clip of the object's ClipPlayer, found 'idel'"}));

    eng::LogCapture log;
    StepFrames(world, 3);
    // Three problems over three frames give three lines, not nine.
    EXPECT_EQ(log.Count("Animator on 'Rig': "), 3);
    // Grounded is true and compares as 1 > 0.5, so Sprint, now first in the table, wins.
    EXPECT_EQ(animator.currentState(), "Sprint") << "a mode that doesn't fit still compares the value";
}

}  // namespace
