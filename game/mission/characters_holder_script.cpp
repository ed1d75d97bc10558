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
    f("Player", Player);
    f("PlayerParent", PlayerParent);
}

void CharactersHolderScript::Validate(std::vector<std::string>& problems) const {
    if (!Player) problems.push_back("Player: expected an object, found none");
    if (!PlayerParent) problems.push_back("PlayerParent: expected an object, found none");
}

}  // namespace game
