// The armoury, tapped as a player taps it: guns browsed without equipping them, bought with
// exactly their price or refused, owned guns equipped; paints shown, stored only when unlocked.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/mesh_renderer.h"
#include "game/frontend/gun_parts_script.h"
#include "game/frontend/item_info_script.h"
#include "game/frontend/weapon_selectin_script.h"
#include "tests/e2e/game_run.h"

namespace {

using test::GameRun;

constexpr const char* kArmoury = "MenuCanvas/ArmouryPanel";
constexpr const char* kDetails = "MenuCanvas/ArmouryPanel/Details";

void OpenArmoury(GameRun& run) {
    run.Tap("MenuCanvas/MainMenuPanel/ArmouryButton");
    ASSERT_TRUE(run.Shown(kArmoury));
}
std::string Weapon(int i) {
    return std::string(kArmoury) + "/WeaponButton_" + std::to_string(i);
}
std::string Detail(const char* path) {
    return std::string(kDetails) + "/" + path;
}
std::string TextAt(GameRun& run, const std::string& path) {
    return run.world().Find(path)->GetComponent<eng::Text>()->text;
}
std::string HeaderCash(GameRun& run) {
    return TextAt(run, "MenuCanvas/Header/CashPanel/Cash");
}

TEST(Armoury, ALockedGunIsBrowsedWithItsPriceAndBoughtWithExactlyThatMuch) {
    GameRun run;
    run.StartMenu({.cash = 1500});
    OpenArmoury(run);
    EXPECT_TRUE(run.Shown(Detail("SelectButton"))) << "the pistol is owned on the template";
    EXPECT_EQ(HeaderCash(run), "1500");

    run.Tap(Weapon(1));
    EXPECT_EQ(TextAt(run, Detail("WeaponName")), "SMG");
    EXPECT_TRUE(run.Shown(Detail("BuyButton")));
    EXPECT_FALSE(run.Shown(Detail("SelectButton")));
    EXPECT_TRUE(run.Shown(Detail("BuyButton/PricePanel")));
    EXPECT_EQ(TextAt(run, Detail("BuyButton/PricePanel/Price")), "1500");
    EXPECT_TRUE(run.Shown("ArmouryDisplay/Smg"));
    EXPECT_FALSE(run.Shown("ArmouryDisplay/Pistol"));
    EXPECT_EQ(run.prefs().GetInt("EquipedWeapon", 0), 0) << "browsing never equips";

    run.Tap(Detail("BuyButton"));
    EXPECT_EQ(run.Cash(), 0);
    EXPECT_EQ(run.prefs().GetInt("WeaponUnloked1", 0), 1);
    EXPECT_EQ(run.prefs().GetInt("EquipedWeapon", -1), 1) << "a bought gun is equipped at once";
    EXPECT_TRUE(run.Shown(Detail("SelectButton")));
    EXPECT_FALSE(run.Shown(std::string(Weapon(1)) + "/Lock"));
    EXPECT_EQ(HeaderCash(run), "0") << "the header hears of the purchase";

    run.Tap(Weapon(0));
    run.Tap(Detail("SelectButton"));
    EXPECT_EQ(run.prefs().GetInt("EquipedWeapon", 0), 0);
}

TEST(Armoury, OneCashShortBuysNothing) {
    GameRun run;
    run.StartMenu({.cash = 2999});
    OpenArmoury(run);
    run.Tap(Weapon(2));
    run.Tap(Detail("BuyButton"));
    EXPECT_EQ(run.Cash(), 2999);
    EXPECT_EQ(run.prefs().GetInt("WeaponUnloked2", 0), 0);
    EXPECT_EQ(run.prefs().GetInt("EquipedWeapon", 0), 0);
    EXPECT_TRUE(run.Shown(Detail("BuyButton")));
    EXPECT_TRUE(run.log().Contains("not enough cash for SHOTGUN"));
}

TEST(Armoury, OwnershipComesFromTheTemplateAndTheStoreAndNeverGoesAway) {
    GameRun run;
    run.prefs().SetInt("WeaponUnloked0", 0);  // the template owns the pistol whatever this says
    run.prefs().SetInt("WeaponUnloked3", 1);
    run.prefs().SetInt("WeaponUnloked4", 2);  // only exactly 1 is bought
    run.StartMenu({});
    OpenArmoury(run);
    const auto& data = run.world().FindObjectOfType<game::WeaponSelectinScript>()->data;
    EXPECT_TRUE(data[0].IsPurchased);
    EXPECT_TRUE(data[3].IsPurchased);
    EXPECT_FALSE(data[4].IsPurchased);
    EXPECT_FALSE(run.Shown(Weapon(0) + "/Lock"));
    EXPECT_FALSE(run.Shown(Weapon(3) + "/Lock"));
    EXPECT_TRUE(run.Shown(Weapon(4) + "/Lock"));
}

TEST(Armoury, StoredIndexesOutsideTheArmouryShowTheFirstEntryAndKeepTheStore) {
    GameRun run;
    run.prefs().SetInt("EquipedWeapon", 9);
    run.prefs().SetInt("PistolPaints", 5);
    run.StartMenu({});
    OpenArmoury(run);
    EXPECT_EQ(TextAt(run, Detail("WeaponName")), "PISTOL");
    EXPECT_TRUE(run.Shown("ArmouryDisplay/Pistol/Paint_0"));
    EXPECT_EQ(run.log().Count("no weapon 9 in the armoury; showing weapon 0"), 1);
    EXPECT_EQ(run.log().Count("Pistol has no paint 5; showing paint 0"), 1);
    EXPECT_EQ(run.prefs().GetInt("EquipedWeapon", -1), 9);
    EXPECT_EQ(run.prefs().GetInt("PistolPaints", -1), 5);
}

eng::MeshRenderer& PistolBody(GameRun& run) {
    return *run.world().Find("ArmouryDisplay/Pistol/Body")->GetComponent<eng::MeshRenderer>();
}

TEST(Armoury, ALockedPaintIsShownButNotStoredAndAnUnlockedOneIs) {
    const std::string swatches = "ArmouryDisplay/Pistol/PaintButtons/Swatches/";
    {
        GameRun run;
        run.StartMenu({});
        OpenArmoury(run);
        run.Tap(swatches + "Paint_1");
        EXPECT_TRUE(run.Shown("ArmouryDisplay/Pistol/Paint_1"));
        EXPECT_FALSE(run.Shown("ArmouryDisplay/Pistol/Paint_0"));
        EXPECT_EQ(PistolBody(run).material.name, "red");
        EXPECT_EQ(run.prefs().GetInt("PistolPaints", -1), 0) << "a locked paint is only tried on";
    }
    GameRun run;
    run.prefs().SetInt("PistolPaints1Isunlocked", 1);
    run.StartMenu({});
    OpenArmoury(run);
    run.Tap(swatches + "Paint_1");
    EXPECT_EQ(run.prefs().GetInt("PistolPaints", -1), 1);
}

TEST(Armoury, ThePaintRisesOverThePartsStepByStep) {
    GameRun run;
    run.StartMenu({});
    OpenArmoury(run);
    run.Tap("ArmouryDisplay/Pistol/PaintButtons/Swatches/Paint_1");
    const auto& info =
        *run.world().Find("ArmouryDisplay/Pistol/Paint_1")->GetComponent<game::itemInfo_Script>();
    const float early = PistolBody(run).material.GetFloat(eng::Material::kProgress, -1.0f);
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.2f);
    run.Frames(40);
    EXPECT_GT(info.GunShowinVal, 1.0f);
    EXPECT_LT(info.GunShowinVal, 1.04f) << "34 steps of 0.03";
    EXPECT_FLOAT_EQ(PistolBody(run).material.GetFloat(eng::Material::kProgress, -1.0f), info.GunShowinVal);
}

TEST(Armoury, PropertyValuesReadAsPercentages) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{1.0f, "100%"}, {0.0f, "0%"}, {0.75f, "75%"}, {0.35f, "35%"}, {0.333f, "33.3%"}};
    for (const Case& c : cases)
        EXPECT_EQ(game::WeaponSelectinScript::PercentText(c.value), c.text) << c.value;

    GameRun run;
    run.StartMenu({});
    OpenArmoury(run);
    EXPECT_EQ(TextAt(run, Detail("Damage/Percent")), "35%");
    EXPECT_FLOAT_EQ(run.world().Find(Detail("Damage/Frame/Fill"))->GetComponent<eng::Image>()->fillAmount(),
                    0.35f);
}

}  // namespace
