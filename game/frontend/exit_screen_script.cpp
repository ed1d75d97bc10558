/*
 * Quits the game on the dialog's Yes message through the world's Application service; when that
 * service is absent, the game keeps running and a warning is logged.
 */
#include "game/frontend/exit_screen_script.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"

namespace game {

void ExitScreenScript::Fields(eng::FieldList& f) {
    f.Message("Yes", this, &ExitScreenScript::Yes);
    f.Message("No", this, &ExitScreenScript::No);
}

void ExitScreenScript::Yes() {
    if (auto* application = world().GetService<eng::Application>())
        application->Quit();
    else
        eng::LogWarning("ExitScreenScript: no application service; can't quit");
}

}  // namespace game
