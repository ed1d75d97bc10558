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
}

}  // namespace game
