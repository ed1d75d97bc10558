/*
 * Simulates application starts over a preference store and checks which values survive them. A
 * start puts the store on a new world, configures a manager in a scene that is not yet active and
 * then activates the scene, at which point the manager resets or overrides the stored values. The
 * stored acceptance flag decides whether progress is reset, and test values are applied after
 * that. Since the values live in the store and not in the manager, a later start, or a second
 * manager, sees and changes the same ones.
 */
#include "game/progress/player_pref_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <unistd.h>

#include "tests/support/probe.h"
#include "tests/support/temp_dir.h"

namespace {

using game::PlayerPrefManager;
namespace keys = game::keys;

// One application start: a fresh world over the device's store, with the splash scene's
// progress object configured as a level designer would and then created.
struct AppStart {
    // The world uses the store without owning it, so the store has to be declared before an
    // AppStart and outlive it.
    eng::World world;
    PlayerPrefManager* manager;

    explicit AppStart(eng::PreferenceStore& store,
                      const std::function<void(PlayerPrefManager&)>& configure = {}) {
        // The store must be on the world before the manager is created, because the manager reads
        // and writes it while starting up.
        world.SetService(&store);
        manager = &AddManager(configure);
    }

    // Can be called again on the same world to add a second manager. That one destroys its own
    // object, so the returned reference must not be used after the next step.
    PlayerPrefManager& AddManager(const std::function<void(PlayerPrefManager&)>& configure = {}) {
        eng::Scene& scene = world.CreateScene("Splash");
        eng::SceneObject& o = world.CreateObject("PlayerPrefManager", &scene);
        auto& m = o.AddComponent<PlayerPrefManager>();
        // Runs before the scene is activated; fields set later would miss the start-up that writes
        // them to the store.
        if (configure) configure(m);
        world.ActivateScene(scene);
        return m;
    }
};

TEST(PlayerPrefManager, FreshInstallReadsTheFirstRunValues) {
    auto store = eng::PreferenceStore::InMemory();
    AppStart app(*store);
    PlayerPrefManager& p = *PlayerPrefManager::I;
    EXPECT_EQ(p.Cash(), 0);
    EXPECT_EQ(p.SelectedMode(), 0);
    EXPECT_EQ(p.SelectedLevel(), 0);
    EXPECT_EQ(p.UnlockLevels(), 0);
    EXPECT_EQ(p.Music(), 1.0f);
    EXPECT_EQ(p.Sensitivity(), 10.0f);
    EXPECT_EQ(p.SelectedWeapon(), 0);
    EXPECT_EQ(p.VeryFirstTimeEntery(), 0) << "only accepting the privacy dialog sets it";
    // Written, not merely absent: a reader with another default sees them too.
    EXPECT_EQ(store->GetFloat("Music"), 1.0f);
    EXPECT_EQ(store->GetFloat("Player_MoveSpeed"), 10.0f);
}

TEST(PlayerPrefManager, KeysNoComponentWritesReadAsListed) {
    auto store = eng::PreferenceStore::InMemory();
    AppStart app(*store);
    struct Case {
        game::IntKey key;
        const char* name;
        // The value a read must give when the store has no entry under the key.
        int absent;
    };
    // The names are the stored format, odd spellings included: changing one would make values
    // saved under the old name read as absent. The built keys show where the number goes, after
    // the prefix for weapon 7 but in front for slot 3.
    const Case cases[] = {
        {keys::PlayerHeals, "Player_Heals", 15},
        {keys::PrimaryWeaponID, "PrimaryWeaponID", 0},
        {keys::FirstAccept, "FirstAccept", 0},
        {keys::InsulinTutorial, "insulinTutorial", 0},
        {keys::HaveHealthKit, "haveHealthKit", 0},
        {keys::WeaponUnloked(7), "WeaponUnloked7", 0},
        {keys::GunPaints("AK47"), "AK47Paints", 0},
        {keys::GunPaintIsUnlocked("AK47", 2), "AK47Paints2Isunlocked", 0},
        {keys::SlotIsGunUnlocked(3), "3IsGunUnlocked", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(game::Read(*store, c.key), c.absent) << c.name;
    }
}

TEST(PlayerPrefManager, BeforeAcceptanceEveryStartResetsProgress) {
    auto store = eng::PreferenceStore::InMemory();
    // Progress is present but the acceptance flag is not, so this start still counts as a first
    // run and replaces 300, 4 and 0.25 with 0, 0 and 1.
    store->SetInt("Cash", 300);
    store->SetInt("UnlockLevels", 4);
    store->SetFloat("Music", 0.25f);
    AppStart app(*store);
    EXPECT_EQ(PlayerPrefManager::I->Cash(), 0);
    EXPECT_EQ(PlayerPrefManager::I->UnlockLevels(), 0);
    EXPECT_EQ(PlayerPrefManager::I->Music(), 1.0f);
}

TEST(PlayerPrefManager, AfterAcceptanceARestartKeepsEverything) {
    const test::TempDir dir("fps-progress");
    {
        // The block closes the first world and store before the directory is opened again, so the
        // second half can only see what reached the disk.
        auto store = eng::PreferenceStore::Open(dir.path());
        AppStart app(*store);
        PlayerPrefManager& p = *PlayerPrefManager::I;
        // Without this flag the second start would count as a first run and reset everything set
        // below.
        p.SetVeryFirstTimeEntery(1);
        p.SetCash(1250);
        p.SetSelectedMode(1);
        p.SetSelectedLevel(3);
        p.SetUnlockLevels(3);
        p.SetMusic(0.4f);
        p.SetSensitivity(6.5f);
        p.SetSelectedWeapon(2);
        // Despite its name this is a setter: it marks weapon 2 as unlocked, which GetWeaponStatus
        // later reports as 1.
        p.WeaponUnlocked(2);
    }
    {
        auto store = eng::PreferenceStore::Open(dir.path());
        AppStart app(*store);
        PlayerPrefManager& p = *PlayerPrefManager::I;
        EXPECT_EQ(p.Cash(), 1250);
        EXPECT_EQ(p.SelectedMode(), 1);
        EXPECT_EQ(p.SelectedLevel(), 3);
        EXPECT_EQ(p.UnlockLevels(), 3);
        // An exact comparison: the float must come back from disk without any rounding.
        EXPECT_EQ(p.Music(), 0.4f);
        EXPECT_EQ(p.Sensitivity(), 6.5f);
        EXPECT_EQ(p.SelectedWeapon(), 2);
        EXPECT_EQ(p.GetWeaponStatus(2), 1);
    }
}

TEST(PlayerPrefManager, TestValuesWinOverStoredAndFirstRunValuesAtEveryStart) {
    auto store = eng::PreferenceStore::InMemory();
    // Marks the install as accepted, so in the loop the overrides compete with the stored 999 and
    // not with a first-run reset.
    store->SetInt("VeryFirstTimeEntery", 1);
    store->SetInt("Cash", 999);
    auto overrides = [](PlayerPrefManager& m) {
        m.UseTestValues = true;
        m.cash = 250;
        m.weapon = 3;
        m.mode = 2;
        m.level = 5;
    };
    for (int start = 0; start < 2; ++start) {
        AppStart app(*store, overrides);
        EXPECT_EQ(PlayerPrefManager::I->Cash(), 250);
        EXPECT_EQ(PlayerPrefManager::I->SelectedWeapon(), 3);
        EXPECT_EQ(PlayerPrefManager::I->SelectedMode(), 2);
        EXPECT_EQ(PlayerPrefManager::I->SelectedLevel(), 5);
        // Leaves 10 in the store for the next round, so the second start has to write 250 again
        // rather than find it there.
        PlayerPrefManager::I->SetCash(10);
    }
    // Back to a first run: the reset sets cash to 0, and the result is 250 only if the overrides
    // are written afterwards.
    store->SetInt("VeryFirstTimeEntery", 0);
    AppStart fresh(*store, overrides);
    EXPECT_EQ(PlayerPrefManager::I->Cash(), 250) << "overrides come after the first-run reset";
}

TEST(PlayerPrefManager, CurrencyAndWeaponsAreUnchecked) {
    auto store = eng::PreferenceStore::InMemory();
    AppStart app(*store);
    PlayerPrefManager& p = *PlayerPrefManager::I;
    p.SetCash(300);
    // 300 - 500 is stored as -200 without clamping or refusal, so a caller must check the balance
    // before deducting.
    p.DeductCurrency(500);
    EXPECT_EQ(p.Cash(), -200);
    p.WeaponUnlocked(7);
    EXPECT_EQ(p.GetWeaponStatus(7), 1);
    EXPECT_EQ(p.GetWeaponStatus(8), 0);
    EXPECT_EQ(store->GetInt("WeaponUnloked7"), 1);
}

TEST(PlayerPrefManager, ALaterDuplicateDestroysItsOwnObjectButStillWritesItsValues) {
    auto store = eng::PreferenceStore::InMemory();
    AppStart app(*store);
    PlayerPrefManager* first = PlayerPrefManager::I.get();
    PlayerPrefManager& second = app.AddManager([](PlayerPrefManager& m) {
        m.UseTestValues = true;
        m.cash = 40;
    });
    // Taken while the duplicate still exists; after the step, only this reference can tell that
    // the object is gone.
    eng::Ref<eng::SceneObject> secondObject(second.object());
    app.world.Step(test::kFrame);
    EXPECT_EQ(PlayerPrefManager::I.get(), first);
    EXPECT_FALSE(secondObject);
    // The first manager was never given 40. It reads the shared store, where the duplicate left
    // its value before going away.
    EXPECT_EQ(first->Cash(), 40);
    // The surviving manager has moved out of the splash scene it was created in, so it does not
    // depend on that scene staying loaded.
    EXPECT_EQ(first->object().scene(), &app.world.persistentScene());
}

// A menu screen that subscribes while it is enabled, as the header and the armoury do.
struct Screen : eng::Component {
    std::vector<std::string>* calls = nullptr;
    std::string label;
    // Adding and removing name the same object and method, so disabling a screen takes out exactly
    // its own subscription.
    void OnEnable() override { PlayerPrefManager::I->UpdateUI.Add(this, &Screen::Redraw); }
    void OnDisable() override { PlayerPrefManager::I->UpdateUI.Remove(this, &Screen::Redraw); }
    void Redraw() { calls->push_back(label); }
};

TEST(PlayerPrefManager, UpdateAllUICallsEnabledScreensInSubscriptionOrder) {
    auto store = eng::PreferenceStore::InMemory();
    AppStart app(*store);
    PlayerPrefManager::I->UpdateAllUI();  // nobody listening: nothing happens

    std::vector<std::string> calls;
    auto addScreen = [&](const char* label) -> Screen& {
        eng::SceneObject& o = app.world.CreateObject(label);
        // The screen is filled in before it joins the object, so the list and label are already
        // set when it is enabled and subscribes.
        auto s = std::make_unique<Screen>();
        s->calls = &calls;
        s->label = label;
        return static_cast<Screen&>(o.AddComponent(std::move(s)));
    };
    Screen& header = addScreen("Header");
    Screen& armoury = addScreen("Armoury");
    Screen& settings = addScreen("Settings");
    PlayerPrefManager::I->UpdateAllUI();
    EXPECT_EQ(calls, (std::vector<std::string>{"Header", "Armoury", "Settings"}));

    // Redraws append to the list, so the first round's three labels must go before the second is
    // compared.
    calls.clear();
    // Two ways of leaving are covered: the armoury is deactivated but still exists, and the
    // settings screen is destroyed. Both must have unsubscribed by the time of the next update,
    // which leaves only the header.
    armoury.object().SetActive(false);
    app.world.Destroy(&settings.object());
    app.world.Step(test::kFrame);
    PlayerPrefManager::I->UpdateAllUI();
    EXPECT_EQ(calls, (std::vector<std::string>{"Header"}));
    (void)header;
}

}  // namespace
