#include "engine/render/registry.h"

#include "engine/render/atmosphere.h"
#include "engine/render/camera.h"
#include "engine/render/decal.h"
#include "engine/render/light.h"
#include "engine/render/line.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"

namespace eng {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Add<Atmosphere>("Atmosphere");
    registry.Add<Camera>("Camera");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<Decal>("Decal");
    registry.Add<Light>("Light");
    registry.Add<Line>("Line");
    registry.Add<ParticleEmitter>("ParticleEmitter");
}

}  // namespace eng
