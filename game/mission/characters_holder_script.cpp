#include "game/mission/characters_holder_script.h"

#include "engine/core/field_types.h"
#include "engine/core/world.h"

namespace game {

void CharactersHolderScript::Awake() {
    // The earlier registry goes, not its object: that object belongs to its own player scene.
    if (I && I.get() != this) world().DestroyNow(I.get());
    I = this;
    ReportProblems();
}

void CharactersHolderScript::Fields(eng::FieldList& f) {
    f("Player", Player).Required();
    f("PlayerParent", PlayerParent).Required();
    f("AimPoint", AimPoint);
}

eng::Transform* CharactersHolderScript::PlayerTarget() {
    const CharactersHolderScript* holder = I.get();
    if (holder == nullptr) return nullptr;
    if (holder->AimPoint) return holder->AimPoint.get();
    return holder->Player ? &holder->Player->transform() : nullptr;
}

}  // namespace game
