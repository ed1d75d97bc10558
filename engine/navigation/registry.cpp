/*
 * Adds NavAgent to the caller's registry under the name content uses.
 */
#include "engine/navigation/registry.h"

#include "engine/navigation/nav_agent.h"

namespace eng {

void RegisterNavigationComponents(ComponentRegistry& registry) {
    registry.Add<NavAgent>("NavAgent");
}

}  // namespace eng
