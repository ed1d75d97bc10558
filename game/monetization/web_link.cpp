/*
 * Opens a configured web page through the application service, and logs a warning instead when the
 * address is empty or the service is absent.
 */
#include "game/monetization/web_link.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"

namespace game {

void OpenWebLink(eng::World& world, const std::string& address, const char* what) {
    if (address.empty()) {
        // The text in `what` is joined to the message, so it must not be null.
        eng::LogWarning(std::string("No web address is set for the ") + what +
                        " (content/settings/services.json)");
        return;
    }
    if (auto* application = world.GetService<eng::Application>())
        application->OpenUrl(address, what);
    else
        eng::LogWarning(std::string("This build can't open a browser for the ") + what);
}

}  // namespace game
