/*
 * Keeps the cash label in step with PlayerPrefManager by listening to its UpdateUI event while
 * enabled. OnEnable also draws once itself, since the label would otherwise stay stale until the
 * next announcement.
 */
#include "game/frontend/header_and_footer_script.h"

#include "engine/core/field_types.h"
#include "game/frontend/front_end_links.h"
#include "game/progress/player_pref_manager.h"

namespace game {

void HeaderAndFooterScript::Fields(eng::FieldList& f) {
    f("Header", Header);
    f("CashText", CashText);
    f.Message("UpdateUI", this, &HeaderAndFooterScript::UpdateUI);
}

void HeaderAndFooterScript::OnEnable() {
    if (PlayerPrefManager* prefs = Progress(TypeName()))
        prefs->UpdateUI.Add(this, &HeaderAndFooterScript::UpdateUI);
    UpdateUI();
}

void HeaderAndFooterScript::OnDisable() {
    // Tests the instance directly instead of calling Progress, so closing the menu without a store
    // logs no second error.
    if (PlayerPrefManager::I) PlayerPrefManager::I->UpdateUI.Remove(this, &HeaderAndFooterScript::UpdateUI);
}

void HeaderAndFooterScript::UpdateUI() {
    if (CashText && PlayerPrefManager::I) CashText->text = std::to_string(PlayerPrefManager::I->Cash());
}

}  // namespace game
