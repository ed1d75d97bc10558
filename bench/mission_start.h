#pragma once

// Gameplay benchmarks start their missions the way a player does (the splash, the main menu, its
// play button) and send the town's walkers along the same street crossings.

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/navigation/nav_agent.h"
#include "engine/runtime/runtime.h"
#include "game/mission/characters_holder_script.h"
#include "game/session/loading_script.h"

namespace bench {

inline bool PlayerActive() {
    auto* holder = game::CharactersHolderScript::I.get();
    return holder != nullptr && holder->PlayerParent && holder->PlayerParent->activeInHierarchy();
}

// Steps until done holds, a millisecond apart (background reads), 10 s at most.
inline bool StepUntil(eng::Runtime& runtime, const std::function<bool()>& done) {
    for (int i = 0; i < 10000 && !done(); ++i) {
        runtime.Step(eng::Runtime::kFixedFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// The stored mission of mode 0, started from the splash as the game does; false when the player
// never became active.
inline bool StartMission(eng::Runtime& runtime, int level) {
    runtime.prefs().SetInt("VeryFirstTimeEntery", 1);
    runtime.prefs().SetInt("SelectedLevel", level);
    runtime.scenes().Load("Splash", eng::Scenes::LoadMode::Single);
    const bool inMenu = StepUntil(runtime, [&] {
        auto* overlay = game::LoadingScript::I.get();
        const eng::Scene* active = runtime.world().activeScene();
        return overlay != nullptr && overlay->async && overlay->async->isDone() && active != nullptr &&
               active->name() == "MainMenu";
    });
    if (!inMenu) return false;
    game::LoadingScript::I->LoadGamePlaySceneScene();
    return StepUntil(runtime, PlayerActive);
}

// Street points the walkers cross the town between.
inline const std::vector<eng::Vec3> kCrossings = {{-20, 0, -20}, {20, 0, -20}, {-20, 0, 20}, {20, 0, 20},
                                                  {-60, 0, -60}, {60, 0, -60}, {-60, 0, 60}, {60, 0, 60},
                                                  {0, 0, -60},   {0, 0, 60},   {-60, 0, 0},  {60, 0, 0}};

// Each walker to its next crossing of this round.
inline void SendWalking(const std::vector<eng::NavAgent*>& walkers, int round) {
    for (size_t i = 0; i < walkers.size(); ++i)
        if (walkers[i] != nullptr)
            walkers[i]->SetDestination(
                kCrossings[(i * 5 + static_cast<size_t>(round) * 7) % kCrossings.size()]);
}

}  // namespace bench
