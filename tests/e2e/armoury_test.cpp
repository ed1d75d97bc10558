// The armoury, tapped as a player taps it: guns browsed without equipping them, bought with
// exactly their price or refused, owned guns equipped; paints shown, stored only when unlocked.
// Its guns are the player's own, framed on the display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "game/frontend/gun_parts_script.h"
#include "game/frontend/item_info_script.h"
#include "game/frontend/weapon_selectin_script.h"
#include "game/player/weaponselector.h"
#include "tests/e2e/game_run.h"
#include "tests/support/temp_dir.h"

namespace {

using test::GameRun;

constexpr const char* kArmoury = "MenuCanvas/ArmouryPanel";
constexpr const char* kDetails = "MenuCanvas/ArmouryPanel/Details";

// The ASSERT returns only from this helper, so a calling test runs on after a failure here.
// StartMenu has to come first, because the tap needs the main menu's button.
void OpenArmoury(GameRun& run) {
    run.Tap("MenuCanvas/MainMenuPanel/ArmouryButton");
    ASSERT_TRUE(run.Shown(kArmoury));
}
// Weapon(4) gives "MenuCanvas/ArmouryPanel/WeaponButton_4". The same number indexes the script's
// data records and appears in the stored key "WeaponUnloked4".
std::string Weapon(int i) {
    return std::string(kArmoury) + "/WeaponButton_" + std::to_string(i);
}
std::string Detail(const char* path) {
    return std::string(kDetails) + "/" + path;
}
// Both lookups are dereferenced unchecked, so the path must name an existing object that carries a
// Text.
std::string TextAt(GameRun& run, const std::string& path) {
    return run.world().Find(path)->GetComponent<eng::Text>()->text;
}
std::string HeaderCash(GameRun& run) {
    return TextAt(run, "MenuCanvas/Header/CashPanel/Cash");
}

TEST(Armoury, ALockedGunIsBrowsedWithItsPriceAndBoughtWithExactlyThatMuch) {
    GameRun run;
    // Exactly the SMG's price, so the purchase must succeed on equality and leave 0.
    run.StartMenu({.cash = 1500});
    OpenArmoury(run);
    EXPECT_TRUE(run.Shown(Detail("SelectButton"))) << "the pistol is owned on the template";
    EXPECT_EQ(HeaderCash(run), "1500");

    run.Tap(Weapon(4));
    EXPECT_EQ(TextAt(run, Detail("WeaponName")), "SMG");
    EXPECT_TRUE(run.Shown(Detail("BuyButton")));
    EXPECT_FALSE(run.Shown(Detail("SelectButton")));
    EXPECT_TRUE(run.Shown(Detail("BuyButton/PricePanel")));
    EXPECT_EQ(TextAt(run, Detail("BuyButton/PricePanel/Price")), "1500");
    EXPECT_TRUE(run.Shown("ArmouryDisplay/SubmachineGun"));
    EXPECT_FALSE(run.Shown("ArmouryDisplay/Pistol"));
    // With a fallback of 0 this holds whether the key is unset or stores the pistol; it fails only
    // once browsing writes another gun.
    EXPECT_EQ(run.prefs().GetInt("EquipedWeapon", 0), 0) << "browsing never equips";

    run.Tap(Detail("BuyButton"));
    EXPECT_EQ(run.Cash(), 0);
    EXPECT_EQ(run.prefs().GetInt("WeaponUnloked4", 0), 1);
    // The fallback of -1 makes a missing key fail as well as a wrong one.
    EXPECT_EQ(run.prefs().GetInt("EquipedWeapon", -1), 4) << "a bought gun is equipped at once";
    EXPECT_TRUE(run.Shown(Detail("SelectButton")));
    EXPECT_FALSE(run.Shown(std::string(Weapon(4)) + "/Lock"));
    EXPECT_EQ(HeaderCash(run), "0") << "the header hears of the purchase";

    // The store held 4 just before, so finding 0 afterwards means the Select button changed it.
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
    EXPECT_EQ(TextAt(run, Detail("Message")), "NOT ENOUGH CASH: 2999 OF 3000") << "said on screen";
    run.Tap(Weapon(0));
    EXPECT_EQ(TextAt(run, Detail("Message")), "") << "gone with the next gun";
}

TEST(Armoury, TheGunInHandReadsEquipped) {
    GameRun run;
    run.prefs().SetInt("WeaponUnloked3", 1);
    run.StartMenu({});
    OpenArmoury(run);
    EXPECT_EQ(TextAt(run, Detail("SelectButton/Label")), "EQUIPPED");
    run.Tap(Weapon(3));
    EXPECT_EQ(TextAt(run, Detail("SelectButton/Label")), "EQUIP");
    run.Tap(Detail("SelectButton"));
    EXPECT_EQ(run.prefs().GetInt("EquipedWeapon", 0), 3);
    EXPECT_EQ(TextAt(run, Detail("SelectButton/Label")), "EQUIPPED");
    run.Tap(Weapon(0));
    EXPECT_EQ(TextAt(run, Detail("SelectButton/Label")), "EQUIP");
}

TEST(Armoury, OwnershipComesFromTheTemplateAndTheStoreAndNeverGoesAway) {
    GameRun run;
    // These are stored before the menu starts, as an earlier session would have left them.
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
    // The guns are numbered 0 to 4, so 9 lies past the end, and 5 likewise lies past the pistol's
    // paints.
    run.prefs().SetInt("EquipedWeapon", 9);
    run.prefs().SetInt("PistolPaints", 5);
    run.StartMenu({});
    OpenArmoury(run);
    EXPECT_EQ(TextAt(run, Detail("WeaponName")), "PISTOL");
    EXPECT_TRUE(run.Shown("ArmouryDisplay/Pistol/Gun/Paint_0"));
    // A count of exactly 1 also catches a warning that repeats, for instance on each redraw.
    EXPECT_EQ(run.log().Count("no weapon 9 in the armoury; showing weapon 0"), 1);
    EXPECT_EQ(run.log().Count("Pistol has no paint 5; showing paint 0"), 1);
    // The fallback to entry 0 is for display only. Writing it back would replace the stored 9 and
    // 5, which these two checks would show.
    EXPECT_EQ(run.prefs().GetInt("EquipedWeapon", -1), 9);
    EXPECT_EQ(run.prefs().GetInt("PistolPaints", -1), 5);
}

// Looks the slide up anew on each call and returns the live renderer, so a test reads the material
// as it is at that moment.
eng::MeshRenderer& PistolSlide(GameRun& run) {
    return *run.world().Find("ArmouryDisplay/Pistol/Gun/Slide")->GetComponent<eng::MeshRenderer>();
}

TEST(Armoury, ALockedPaintIsShownButNotStoredAndAnUnlockedOneIs) {
    const std::string swatches = "ArmouryDisplay/Pistol/PaintButtons/Swatches/";
    {
        // The inner block destroys this run before the second one is built, so the two never exist
        // side by side.
        GameRun run;
        run.StartMenu({});
        OpenArmoury(run);
        run.Tap(swatches + "Paint_1");
        EXPECT_TRUE(run.Shown("ArmouryDisplay/Pistol/Gun/Paint_1"));
        EXPECT_FALSE(run.Shown("ArmouryDisplay/Pistol/Gun/Paint_0"));
        EXPECT_EQ(PistolSlide(run).material.name, "red");
        // Reading 0 against a fallback of -1 means the key exists and holds paint 0, although this
        // test never wrote it.
        EXPECT_EQ(run.prefs().GetInt("PistolPaints", -1), 0) << "a locked paint is only tried on";
    }
    GameRun run;
    // The unlock key is the gun's paint key, then the paint's number, then "Isunlocked"; only this
    // entry differs from the run above.
    run.prefs().SetInt("PistolPaints1Isunlocked", 1);
    run.StartMenu({});
    OpenArmoury(run);
    run.Tap(swatches + "Paint_1");
    EXPECT_EQ(run.prefs().GetInt("PistolPaints", -1), 1);
}

// A locked paint says why it can't be chosen (its lock and price); tried on an owned gun it is
// bought like a gun, kept in the store, and in the player's hand in the next mission and after a
// restart. A paint only tried on goes back to the one the player holds.
TEST(Armoury, ALockedPaintIsBoughtAndKeptAcrossARestart) {
    const std::string swatches = "ArmouryDisplay/Pistol/PaintButtons/Swatches/";
    test::TempDir dir;
    {
        GameRun run(dir.path());
        run.StartMenu({.cash = 800});
        OpenArmoury(run);
        EXPECT_FALSE(run.Shown(swatches + "Paint_0/Lock"));
        EXPECT_TRUE(run.Shown(swatches + "Paint_1/Lock"));
        EXPECT_EQ(TextAt(run, swatches + "Paint_1/Price"), "500");
        EXPECT_TRUE(run.Shown(swatches + "Paint_0/Frame")) << "the paint held is the one framed";

        run.Tap(swatches + "Paint_1");
        EXPECT_TRUE(run.Shown(swatches + "Paint_1/Frame"));
        EXPECT_FALSE(run.Shown(Detail("SelectButton"))) << "no EQUIP for a paint the player does not own";
        EXPECT_TRUE(run.Shown(Detail("BuyButton")));
        EXPECT_EQ(TextAt(run, Detail("BuyButton/PricePanel/Price")), "500");

        run.Tap(Weapon(1));  // moving on puts the held paint back
        run.Tap(Weapon(0));
        EXPECT_TRUE(run.Shown("ArmouryDisplay/Pistol/Gun/Paint_0"));
        EXPECT_TRUE(run.Shown(Detail("SelectButton")));

        run.Tap(swatches + "Paint_1");
        run.Tap(Detail("BuyButton"));
        EXPECT_EQ(run.Cash(), 300);
        EXPECT_EQ(run.prefs().GetInt("PistolPaints1Isunlocked", 0), 1);
        EXPECT_EQ(run.prefs().GetInt("PistolPaints", 0), 1);
        EXPECT_FALSE(run.Shown(swatches + "Paint_1/Lock"));
        EXPECT_EQ(TextAt(run, Detail("SelectButton/Label")), "EQUIPPED");
        EXPECT_EQ(HeaderCash(run), "300");
    }
    GameRun again(dir.path());  // the game started again on the same device
    again.StartMenu({.cash = 300});
    OpenArmoury(again);
    EXPECT_TRUE(again.Shown("ArmouryDisplay/Pistol/Gun/Paint_1")) << "the armoury shows what is held";
    EXPECT_FALSE(again.Shown(swatches + "Paint_1/Lock"));
    game::LoadingScript::I->LoadGamePlaySceneScene();
    ASSERT_TRUE(again.UntilPlayerActive());
    again.Seconds(0.6);
    const eng::SceneObject& pistol =
        again.world().FindObjectOfType<game::weaponselector>()->Weapons[0]->object();
    EXPECT_TRUE(pistol.transform().Find("Paint_1")->object().activeSelf())
        << "the bought paint is in the hand";
}

TEST(Armoury, ThePaintRisesOverThePartsStepByStep) {
    GameRun run;
    run.StartMenu({});
    OpenArmoury(run);
    run.Tap("ArmouryDisplay/Pistol/PaintButtons/Swatches/Paint_1");
    // A reference to the live script, so GunShowinVal below is the value after the 40 frames and
    // not the one at the tap.
    const auto& info =
        *run.world().Find("ArmouryDisplay/Pistol/Gun/Paint_1")->GetComponent<game::itemInfo_Script>();
    // A material without the property would give -1 and fail the first check. At 0.03 a step,
    // staying under 0.2 allows at most 6 steps (0.18), so the paint cannot have jumped to its end.
    const float early = PistolSlide(run).material.GetFloat(eng::Material::kProgress, -1.0f);
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.2f);
    run.Frames(40);
    EXPECT_GT(info.GunShowinVal, 1.0f);
    // 33 steps reach 0.99, which is still below 1, and the 34th reaches 1.02. The limit of 1.04
    // leaves room for rounding but excludes a 35th step at 1.05.
    EXPECT_LT(info.GunShowinVal, 1.04f) << "34 steps of 0.03";
    EXPECT_FLOAT_EQ(PistolSlide(run).material.GetFloat(eng::Material::kProgress, -1.0f), info.GunShowinVal);
}

TEST(Armoury, PropertyValuesReadAsPercentages) {
    struct Case {
        float value;
        // Whole percentages carry no decimals, while 0.333 keeps one.
        const char* text;
    } cases[] = {{1.0f, "100%"}, {0.0f, "0%"}, {0.75f, "75%"}, {0.35f, "35%"}, {0.333f, "33.3%"}};
    for (const Case& c : cases)
        EXPECT_EQ(game::WeaponSelectinScript::PercentText(c.value), c.text) << c.value;

    GameRun run;
    run.StartMenu({});
    OpenArmoury(run);
    // The gun shown on opening has a damage of 0.35, and the label and the bar's fill must both
    // follow from that one value.
    EXPECT_EQ(TextAt(run, Detail("Damage/Percent")), "35%");
    EXPECT_FLOAT_EQ(run.world().Find(Detail("Damage/Frame/Fill"))->GetComponent<eng::Image>()->fillAmount(),
                    0.35f);
}

// Refers to the script's own vector, so the result must not be used once the menu's script is
// gone.
const std::vector<game::WeaponData>& Records(GameRun& run) {
    return run.world().FindObjectOfType<game::WeaponSelectinScript>()->data;
}
// Takes only the "Gun" child, which keeps the rest of the stand, such as its paint buttons, out of
// comparisons and measurements.
eng::SceneObject& DisplayedGun(GameRun& run, int weapon) {
    return GameRun::Child(Records(run)[static_cast<size_t>(weapon)].WeaponObject, "Gun");
}

// What a gun looks like: every drawn part below it, where it sits and how it is coloured.
std::vector<std::string> Looks(const eng::SceneObject& gun) {
    std::vector<std::string> parts;
    // The gun's own path is cut from each part's path below, so the same part gives the same text
    // under the display and in the player's hand.
    const std::string root = gun.Path();
    // Only one gun is on show at a time and all five are compared, so the search has to include
    // inactive parts.
    for (const eng::MeshRenderer* r : gun.GetComponentsInChildren<eng::MeshRenderer>(true)) {
        const eng::Transform& t = r->object().transform();
        char line[256];
        // Positions and scales are relative to the parent, so a part's place does not depend on
        // where the gun is held. Three decimals hide tiny float differences. Rotation and material
        // names are not in the line, so neither is compared.
        std::snprintf(line, sizeof line, "%s %s #%.3f,%.3f,%.3f at %.3f,%.3f,%.3f size %.3f,%.3f,%.3f",
                      r->object().Path().substr(root.size()).c_str(), r->mesh.c_str(), r->color.r, r->color.g,
                      r->color.b, t.localPosition.x, t.localPosition.y, t.localPosition.z, t.localScale.x,
                      t.localScale.y, t.localScale.z);
        parts.emplace_back(line);
    }
    return parts;
}

TEST(Armoury, EachGunIsTheOneItsNumberPutsInTheHandAndLooksTheSameThere) {
    GameRun run;
    run.prefs().SetInt("SmgPaints", 1);
    run.prefs().SetInt("EquipedWeapon", 4);
    run.StartMenu({.mode = 1});
    OpenArmoury(run);
    std::vector<std::vector<std::string>> shown;
    // Kept as text before the load, so the later comparison needs no object from the menu.
    for (int i = 0; i < 5; ++i) shown.push_back(Looks(DisplayedGun(run, i)));

    game::LoadingScript::I->LoadGamePlaySceneScene();
    // The load runs over many frames, and the player's rig can be searched only once it is there.
    ASSERT_TRUE(run.UntilPlayerActive());
    run.Seconds(0.6);  // the equipped gun is drawn half a second in
    const auto& hand = run.world().FindObjectOfType<game::weaponselector>()->Weapons;
    // This must be an ASSERT, because the loop below uses the rig's indexes on the armoury's list.
    ASSERT_EQ(hand.size(), shown.size()) << "one armoury record per slot of the player's rig";
    for (size_t i = 0; i < hand.size(); ++i) {
        SCOPED_TRACE("weapon " + std::to_string(i));
        // Two empty lists would compare equal, so a gun without any drawn part has to fail here.
        EXPECT_FALSE(shown[i].empty());
        EXPECT_EQ(Looks(hand[i]->object()), shown[i]);
    }
    // Slot 4 is the gun stored as equipped before the menu started, and SmgPaints was stored as 1,
    // which accounts for the active Paint_1 and the "jungle" body.
    const eng::SceneObject& smg = hand[4]->object();
    EXPECT_TRUE(smg.activeInHierarchy());
    EXPECT_TRUE(smg.transform().Find("Paint_1")->object().activeSelf()) << "the paint chosen in the armoury";
    EXPECT_EQ(smg.transform().Find("Body")->object().GetComponent<eng::MeshRenderer>()->material.name,
              "jungle");
}

// Where the drawn parts below an object land on the screen.
eng::Rect ScreenBounds(const eng::SceneObject& root, const eng::Camera& camera, eng::Vec2 screen) {
    // Starting from reversed extremes lets the first corner set both bounds. An object with no
    // drawn part keeps them reversed and gives a negative size.
    eng::Vec2 lo(1e9f), hi(-1e9f);
    for (const eng::MeshRenderer* r : root.GetComponentsInChildren<eng::MeshRenderer>())
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner pick -0.5 or 0.5 on each axis: corner 5, binary 101, gives
            // (0.5, -0.5, 0.5). This treats each mesh as filling a unit cube that its transform
            // scales and turns.
            const eng::Vec3 local((corner & 1) - 0.5f, ((corner >> 1) & 1) - 0.5f,
                                  ((corner >> 2) & 1) - 0.5f);
            const eng::Vec3 p =
                camera.WorldToScreenPoint(r->object().transform().TransformPoint(local), screen);
            // Converting to Vec2 drops the depth; only the place on the screen counts.
            lo = glm::min(lo, eng::Vec2(p));
            hi = glm::max(hi, eng::Vec2(p));
        }
    return {lo, hi - lo};
}
bool Inside(const eng::Rect& inner, const eng::Rect& outer) {
    // The comparisons are strict, so a shared edge counts as outside.
    return inner.min.x > outer.min.x && inner.min.y > outer.min.y && inner.max().x < outer.max().x &&
           inner.max().y < outer.max().y;
}

// Each gun sits inside the display's backdrop, which lies between the gun list, the detail panel,
// the header and the gun's paint swatches; and it is large enough to read on a phone.
TEST(Armoury, EveryGunIsFramedOnTheDisplay) {
    GameRun run;
    run.StartMenu({});
    OpenArmoury(run);
    auto rect = [&](const std::string& path) {
        return run.world().Find(path)->GetComponent<eng::UiWidget>()->ScreenRect();
    };
    // The camera projects with the canvas's own screen size, so drawn parts and widgets are
    // measured in the same units.
    const eng::Vec2 screen = run.world().Find("MenuCanvas")->GetComponent<eng::Canvas>()->ScreenSize();
    const eng::Camera& camera = *run.world().Find("MenuCamera")->GetComponent<eng::Camera>();
    // Measured once, as the backdrop serves all the guns; the gun and its paint label are measured
    // again on each pass.
    const eng::Rect backdrop = ScreenBounds(*run.world().Find("ArmouryDisplay/Backdrop"), camera, screen);
    const float left = rect(Weapon(0)).max().x, right = rect(kDetails).min.x;
    // Screen y grows upwards here, so the header's lower edge is its min.y, and the label's upper
    // edge below is its max().y.
    const float top = rect("MenuCanvas/Header").min.y;
    for (int i = 0; i < 5; ++i) {
        run.Tap(Weapon(i));
        const eng::SceneObject& stand = *Records(run)[static_cast<size_t>(i)].WeaponObject;
        SCOPED_TRACE(stand.name);
        const float bottom = rect(stand.Path() + "/PaintButtons/PaintLabel").max().y;
        // First the backdrop must fit the free area between the panels, then the gun must fit the
        // backdrop; together they keep the gun clear of the panels.
        EXPECT_TRUE(Inside(backdrop, {{left, bottom}, {right - left, top - bottom}}));
        const eng::Rect gun = ScreenBounds(DisplayedGun(run, i), camera, screen);
        EXPECT_TRUE(Inside(gun, backdrop))
            << "gun " << gun.min.x << "," << gun.min.y << " to " << gun.max().x << "," << gun.max().y;
        // With a backdrop 1000 wide, a gun must span more than 450.
        EXPECT_GT(gun.size.x, 0.45f * backdrop.size.x) << "too small to read";
    }
}

}  // namespace
