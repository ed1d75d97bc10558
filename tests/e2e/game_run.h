#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/frontend/loading_script.h"
#include "game/frontend/sound_manager_script.h"
#include "game/mission/characters_holder_script.h"
#include "game/mission/game_play_script.h"
#include "game/mission/ui_holder_script.h"
#include "game/registry.h"

namespace test {

// Whoever ends a run in the design runs the result sequence on its own object: a civilian, the
// dead-player camera, a failure zone. This stands in for them.
struct Runner : eng::Component {};

// The game as a player starts it: the real content, the splash scene first, headless at the
// fixed frame step, progress in memory. What the player had stored is written before the start.
class GameRun {
  public:
    struct Stored {
        int mode = 0;
        int level = 0;
        int unlocked = 0;
        int cash = 0;
    };

    GameRun() : runtime_(Options()) {}

    // Everything the run logged, from its first frame on (a test's own capture takes over while it lives).
    const eng::LogCapture& log() const { return log_; }

    eng::Runtime& runtime() { return runtime_; }
    eng::World& world() { return runtime_.world(); }
    eng::PreferenceStore& prefs() { return runtime_.prefs(); }
    game::GamePlayScript& controller() { return *game::GamePlayScript::I; }
    game::UIHolderScript& ui() { return *game::UIHolderScript::I; }
    eng::SceneObject& player() { return *game::CharactersHolderScript::I->Player; }

    // A player who accepted the privacy dialog long ago, so the first-run reset keeps all this.
    void Store(const Stored& s) {
        prefs().SetInt("VeryFirstTimeEntery", 1);
        prefs().SetInt("SelectedMode", s.mode);
        prefs().SetInt("SelectedLevel", s.level);
        prefs().SetInt("UnlockLevels", s.unlocked);
        prefs().SetInt("Cash", s.cash);
    }

    // From the splash to the moment the player can act: the gameplay scene loaded, the player
    // scene on top of it, the mission set up.
    void StartMission(const Stored& s) {
        Store(s);
        ASSERT_TRUE(runtime_.scenes().Load("Splash", eng::Scenes::LoadMode::Single));
        ASSERT_TRUE(LoadUntil([] { return PlayerActive(); }))
            << "the mission never handed over to the player";
    }

    // What hit resolution and the enemy agent do for each kill: the counter drops by one, then
    // the dying enemy reports.
    void Kill(int enemies = 1) {
        for (int i = 0; i < enemies; ++i) {
            --controller().EnemiesTokill;
            controller().CheckMissionComplate();
        }
    }
    // Kills that end a level: as many as its target.
    void KillTarget() { Kill(controller().EnemiesTokill); }

    // A civilian's death (2 s) or a failure zone (0 s): the sequence runs on that object.
    eng::SceneObject& Fail(float time, const std::string& who = "Civilian") {
        eng::SceneObject& o = world().CreateObject(who);
        Runner& runner = o.AddComponent<Runner>();
        runner.Run(controller().MissionFailed(time));
        return o;
    }

    static bool PlayerActive() {
        auto* holder = game::CharactersHolderScript::I.get();
        return holder != nullptr && holder->PlayerParent && holder->PlayerParent->activeInHierarchy();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_.Step();
    }
    // At time scale 1, game seconds; frames of 1/60 s.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    // Scenes are read on a background thread, so how many frames a load takes depends on the
    // machine: frames are stepped a millisecond apart until done holds (10 s at most).
    bool LoadUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 10000; ++i) {
            if (done()) return true;
            runtime_.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Until a scene load the last step asked for is over and the scene named is the active one.
    bool LoadedInto(const std::string& scene) {
        return LoadUntil([&] {
            auto* overlay = game::LoadingScript::I.get();
            const eng::Scene* active = world().activeScene();
            return overlay != nullptr && overlay->async && overlay->async->isDone() && active != nullptr &&
                   active->name() == scene;
        });
    }

    // A missing path throws, which the test reports as its failure.
    static eng::SceneObject& Child(const eng::Ref<eng::SceneObject>& parent, const std::string& path) {
        eng::Transform* t = parent->transform().Find(path);
        if (t == nullptr) throw std::runtime_error("no " + path + " under " + parent->Path());
        return t->object();
    }
    static eng::Button& ButtonOf(const eng::Ref<eng::SceneObject>& dialog, const std::string& path) {
        return *Child(dialog, path).GetComponent<eng::Button>();
    }
    static std::string TextOf(const eng::Ref<eng::SceneObject>& dialog, const std::string& path) {
        return Child(dialog, path).GetComponent<eng::Text>()->text;
    }

    int Cash() { return prefs().GetInt("Cash", 0); }
    int StoredLevel() { return prefs().GetInt("SelectedLevel", 0); }
    int Unlocked() { return prefs().GetInt("UnlockLevels", 0); }

  private:
    static eng::RuntimeOptions Options() {
        game::RegisterGameComponents(eng::ComponentRegistry::Global());
        eng::RuntimeOptions o;
        o.contentRoot = FPS_SOURCE_DIR "/content";
        o.seed = 7;
        o.offline = true;
        return o;
    }

    eng::LogCapture log_;  // first in, last out: the runtime logs as it goes
    eng::Runtime runtime_;
};

}  // namespace test
