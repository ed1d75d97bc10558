// The frame loop promises that a run is a function of its seed: the same seed, the same frames.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/scene_dump.h"
#include "tests/e2e/game_run.h"

namespace {

// Every field of every object once the mission has played for a while: enemies walking and
// shooting, agents steering, bodies falling, sequences waiting.
std::string PlayAndDump(int frames) {
    test::GameRun run;
    run.StartMission({.mode = 0, .level = 2});
    for (int i = 0; i < frames; ++i) run.runtime().Step();
    std::string dump;
    for (const char* scene : {"GamePlay", "FinalController"})
        if (const eng::Scene* s = run.world().FindScene(scene)) dump += eng::DumpScene(run.world(), *s);
    return dump + eng::DumpScene(run.world(), run.world().persistentScene());
}

TEST(Determinism, TheGameplaySceneRunTwiceWithOneSeedGivesTheSameDump) {
    const std::string first = PlayAndDump(400);
    const std::string second = PlayAndDump(400);
    ASSERT_FALSE(first.empty());
    if (first == second) return;
    // The first differing line says which field drifted, instead of two pages of JSON.
    size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at]) ++at;
    const size_t line = first.rfind('\n', at) + 1;
    ADD_FAILURE() << "runs part at: " << first.substr(line, first.find('\n', at) - line)
                  << "\n   vs: " << second.substr(line, second.find('\n', at) - line);
}

}  // namespace
