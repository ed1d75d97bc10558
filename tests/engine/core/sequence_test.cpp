/*
 * Runs coroutine sequences on a component, steps the world by hand and checks on which frame each
 * piece of work happens. Most tests start a sequence with Run, advance with StepFrames and compare
 * the marks it left, where each mark joins a label to the frame count, so one comparison covers
 * both order and timing. Others look at the world's sequence count, a call counter or the log to
 * see that a sequence has ended.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/support/probe.h"

namespace {

using eng::Sequence;
using eng::World;
using test::StepFrames;

// Needs no members, because Run, Invoke and StopSequence come from the component base.
struct Runner : eng::Component {};

struct SequenceFixture : ::testing::Test {
    // Members initialise in declaration order, and host needs world just as runner needs host, so
    // these three lines must keep their order.
    World world;
    eng::SceneObject& host = world.CreateObject("Host");
    Runner& runner = host.AddComponent<Runner>();
    std::vector<std::string> marks;

    // Frame count at the moment each mark is written, to check waits to the frame.
    void Mark(const std::string& what) {
        marks.push_back(what + "@" + std::to_string(world.clock().frameCount()));
    }
};

TEST_F(SequenceFixture, RunsToItsFirstWaitAtOnceThenResumesOnTheFrameTheWaitEnds) {
    // The fixture comes in as a parameter because parameters are stored in the coroutine frame,
    // while captures stay in the lambda object, which would have to outlive the sequence.
    auto seq = [](SequenceFixture& f) -> Sequence {
        f.Mark("begin");
        co_await eng::Wait(0.5f);
        f.Mark("half");
        co_await eng::NextFrame();
        f.Mark("next");
    };
    // Run executes the body up to its first wait before it returns, hence begin@0. At 60 steps a
    // second the 0.5 s wait ends on frame 30.
    runner.Run(seq(*this));
    StepFrames(world, 40);
    EXPECT_EQ(marks, (std::vector<std::string>{"begin@0", "half@30", "next@31"}));
}

TEST_F(SequenceFixture, ScaledWaitStretchesUnderPauseButRealtimeWaitDoesNot) {
    auto scaled = [](SequenceFixture& f) -> Sequence {
        co_await eng::Wait(5.0f);
        f.Mark("scaled");
    };
    auto real = [](SequenceFixture& f) -> Sequence {
        co_await eng::WaitRealtime(5.0f);
        f.Mark("real");
    };
    // Each step of 1/60 s now adds only 1/6000 s of scaled time, so 5 scaled seconds take 30000
    // steps while 5 real seconds take 300.
    world.clock().SetTimeScale(0.01f);
    runner.Run(scaled(*this));
    runner.Run(real(*this));
    StepFrames(world, 300, 1.0 / 60.0);  // 5 s of real time
    EXPECT_EQ(marks, (std::vector<std::string>{"real@300"}));
    // Stops on frame 29999, one short of the end, so rounding that builds up over the long wait
    // shows if it moves the result by a single frame.
    StepFrames(world, 30000 - 300 - 1, 1.0 / 60.0);
    EXPECT_EQ(marks.size(), 1u) << "just short of 500 s of real time";
    StepFrames(world, 1, 1.0 / 60.0);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1], "scaled@30000");
}

TEST_F(SequenceFixture, NestedSequencesResumeTheirCaller) {
    auto inner = [](SequenceFixture& f) -> Sequence {
        co_await eng::Wait(0.1f);
        f.Mark("inner");
    };
    // The caller resumes in the same frame its inner sequence ends, and the second 0.1 s wait
    // starts right there, giving frames 6 and 12 with no frame lost between them.
    auto outer = [inner](SequenceFixture& f) -> Sequence {
        co_await inner(f);
        f.Mark("outer");
        co_await inner(f);
        f.Mark("done");
    };
    runner.Run(outer(*this));
    StepFrames(world, 20);
    EXPECT_EQ(marks, (std::vector<std::string>{"inner@6", "outer@6", "inner@12", "done@12"}));
}

TEST_F(SequenceFixture, DeactivationStopsItForGoodButDisablingTheComponentDoesNot) {
    auto ticker = [](SequenceFixture& f) -> Sequence {
        for (;;) {
            co_await eng::NextFrame();
            f.Mark("tick");
        }
    };
    runner.Run(ticker(*this));
    runner.SetEnabled(false);
    StepFrames(world, 2);
    EXPECT_EQ(marks.size(), 2u);
    host.SetActive(false);
    host.SetActive(true);  // coming back does not bring the sequence back
    StepFrames(world, 3);
    EXPECT_EQ(marks.size(), 2u);
    // A count of zero shows the sequence was dropped, not merely paused, when the object went
    // inactive.
    EXPECT_EQ(world.sequenceCount(), 0);
}

TEST_F(SequenceFixture, DestroyingTheRunnerObjectStopsItAndFreesTheFrame) {
    // The coroutine frame owns a copy of this pointer, so the use count tells whether the frame
    // has been freed: 2 while it is suspended, 1 once it is gone.
    auto holder = std::make_shared<int>(7);
    auto seq = []([[maybe_unused]] std::shared_ptr<int> keep) -> Sequence {
        for (;;) co_await eng::Wait(1.0f);
    };
    runner.Run(seq(holder));
    EXPECT_EQ(holder.use_count(), 2);
    world.Destroy(&host);
    StepFrames(world, 2);
    EXPECT_EQ(holder.use_count(), 1);
}

TEST_F(SequenceFixture, SequenceThatDeactivatesItsOwnObjectEndsCleanly) {
    auto seq = [](SequenceFixture& f) -> Sequence {
        co_await eng::NextFrame();
        // The sequence is running while its own object goes inactive, so its frame must survive
        // until the next wait suspends it.
        f.host.SetActive(false);
        f.Mark("after");  // still runs to the next wait, like any code after a call
        co_await eng::NextFrame();
        f.Mark("never");
    };
    runner.Run(seq(*this));
    StepFrames(world, 4);
    EXPECT_EQ(marks, (std::vector<std::string>{"after@1"}));
}

TEST_F(SequenceFixture, WaitUntilChecksOncePerFrame) {
    int counter = 0;
    auto seq = [&counter](SequenceFixture& f) -> Sequence {
        // The predicate counts its own calls, so finishing on frame 3 means one check on each of
        // frames 1, 2 and 3. An extra check at the start would give ready@2.
        co_await eng::WaitUntil([&counter] { return ++counter >= 3; });
        f.Mark("ready");
    };
    runner.Run(seq(*this));
    StepFrames(world, 5);
    EXPECT_EQ(marks, (std::vector<std::string>{"ready@3"}));
}

TEST_F(SequenceFixture, InvokeRepeatingKeepsItsCadenceWithoutDrift) {
    std::vector<long> frames;
    // The first call is due at 1 s, frame 60, then one every 30 frames up to frame 660, which
    // makes 21. Timing each call from a late predecessor would push the later ones off these
    // frames.
    runner.InvokeRepeating([&] { frames.push_back(static_cast<long>(world.clock().frameCount())); }, 1.0f,
                           0.5f);
    StepFrames(world, 60 * 11);
    ASSERT_EQ(frames.size(), 21u);
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 60 + 30 * static_cast<long>(i)) << i;
}

TEST_F(SequenceFixture, InvokeRunsOnceAfterTheDelayAndCanBeStopped) {
    int calls = 0;
    runner.Invoke([&] { ++calls; }, 0.25f);
    // Adds 100 so the total tells the failures apart: 101 if the stopped call still ran, 2 if the
    // other ran twice.
    const eng::SequenceId cancelled = runner.Invoke([&] { calls += 100; }, 0.25f);
    runner.StopSequence(cancelled);
    StepFrames(world, 30);
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceFixture, AnErrorInsideASequenceIsLoggedAndEndsIt) {
    auto seq = [](SequenceFixture& f) -> Sequence {
        co_await eng::NextFrame();
        eng::Ref<eng::SceneObject> empty;
        // Going through an empty Ref throws in the middle of a step. The step has to absorb it,
        // log one line and remove the sequence, so the remaining frames add no further lines.
        f.Mark(empty->name);
    };
    eng::LogCapture log;
    runner.Run(seq(*this));
    StepFrames(world, 3);
    EXPECT_EQ(log.Count("Error in"), 1);
    EXPECT_EQ(world.sequenceCount(), 0);
}

TEST_F(SequenceFixture, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
    auto seq = []() -> Sequence { co_await eng::NextFrame(); };
    host.SetActive(false);
    eng::LogCapture log;
    // A refused start returns id 0.
    EXPECT_EQ(runner.Run(seq()), 0u);
    EXPECT_TRUE(log.Contains("inactive"));
}

}  // namespace
