#include "game/frontend/weapon_selectin_script.h"

#include <sstream>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/frontend/front_end_links.h"
#include "game/progress/player_pref_manager.h"
#include "game/session/scene_links.h"

namespace game {

namespace {
// Fill and text come from the same 0..1 value, so they can't disagree; a bar may have either
// reference unset.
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
    f("BuyButton", BuyButton);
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

// Null when the index fits no entry, which includes an empty catalogue, so callers test it before
// use.
WeaponData* WeaponSelectinScript::Current() {
    return ValidWeapon(CurrentSelectedWeapon) ? &data[CurrentSelectedWeapon] : nullptr;
}

void WeaponSelectinScript::Start() {
    // Without a progress store the armoury opens on weapon 0. With no weapons at all, 0 is invalid
    // too, and UpdateUI then returns without drawing.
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
    // Unlocks are merged before the redraw; the other way round, a weapon unlocked while the
    // screen was hidden would still be drawn as locked.
    GetUnlockedWeapons();
    UpdateUI();
    SetActiveIfSet(Weapons, true);
}

void WeaponSelectinScript::OnDisable() {
    // Undoes the subscription made in OnEnable, so that the store doesn't redraw a hidden armoury
    // and showing it again doesn't subscribe twice.
    if (PlayerPrefManager::I) PlayerPrefManager::I->UpdateUI.Remove(this, &WeaponSelectinScript::UpdateUI);
    SetActiveIfSet(Weapons, false);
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
        // Each model is hidden here and the current one is shown after the loop, so exactly that
        // one remains even if entries share a model.
        SetActiveIfSet(w.WeaponObject, false);
        const bool isCurrent = i == CurrentSelectedWeapon;
        // Being current outranks ownership: a locked weapon under inspection gets SelectedSprite,
        // and its lock image still marks it as locked.
        if (w.ButtonImage)
            w.ButtonImage->sprite = isCurrent       ? SelectedSprite
                                    : w.IsPurchased ? UnSelectedSprite
                                                    : LockedSprite;
        SetActiveIfSet(w.LockImage, !w.IsPurchased);
        if (w.ButtonNameText) w.ButtonNameText->text = w.Name;
    }
    SetActiveIfSet(current->WeaponObject, true);
    SetActiveIfSet(SelectButton, current->IsPurchased);
    SetActiveIfSet(BuyButton, !current->IsPurchased);
    if (!current->IsPurchased && CashPriceText) {
        // The price's parent is switched by Cash.Use, but the text is written either way.
        if (eng::Transform* panel = CashPriceText->transform().parent())
            panel->object().SetActive(current->Cash.Use);
        CashPriceText->text = std::to_string(current->Cash.Price);
    }
}

void WeaponSelectinScript::WeaponButton(int id) {
    // The id comes from a button message, so it is checked before it becomes the index; a bad one
    // leaves the current weapon in place.
    if (!ValidWeapon(id)) {
        eng::LogWarning("WeaponSelectinScript: no weapon " + std::to_string(id) + " in the armoury");
        return;
    }
    CurrentSelectedWeapon = id;
    UpdateUI();
}

void WeaponSelectinScript::CashBuyButton() {
    WeaponData* current = Current();
    PlayerPrefManager* prefs = Progress(TypeName());
    if (current == nullptr || prefs == nullptr) return;
    // The price is paid whether or not its panel is shown.
    const int price = current->Cash.Price;
    // A balance equal to the price is enough: with a price of 300, 300 cash buys and 299 is
    // refused.
    if (prefs->Cash() < price) {
        eng::LogInfo("WeaponSelectinScript: not enough cash for " + current->Name + " (" +
                     std::to_string(prefs->Cash()) + " of " + std::to_string(price) + ")");
        return;
    }
    prefs->DeductCurrency(price);
    // Ownership is set on the entry as well as in the store, so the redraw below already swaps the
    // buy button for the equip button. A purchase also equips the weapon.
    current->IsPurchased = true;
    prefs->WeaponUnlocked(CurrentSelectedWeapon);
    prefs->SetSelectedWeapon(CurrentSelectedWeapon);
    UpdateUI();
    prefs->UpdateAllUI();
}

void WeaponSelectinScript::SelectButtonOnClick() {
    if (PlayerPrefManager* prefs = Progress(TypeName())) prefs->SetSelectedWeapon(CurrentSelectedWeapon);
}

}  // namespace game
