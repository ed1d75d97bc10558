// Sounds are made while a scene loads, never inside a frame: from the first gameplay frame to the
// result dialog of a mission, with its kills and its stings, no clip is rendered.
#include <gtest/gtest.h>

#include "engine/audio/synth.h"
#include "tests/e2e/game_run.h"

namespace {

using test::GameRun;

constexpr int kSecond = 60;  // frames

TEST(ClipPreparation, NoClipIsRenderedFromTheFirstGameplayFrameToTheResultDialog) {
    const struct {
        const char* name;
        bool fail;
    } endings[] = {{"complete", false}, {"failed", true}};
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        GameRun run;
        run.StartMission({.mode = 0, .level = 1, .unlocked = 1, .cash = 0});
        run.Frames(1);
        const std::int64_t rendered = eng::SynthesizedClipCount();
        ASSERT_GT(rendered, 0);

        run.Kill(1);  // a kill sound
        run.Frames(kSecond);
        if (ending.fail)
            run.Fail(2.0f, "DeadPlayerCamera");
        else
            run.KillTarget();
        run.Frames(8 * kSecond);
        const auto& dialog = ending.fail ? run.ui().MissionFailedDialogue : run.ui().MissionCompleteDialogue;
        ASSERT_TRUE(dialog->activeInHierarchy());
        EXPECT_EQ(eng::SynthesizedClipCount(), rendered);
    }
}

}  // namespace
