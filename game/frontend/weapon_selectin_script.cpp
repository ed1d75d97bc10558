#include "game/frontend/weapon_selectin_script.h"

#include <sstream>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/frontend/front_end_links.h"
#include "game/frontend/gun_parts_script.h"
#include "game/frontend/item_info_script.h"
#include "game/progress/player_pref_manager.h"
#include "game/session/scene_links.h"

namespace game {

namespace {
void ShowProperty(const WeaponPropertiesUI& ui, const WeaponProperties& property) {
    if (ui.FillImage) ui.FillImage->SetFillAmount(property.Value);
    if (ui.PercentageText) ui.PercentageText->text = WeaponSelectinScript::PercentText(property.Value);
}
}  // namespace

void WeaponSelectinScript::Fields(eng::FieldList& f) {
    f("data", data);
    f("Weapons", Weapons);
    f("DamageUI", DamageUI);
    f("RangeUI", RangeUI);
    f("FireRateUI", FireRateUI);
    f("SpeedUI", SpeedUI);
    f("SelectButton", SelectButton);
    f("SelectButtonText", SelectButtonText);
    f("BuyButton", BuyButton);
    f("MessageText", MessageText);
    f("UnSelectedSprite", UnSelectedSprite);
    f("SelectedSprite", SelectedSprite);
    f("LockedSprite", LockedSprite);
    f("NameText", NameText);
    f("DescriptionText", DescriptionText);
    f("CashPriceText", CashPriceText);
    f("CurrentSelectedWeapon", CurrentSelectedWeapon);
    f.Message("WeaponButton", this, &WeaponSelectinScript::WeaponButton);
    f.Message("CashBuyButton", this, &WeaponSelectinScript::CashBuyButton);
    f.Message("GoldBuyButton", this, &WeaponSelectinScript::GoldBuyButton);
    f.Message("SelectButtonOnClick", this, &WeaponSelectinScript::SelectButtonOnClick);
}

void WeaponSelectinScript::Validate(std::vector<std::string>& problems) const {
    if (data.empty()) problems.push_back("data: expected at least one weapon, found none");
}

// Six significant digits in general form, as a designer reads a percentage: 75%, 100%, 33.3%.
std::string WeaponSelectinScript::PercentText(float value) {
    std::ostringstream text;
    text << value * 100.0f << '%';
    return text.str();
}

WeaponData* WeaponSelectinScript::Current() {
    return ValidWeapon(CurrentSelectedWeapon) ? &data[CurrentSelectedWeapon] : nullptr;
}

void WeaponSelectinScript::Start() {
    PlayerPrefManager* prefs = Progress(TypeName());
    const int stored = prefs != nullptr ? prefs->SelectedWeapon() : 0;
    if (ValidWeapon(stored)) {
        CurrentSelectedWeapon = stored;
    } else {
        // The store keeps what it had; the armoury opens on the first weapon.
        eng::LogWarning("WeaponSelectinScript: no weapon " + std::to_string(stored) +
                        " in the armoury; showing weapon 0");
        CurrentSelectedWeapon = 0;
    }
    UpdateUI();
}

void WeaponSelectinScript::OnEnable() {
    if (PlayerPrefManager* prefs = Progress(TypeName()))
        prefs->UpdateUI.Add(this, &WeaponSelectinScript::UpdateUI);
    for (const WeaponData& w : data)
        if (Gun_parts_Script* gun = GunOf(w)) gun->PaintShown.Add(this, &WeaponSelectinScript::UpdateUI);
    GetUnlockedWeapons();
    Say("");
    UpdateUI();
    SetActiveIfSet(Weapons, true);
}

void WeaponSelectinScript::OnDisable() {
    if (PlayerPrefManager::I) PlayerPrefManager::I->UpdateUI.Remove(this, &WeaponSelectinScript::UpdateUI);
    for (const WeaponData& w : data)
        if (Gun_parts_Script* gun = GunOf(w)) gun->PaintShown.Remove(this, &WeaponSelectinScript::UpdateUI);
    PutBackTriedOnPaint();
    SetActiveIfSet(Weapons, false);
}

Gun_parts_Script* WeaponSelectinScript::GunOf(const WeaponData& weapon) {
    return weapon.WeaponObject ? weapon.WeaponObject->GetComponentInChildren<Gun_parts_Script>(true)
                               : nullptr;
}

int WeaponSelectinScript::TriedOnPaint() {
    const WeaponData* current = Current();
    const Gun_parts_Script* gun = current != nullptr ? GunOf(*current) : nullptr;
    return gun != nullptr && gun->ShowsLockedPaint() ? gun->ShownPaint() : -1;
}

void WeaponSelectinScript::PutBackTriedOnPaint() {
    if (TriedOnPaint() < 0) return;
    GunOf(*Current())->ShowStoredPaint();
}

void WeaponSelectinScript::Say(const std::string& message) {
    if (MessageText) MessageText->text = message;
}

void WeaponSelectinScript::GetUnlockedWeapons() {
    PlayerPrefManager* prefs = PlayerPrefManager::I.get();
    if (prefs == nullptr) return;
    for (int i = 0; i < static_cast<int>(data.size()); ++i)
        if (prefs->GetWeaponStatus(i) == 1) data[i].IsPurchased = true;  // a flag never clears ownership
}

void WeaponSelectinScript::UpdateUI() {
    WeaponData* current = Current();
    if (current == nullptr) return;
    if (NameText) NameText->text = current->Name;
    if (DescriptionText) DescriptionText->text = current->Description;
    ShowProperty(DamageUI, current->Damage);
    ShowProperty(RangeUI, current->Range);
    ShowProperty(FireRateUI, current->FireRate);
    ShowProperty(SpeedUI, current->Speed);
    for (int i = 0; i < static_cast<int>(data.size()); ++i) {
        WeaponData& w = data[i];
        SetActiveIfSet(w.WeaponObject, false);
        const bool isCurrent = i == CurrentSelectedWeapon;
        if (w.ButtonImage)
            w.ButtonImage->sprite = isCurrent       ? SelectedSprite
                                    : w.IsPurchased ? UnSelectedSprite
                                                    : LockedSprite;
        SetActiveIfSet(w.LockImage, !w.IsPurchased);
        if (w.ButtonNameText) w.ButtonNameText->text = w.Name;
    }
    SetActiveIfSet(current->WeaponObject, true);
    const int paint = TriedOnPaint();
    const itemInfo_Script* paintInfo = paint >= 0 ? GunOf(*current)->PaintInfo(paint) : nullptr;
    const bool buying = !current->IsPurchased || paintInfo != nullptr;
    SetActiveIfSet(SelectButton, !buying);
    SetActiveIfSet(BuyButton, buying);
    if (buying && CashPriceText) {
        const bool gun = !current->IsPurchased;
        if (eng::Transform* panel = CashPriceText->transform().parent())
            panel->object().SetActive(!gun || current->Cash.Use);
        CashPriceText->text = std::to_string(gun ? current->Cash.Price : paintInfo->ItemPrice);
    }
    if (!buying) {
        const PlayerPrefManager* prefs = PlayerPrefManager::I.get();
        const bool inHand = prefs != nullptr && prefs->SelectedWeapon() == CurrentSelectedWeapon;
        if (SelectButtonText) SelectButtonText->text = inHand ? "EQUIPPED" : "EQUIP";
        if (auto* button = SelectButton ? SelectButton->GetComponent<eng::Button>() : nullptr)
            button->interactable = !inHand;
    }
}

void WeaponSelectinScript::WeaponButton(int id) {
    if (!ValidWeapon(id)) {
        eng::LogWarning("WeaponSelectinScript: no weapon " + std::to_string(id) + " in the armoury");
        return;
    }
    PutBackTriedOnPaint();
    CurrentSelectedWeapon = id;
    Say("");
    UpdateUI();
}

void WeaponSelectinScript::CashBuyButton() {
    WeaponData* current = Current();
    PlayerPrefManager* prefs = Progress(TypeName());
    if (current == nullptr || prefs == nullptr) return;
    // An owned gun wearing a locked paint buys the paint; otherwise the gun. The price is paid
    // whether or not its panel is shown.
    const int paint = current->IsPurchased ? TriedOnPaint() : -1;
    if (current->IsPurchased && paint < 0) return;  // nothing on show is for sale
    Gun_parts_Script* gun = GunOf(*current);
    const itemInfo_Script* paintInfo = paint >= 0 ? gun->PaintInfo(paint) : nullptr;
    const int price = paintInfo != nullptr ? paintInfo->ItemPrice : current->Cash.Price;
    const std::string what = paintInfo != nullptr ? paintInfo->ItemName + " paint" : current->Name;
    if (prefs->Cash() < price) {
        eng::LogInfo("WeaponSelectinScript: not enough cash for " + what + " (" +
                     std::to_string(prefs->Cash()) + " of " + std::to_string(price) + ")");
        Say("NOT ENOUGH CASH: " + std::to_string(prefs->Cash()) + " OF " + std::to_string(price));
        return;
    }
    prefs->DeductCurrency(price);
    if (paintInfo != nullptr) {
        gun->UnlockPaint(paint);
    } else {
        current->IsPurchased = true;
        prefs->WeaponUnlocked(CurrentSelectedWeapon);
    }
    prefs->SetSelectedWeapon(CurrentSelectedWeapon);
    Say("");
    UpdateUI();
    prefs->UpdateAllUI();
}

void WeaponSelectinScript::SelectButtonOnClick() {
    if (PlayerPrefManager* prefs = Progress(TypeName())) prefs->SetSelectedWeapon(CurrentSelectedWeapon);
    UpdateUI();
}

}  // namespace game
