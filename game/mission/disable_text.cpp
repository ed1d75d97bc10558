/*
 * Schedules the object's removal from Start; the DDestroy message takes the same path with a delay
 * chosen by its sender.
 */
#include "game/mission/disable_text.h"

#include "engine/core/field_types.h"
#include "engine/core/world.h"

namespace game {

void DisableTEXT::Fields(eng::FieldList& f) {
    f("DestoryTime", DestoryTime);
    f.Message("DDestroy", this, &DisableTEXT::DDestroy);
}

void DisableTEXT::Start() {
    DDestroy(DestoryTime);
}

void DisableTEXT::DDestroy(float ValX) {
    world().Destroy(&object(), ValX);
}

}  // namespace game
