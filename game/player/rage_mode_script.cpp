#include "game/player/rage_mode_script.h"

#include <algorithm>
#include <string>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/player/camerarotate.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"

namespace game {

namespace {

void SetActive(const eng::Ref<eng::SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}
template <class Widget>
void SetActive(const eng::Ref<Widget>& w, bool on) {
    if (w) w->object().SetActive(on);
}
template <class Widget>
void SetAllActive(const std::vector<eng::Ref<Widget>>& all, bool on) {
    for (const auto& w : all) SetActive(w, on);
}

std::string TwoDigits(int v) {
    return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

}  // namespace

void RageMode_Script::Fields(eng::FieldList& f) {
    f("RageLeftSetBTN", RageLeftSetBTN).Required();
    f("RageRightSetBTN", RageRightSetBTN).Required();
    f("RageFiller", RageFiller);
    f("RageTEXT", RageTEXT);
    f("RageFlare", RageFlare);
    f("FireButtonIMGs", FireButtonIMGs);
    f("FrezeTimeDelay", FrezeTimeDelay).Min(0).Unit("s");
    f("RageTimeTXT", RageTimeTXT);
    f("PlayerObj", PlayerObj).Required();
    f("CameraObj", CameraObj).Required();
    f("IsRageSystem", IsRageSystem);
    f("LastisKilled", LastisKilled);
    f("HasRaged", HasRaged);
    f.Message("RageModeSystem", this, &RageMode_Script::StartRage);
}

void RageMode_Script::Validate(std::vector<std::string>& problems) const {
    const std::pair<const char*, std::size_t> pairs[] = {
        {"RageFiller", RageFiller.size()}, {"RageTEXT", RageTEXT.size()}, {"RageFlare", RageFlare.size()}};
    for (const auto& [name, size] : pairs)
        if (size != 2)
            problems.push_back(std::string(name) + ": expected 2 images, found " + std::to_string(size));
}

bool RageMode_Script::Ready() const {
    return controller_ && !HasRaged && RageKills >= controller_->maxhitpoints * kReadyShare;
}

void RageMode_Script::Start() {
    ReportProblems();
    TimerX1 = FrezeTimeDelay;
    for (const auto& button : {RageLeftSetBTN, RageRightSetBTN}) {
        if (!button) continue;
        button->onClick.Add(this, &RageMode_Script::StartRage);
        button->interactable = false;
    }
    controller_ = world().FindObjectOfType<playercontroller>();
}

void RageMode_Script::Update() {
    // The player arrives with its own scene, possibly after this one started.
    if (!controller_) controller_ = world().FindObjectOfType<playercontroller>();
    if (!controller_) return;
    const float max = controller_->maxhitpoints;
    const float hp = controller_->hitpoints;
    if (RageKills + hp < max) {
        RageKills = max - hp;
        for (std::size_t i = 0; i < std::min<std::size_t>(RageFiller.size(), 2); ++i)
            Run(RageFillerS(RageFiller[i], RageKills / (max * kReadyShare)));
    } else if (RageKills >= max * kReadyShare && !HasRaged) {
        SetAllActive(RageTEXT, true);
        SetAllActive(RageFlare, true);
        SetAllActive(RageFiller, false);
        for (const auto& button : {RageLeftSetBTN, RageRightSetBTN})
            if (button) button->interactable = true;
    }
    if (LastisKilled && IsRageSystem) {
        LastisKilled = false;
        ChecknewZombie();
    }
}

eng::Sequence RageMode_Script::RageFillerS(eng::Ref<eng::Image> image, float target) {
    while (image && image->fillAmount() < 1.0f) {
        if (image->fillAmount() > target) {
            co_await eng::NextFrame();
            co_return;
        }
        image->SetFillAmount(image->fillAmount() + 0.02f);
        co_await eng::Wait(0.01f);
    }
}

eng::Sequence RageMode_Script::RageModeSystem() {
    SetAllActive(FireButtonIMGs, true);
    IsRageSystem = true;
    HasRaged = true;
    SetActive(RageLeftSetBTN, false);
    SetActive(RageRightSetBTN, false);
    TimerX1 = FrezeTimeDelay;
    eng::LogDebug("Rage MODE activated");
    SetLookEnabled(false);
    SetActive(RageTimeTXT, true);
    while (TimerX1 > 0) {
        Run(T2X());
        --TimerX1;
        co_await eng::WaitRealtime(1.0f);
    }
    co_await eng::WaitRealtime(0.2f);
    eng::LogDebug("Rage MODE Deactivated");
    ResetLook();
    SetAllActive(FireButtonIMGs, false);
    SetActive(RageTimeTXT, false);
    IsRageSystem = false;
    LastisKilled = true;
}

eng::Sequence RageMode_Script::T2X() {
    TimerX2 = 60;
    while (TimerX2 > 0) {
        Run(T3X());
        --TimerX2;
        co_await eng::WaitRealtime(0.07f);
    }
}

eng::Sequence RageMode_Script::T3X() {
    TimerX3 = 60;
    while (TimerX3 > 0) {
        SetTimer();
        --TimerX3;
        co_await eng::WaitRealtime(0.04f);
    }
}

void RageMode_Script::SetTimer() {
    if (RageTimeTXT)
        RageTimeTXT->text = TwoDigits(TimerX1) + "." + TwoDigits(TimerX2) + "." + TwoDigits(TimerX3);
}

void RageMode_Script::ChecknewZombie() {
    const auto* physics = world().GetService<eng::PhysicsWorld>();
    if (physics != nullptr) {
        for (eng::Collider* c : physics->OverlapSphere(transform().position(), kSearchRadius)) {
            if (c->object().tag != "ZombieHead") continue;
            eng::LogDebug("Looking At Box");
            Run(LookingTowardsZombie(&c->object()));
            return;
        }
    }
    eng::LogDebug("No Zombies Found");
    TimerX1 = TimerX2 = TimerX3 = 0;
}

eng::Sequence RageMode_Script::LookingTowardsZombie(eng::Ref<eng::SceneObject> /*head*/) {
    co_await eng::WaitRealtime(0.01f);
    if (IsRageSystem) co_return;
    eng::LogWarning("Last Should not Activate");
    eng::LogDebug(std::string("Last killed is : ") + (LastisKilled ? "True" : "False"));
    ResetLook();
}

void RageMode_Script::SetLookEnabled(bool on) {
    if (PlayerObj)
        if (auto* turn = PlayerObj->GetComponent<playerrotate>()) turn->SetEnabled(on);
    if (CameraObj)
        if (auto* turn = CameraObj->GetComponent<camerarotate>()) turn->SetEnabled(on);
}

void RageMode_Script::ResetLook() {
    SetLookEnabled(false);
    if (CameraObj) CameraObj->transform().localRotation = eng::Quat(1.0f, 0.0f, 0.0f, 0.0f);
    SetLookEnabled(true);
}

}  // namespace game
