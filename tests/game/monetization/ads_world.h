#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "engine/services/scripted_ad_network.h"
#include "engine/services/services.h"
#include "game/monetization/ads_linker.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/ads_wrapper_script.h"
#include "game/monetization/fallback_ads.h"
#include "game/monetization/on_rewarded_complete.h"
#include "game/monetization/random_ads.h"
#include "game/monetization/remote_values.h"
#include "game/progress/player_pref_manager.h"
#include "tests/support/probe.h"

namespace test {

// The splash scene's advertising group as the content builds it (linker on the root; remote
// values with the wrapper, the inactive ad manager, the fallback network, the reward handler and
// the disabled timed sequence below it) over scripted services, plus the progress store.
struct AdsWorld {
    // Every unit has its own text, so a recorded call shows which network and which format it was
    // meant for.
    static constexpr const char* kInterstitial = "inter-unit";
    static constexpr const char* kRewarded = "rewarded-unit";
    static constexpr const char* kFallbackInterstitial = "fb-inter";
    static constexpr const char* kFallbackBanner = "fb-banner";
    static constexpr const char* kFallbackRewarded = "fb-rewarded";

    // Declared before the world, which holds only a raw pointer to it. Members are destroyed in
    // reverse order, so the store is still there while the components go.
    std::unique_ptr<eng::PreferenceStore> store = eng::PreferenceStore::InMemory();
    eng::Services services;  // outlives the world: components unsubscribe when they go
    eng::World world;
    // These point at objects owned by `services`. They are valid as long as it keeps the same
    // instances, so a test must not replace a service and go on using them.
    eng::ScriptedRemoteConfig* remote = nullptr;
    eng::ScriptedAdNetwork* mediation = nullptr;
    eng::ScriptedAdNetwork* fallback = nullptr;
    eng::RecordingAnalytics* analytics = nullptr;

    // The components and objects below belong to the world. A pointer here is left dangling if a
    // test destroys what it refers to.
    game::AdsLinker* linker = nullptr;
    game::RemoteValues* values = nullptr;
    game::AdsWrapperScript* wrapper = nullptr;
    game::AdsManager* manager = nullptr;
    game::FallbackAds* fallbackAds = nullptr;
    game::OnRewardedComplete* reward = nullptr;
    game::RandomAds* random = nullptr;
    eng::SceneObject* countDown = nullptr;
    eng::Scene* scene = nullptr;

    // The fetch answers with `origin` and `answer` at the first frame.
    explicit AdsWorld(eng::ConfigOrigin origin = eng::ConfigOrigin::Remote,
                      nlohmann::json answer = nlohmann::json::object()) {
        auto r = std::make_unique<eng::ScriptedRemoteConfig>();
        // The answer is set before the services are installed, so it is waiting when the first
        // fetch is made.
        r->SetNextAnswer(origin, std::move(answer));
        // The raw pointer is taken before the move, because `r` is null afterwards. The object
        // itself stays where it is, so the pointer remains good. The other three services follow
        // the same pattern.
        remote = r.get();
        services.remoteConfig = std::move(r);
        auto m = std::make_unique<eng::ScriptedAdNetwork>();
        mediation = m.get();
        services.mediation = std::move(m);
        auto f = std::make_unique<eng::ScriptedAdNetwork>();
        fallback = f.get();
        services.fallback = std::move(f);
        auto a = std::make_unique<eng::RecordingAnalytics>();
        analytics = a.get();
        services.analytics = std::move(a);
        // A long run of one letter is easy to search for, which lets a test prove that the key
        // does not appear in the log.
        services.settings.sdkKey = std::string(86, 'k');
        services.settings.mediationInterstitialId = kInterstitial;
        services.settings.mediationRewardedId = kRewarded;
        services.settings.mediationBannerId = "banner-unit";
        services.settings.fallbackInterstitialId = kFallbackInterstitial;
        services.settings.fallbackBannerId = kFallbackBanner;
        services.settings.fallbackRewardedId = kFallbackRewarded;
        world.SetService(store.get());
        // Done before any component exists, so no start-up code can run without its services.
        services.Install(world);

        // Set before the first call of Child, which creates its objects in this scene.
        scene = &world.CreateScene("Splash");
        world.CreateObject("PlayerPrefManager", scene).AddComponent<game::PlayerPrefManager>();
        eng::SceneObject& root = world.CreateObject("Ads", scene);
        linker = &root.AddComponent<game::AdsLinker>();
        eng::SceneObject& rv = Child(root, "RemoteValues");
        values = &rv.AddComponent<game::RemoteValues>();
        wrapper = &rv.AddComponent<game::AdsWrapperScript>();
        eng::SceneObject& am = Child(root, "AdsManager");
        // Switched off before the manager is attached, so the manager is at no moment active while
        // the group is still being built.
        am.SetActive(false);
        manager = &am.AddComponent<game::AdsManager>();
        fallbackAds = &Child(root, "FallbackAds").AddComponent<game::FallbackAds>();
        reward = &Child(root, "RewardHandler").AddComponent<game::OnRewardedComplete>();
        eng::SceneObject& ra = Child(root, "RandomAds");
        random = &ra.AddComponent<game::RandomAds>();
        // Disabled before the scene is activated, so the timed sequence does not begin along with
        // the rest.
        random->SetEnabled(false);
        countDown = &Child(ra, "CountDown");
        countDown->SetActive(false);

        // All links are in place before ActivateScene, so a component that follows one as it
        // starts does not find it empty.
        linker->AdManager = manager;
        linker->RemoteScript = values;
        linker->RandomSequence = random;
        values->AdManager = manager;
        values->FallbackManager = fallbackAds;
        wrapper->remoteValues = values;
        random->CountDown = countDown;
        world.ActivateScene(*scene);
    }

    eng::SceneObject& Child(eng::SceneObject& parent, const char* name) {
        eng::SceneObject& o = world.CreateObject(name, scene);
        o.transform().SetParent(&parent.transform(), false);
        return o;
    }

    void Frames(int n) { StepFrames(world, n); }
    // Real seconds at 60 frames each, rounded to the nearest frame: 0.01 becomes 0.6 + 0.5 and is
    // cut to 1 frame. The time scale is not considered, so at 0.01 a call with 100 runs 6000
    // frames but only one second of game time.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    // The mediation SDK initialised and both full-screen formats loaded and ready.
    void MediationReady() {
        // The frames let start-up finish first. Readiness is then set directly and no Loaded
        // notice is pushed, so code that reacts to that notice has not run.
        Frames(3);
        mediation->SetReady(eng::AdFormat::Interstitial, kInterstitial, true);
        mediation->SetReady(eng::AdFormat::Rewarded, kRewarded, true);
    }
    // A store in which nothing was ever paid has no such key and reads as 0.
    int Cash() const { return store->GetInt("Cash", 0); }
};

}  // namespace test
