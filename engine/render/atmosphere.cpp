#include "engine/render/atmosphere.h"

#include "engine/core/field_types.h"
#include "engine/core/problems.h"

namespace eng {

void SceneLook::Fields(FieldList& f) {
    f("skyZenith", skyZenith);
    f("skyHorizon", skyHorizon);
    f("skyGround", skyGround);
    f("ambientSky", ambientSky);
    f("ambientGround", ambientGround);
    f("fogStart", fogStart).Min(0).Unit("m");
    f("fogEnd", fogEnd).Min(0, exclusive).Unit("m");
}

void Atmosphere::Validate(std::vector<std::string>& problems) const {
    if (!(look.fogEnd > look.fogStart))
        problems.push_back("fogEnd: expected > fogStart (" + NumberText(look.fogStart) + "), found " +
                           NumberText(look.fogEnd));
}

}  // namespace eng
