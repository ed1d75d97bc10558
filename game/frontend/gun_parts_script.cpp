#include "game/frontend/gun_parts_script.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/frontend/front_end_links.h"
#include "game/frontend/item_info_script.h"
#include "game/progress/player_pref_manager.h"

namespace game {

itemInfo_Script* Gun_parts_Script::PaintInfo(int id) const {
    if (id < 0 || id >= static_cast<int>(Paints.size()) || !Paints[id]) return nullptr;
    return Paints[id]->GetComponent<itemInfo_Script>();
}

bool Gun_parts_Script::ShowsLockedPaint() const {
    const itemInfo_Script* info = PaintInfo(shown_);
    return info != nullptr && !info->IS_Unlocked;
}

void Gun_parts_Script::Fields(eng::FieldList& f) {
    f("GunName", GunName).Required();
    f("Paints", Paints);
    f("IsGameGun", IsGameGun);
    f.Message("ActivePaints", this, &Gun_parts_Script::ActivePaints);
}

void Gun_parts_Script::Validate(std::vector<std::string>& problems) const {
    for (std::size_t i = 0; i < Paints.size(); ++i)
        if (!Paints[i] || Paints[i]->GetComponent<itemInfo_Script>() == nullptr)
            problems.push_back("Paints[" + std::to_string(i) + "]: expected a variant with itemInfo_Script");
}

void Gun_parts_Script::Start() {
    if (Paints.empty()) return;
    PlayerPrefManager* prefs = Progress(TypeName());
    if (prefs == nullptr) return;
    for (int i = 0; i < static_cast<int>(Paints.size()); ++i)
        if (itemInfo_Script* info = PaintInfo(i);
            info && Read(prefs->store(), keys::GunPaintIsUnlocked(GunName, i)) == 1)
            info->IS_Unlocked = true;
    ShowStoredPaint();
}

void Gun_parts_Script::ShowStoredPaint() {
    const PlayerPrefManager* prefs = PlayerPrefManager::I.get();
    if (Paints.empty() || prefs == nullptr) return;
    const int stored = Read(prefs->store(), keys::GunPaints(GunName));
    if (stored < 0 || stored >= static_cast<int>(Paints.size())) {
        // The store keeps what it had; the gun shows its first paint.
        eng::LogWarning("Gun_parts_Script: " + GunName + " has no paint " + std::to_string(stored) +
                        "; showing paint 0");
        Show(0);
        return;
    }
    ActivePaints(stored);
}

void Gun_parts_Script::Show(int id) {
    for (const eng::Ref<eng::SceneObject>& paint : Paints)
        if (paint) paint->SetActive(false);
    if (Paints[id]) Paints[id]->SetActive(true);
    shown_ = id;
    PaintShown.Invoke();
}

void Gun_parts_Script::UnlockPaint(int id) {
    itemInfo_Script* info = PaintInfo(id);
    PlayerPrefManager* prefs = Progress(TypeName());
    if (info == nullptr || prefs == nullptr) return;
    Write(prefs->store(), keys::GunPaintIsUnlocked(GunName, id), 1);
    info->IS_Unlocked = true;
    ActivePaints(id);
}

void Gun_parts_Script::ActivePaints(int id) {
    if (id < 0 || id >= static_cast<int>(Paints.size())) {
        eng::LogWarning("Gun_parts_Script: " + GunName + " has no paint " + std::to_string(id));
        return;
    }
    Show(id);
    const itemInfo_Script* info = PaintInfo(id);
    if (IsGameGun || info == nullptr || !info->IS_Unlocked) return;
    if (PlayerPrefManager* prefs = Progress(TypeName())) Write(prefs->store(), keys::GunPaints(GunName), id);
}

}  // namespace game
