#include "game/player/health_up_script.h"

#include <string>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/player/playercontroller.h"
#include "game/progress/player_pref_manager.h"
#include "game/progress/pref_keys.h"
#include "game/session/scene_links.h"

namespace game {

void Health_up_script::Fields(eng::FieldList& f) {
    f("HealupDelay", HealupDelay);
    f("HeelthPlusParticals", HeelthPlusParticals);
    f("HealthBTN", HealthBTN);
    f("healLtext", healLtext);
    f("healRtext", healRtext);
    f.Message("HealUP", this, &Health_up_script::HealUP);
}

void Health_up_script::Awake() {
    // Without the preference manager the count starts from the key's default and later heals
    // aren't saved.
    heals_ = PlayerPrefManager::I ? PlayerPrefManager::I->PlayerHeals() : keys::PlayerHeals.absent;
    ShowCount();
}

void Health_up_script::Start() {
    player_ = world().FindObjectOfType<playercontroller>();
    if (!player_) eng::LogError("Health_up_script: no playercontroller in the scene; heals do nothing");
    for (const auto& button : HealthBTN)
        if (button) button->onClick.Add(this, &Health_up_script::HealUP);
}

void Health_up_script::OnDestroy() {
    for (const auto& button : HealthBTN)
        if (button) button->onClick.Remove(this, &Health_up_script::HealUP);
}

void Health_up_script::HealUP() {
    // Refused presses cost nothing: during the delay, without a player, at full health or with no
    // heals left.
    if (!canHeal_ || !player_ || !(player_->hitpoints < player_->maxhitpoints) || heals_ <= 0) return;
    --heals_;
    if (PlayerPrefManager::I) PlayerPrefManager::I->SetPlayerHeals(heals_);
    // Closed before Heal runs, so a quick second press can't spend another heal.
    canHeal_ = false;
    Run(Heal());
    ShowCount();
}

eng::Sequence Health_up_script::Heal() {
    SetActiveIfSet(HeelthPlusParticals, true);
    if (player_) player_->hitpoints = player_->maxhitpoints;
    co_await eng::Wait(HealupDelay);
    SetActiveIfSet(HeelthPlusParticals, false);
    canHeal_ = true;
}

void Health_up_script::ShowCount() {
    const std::string count = std::to_string(heals_);
    if (healLtext) healLtext->text = count;
    if (healRtext) healRtext->text = count;
}

}  // namespace game
