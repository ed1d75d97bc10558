#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pointer_router.h"
#include "game/mission/characters_holder_script.h"
#include "game/mission/game_play_script.h"
#include "game/mission/ui_holder_script.h"
#include "game/registry.h"
#include "game/session/loading_script.h"
#include "game/session/sound_manager_script.h"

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

    GameRun() : runtime_(Options(std::nullopt)) {}
    // Progress kept in a data directory, as on a phone, so a second run sees what the first stored.
    explicit GameRun(const std::filesystem::path& dataDir) : runtime_(Options(dataDir)) {}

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

    // From the splash to the main menu, its first frame drawn.
    void StartMenu(const Stored& s) {
        Store(s);
        ASSERT_TRUE(runtime_.scenes().Load("Splash", eng::Scenes::LoadMode::Single));
        ASSERT_TRUE(LoadedInto("MainMenu")) << "the splash never reached the main menu";
        Frames(1);
    }

    // A finger pressed and lifted on the middle of the widget at that path ("Root/Child", active
    // objects only), through the interface's pointer routing as on a phone; then a frame. Fails
    // the test when the path is not shown or something else on screen takes the press.
    void Tap(const std::string& path) { TapAt(path, eng::Vec2(0.5f)); }
    // At a fraction of the widget's rectangle from its bottom-left corner (a slider's value).
    // A full-screen advertisement in the way is closed first, as a player closes it.
    void TapAt(const std::string& path, eng::Vec2 fraction) {
        DismissAds();
        Press(path, fraction);
    }
    // The press alone, with nothing closed first.
    void Press(const std::string& path, eng::Vec2 fraction) {
        eng::SceneObject* target = world().Find(path);
        if (target == nullptr || target->GetComponent<eng::UiWidget>() == nullptr) {
            ADD_FAILURE() << path << " is not shown";
            return;
        }
        const eng::Rect r = target->GetComponent<eng::UiWidget>()->ScreenRect();
        const eng::Vec2 at = r.min + r.size * fraction;
        eng::UiPointerRouter router(world());
        const eng::UiWidget* took = router.PressAt(at);
        if (took == nullptr || !took->object().transform().IsChildOf(target->transform()))
            ADD_FAILURE() << "the tap on " << path << " landed on "
                          << (took != nullptr ? took->object().Path() : std::string("nothing"));
        router.ReleaseAt(at);
        Frames(1);
    }
    // A full-screen advertisement covers the game until its close control appears (a few seconds
    // of real time); then the player closes it. At most 20 s of frames.
    void DismissAds() {
        for (int i = 0; i < 1200 && Shown("AdScreen/FullScreenAd"); ++i) {
            if (Shown("AdScreen/FullScreenAd/Close"))
                Press("AdScreen/FullScreenAd/Close", eng::Vec2(0.5f));
            else
                Frames(1);
        }
    }
    // The object at that path is on screen.
    bool Shown(const std::string& path) {
        const eng::SceneObject* o = world().Find(path);
        return o != nullptr && o->activeInHierarchy();
    }

    // From the splash to the moment the player can act: the main menu, the gameplay scene
    // loaded (as the menu's play buttons load it), the player scene on top of it, the mission
    // set up.
    void StartMission(const Stored& s) {
        Store(s);
        ASSERT_TRUE(runtime_.scenes().Load("Splash", eng::Scenes::LoadMode::Single));
        ASSERT_TRUE(LoadedInto("MainMenu")) << "the splash never reached the main menu";
        game::LoadingScript::I->LoadGamePlaySceneScene();
        ASSERT_TRUE(UntilPlayerActive()) << "the mission never handed over to the player";
    }

    // Up to the gameplay scene's load, as the menu's play button starts it; the mission sets
    // itself up in the frames that follow.
    void OpenMission(const Stored& s) {
        Store(s);
        ASSERT_TRUE(runtime_.scenes().Load("Splash", eng::Scenes::LoadMode::Single));
        ASSERT_TRUE(LoadedInto("MainMenu")) << "the splash never reached the main menu";
        game::LoadingScript::I->LoadGamePlaySceneScene();
    }

    // Through the intro flight to the moment the player can act. The flight runs on game time,
    // which stands still under a full-screen advertisement: its close control is tapped, as a
    // player would.
    bool UntilPlayerActive() {
        return LoadUntil([this] {
            CloseAdIfShowing();
            return PlayerActive();
        });
    }
    // Taps a full-screen advertisement's close control (it does nothing until the control shows).
    void CloseAdIfShowing() {
        eng::Services& ads = runtime_.services();
        const bool showing = (ads.mediation && ads.mediation->ShowingFullScreen()) ||
                             (ads.fallback && ads.fallback->ShowingFullScreen());
        if (showing && ads.screen()) ads.screen()->CloseClicked();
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
    static eng::RuntimeOptions Options(std::optional<std::filesystem::path> dataDir) {
        game::RegisterGameComponents(eng::ComponentRegistry::Global());
        eng::RuntimeOptions o;
        o.dataDir = std::move(dataDir);
        o.contentRoot = FPS_SOURCE_DIR "/content";
        o.seed = 7;
        o.offline = true;
        return o;
    }

    eng::LogCapture log_;  // first in, last out: the runtime logs as it goes
    eng::Runtime runtime_;
};

}  // namespace test
