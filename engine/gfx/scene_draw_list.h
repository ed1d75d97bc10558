#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/gfx/mesh_store.h"
#include "engine/math/types.h"
#include "engine/render/camera.h"

namespace eng {

class World;
class Light;
class MeshRenderer;
struct Material;
class ParticleEmitter;

// One drawn copy of a mesh, laid out as the instanced vertex stream reads it: the object's world
// pose as position, rotation and scale (the shader composes them, and turns normals by the inverse
// scale), and its flat colour.
struct MeshInstance {
    Vec3 position{0.0f};
    Vec3 scale{1.0f};
    Vec4 rotation{0.0f, 0.0f, 0.0f, 1.0f};  // quaternion x, y, z, w
    Color color{1.0f};
};

// Lines and particles: camera-facing quads, unlit and blended. A particle's uv runs over its quad
// and rounds it off; a line keeps the centre uv and stays solid.
struct EffectVertex {
    Vec3 position{0.0f};
    Vec2 uv{0.5f};
    Color color{1.0f};
};

// Every visible instance of one mesh for one camera: a single instanced draw.
struct InstancedBatch {
    MeshHandle mesh;
    int firstInstance = 0;
    int instanceCount = 0;
    int trianglesPerInstance = 0;
};

// The sky, fog and ambient light every camera shares: a clear low-poly look that reads on a small
// screen. Fog fades to the sky's horizon colour, so far geometry melts into the sky.
struct SceneLook {
    Color skyZenith{0.24f, 0.46f, 0.82f, 1.0f};
    Color skyHorizon{0.74f, 0.85f, 0.96f, 1.0f};
    Color skyGround{0.52f, 0.55f, 0.58f, 1.0f};  // below the horizon, where no geometry covers it
    Color ambientSky{0.42f, 0.46f, 0.54f, 1.0f};
    Color ambientGround{0.24f, 0.22f, 0.20f, 1.0f};
    float fogStart = 40.0f;  // m from the camera, >= 0
    float fogEnd = 250.0f;   // m, > fogStart
};

struct DirectionalLighting {
    Vec3 direction{0.0f, -1.0f, 0.0f};  // where the light travels, unit length
    Color color{1.0f};                  // colour times intensity
};

// What one camera draws, in the order cameras are drawn (increasing depth).
struct CameraPass {
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color clearColor{0.0f};  // SolidColor's background; the fog colour too
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    int firstBatch = 0;
    int batchCount = 0;
    int firstEffectVertex = 0;
    int effectVertexCount = 0;
};

// One frame of the scene, culled and grouped, ready to submit; plain data, no GL.
struct SceneDrawList {
    std::vector<CameraPass> passes;
    std::vector<InstancedBatch> batches;
    std::vector<MeshInstance> instances;
    std::vector<EffectVertex> effects;
    DirectionalLighting light;
    SceneLook look;

    void Clear();
};

// Builds the frame's draw list: every camera by depth, the MeshRenderers on layers it sees and
// inside its view frustum grouped by mesh into instanced batches, then its lines and particles.
// The first directional Light lights the scene, else a default sun. Buffers are kept between
// frames, so a steady scene builds without allocating.
class SceneDrawListBuilder {
  public:
    void Build(const World& world, const MeshStore& meshes, Vec2 screenSize, SceneDrawList& out);

  private:
    struct Candidate {
        MeshInstance instance;
        MeshHandle mesh;
        int layer = 0;
        int triangles = 0;
        Vec3 center{0.0f};  // world bounding sphere
        float radius = 0.0f;
    };
    struct LineShape {
        Vec3 from, to;
        float width;
        Color color;
        int layer;
    };
    struct ParticleSprite {
        Vec3 position;
        float size;
        Color color;
        int layer;
    };

    // Returns the first directional light.
    const Light* Gather(const World& world, const MeshStore& meshes);
    void AddRenderer(const MeshRenderer& renderer, const MeshStore& meshes);
    void AddPainted(Candidate base, const Material& paint);
    void AddParticles(const ParticleEmitter& emitter, double now);
    void AddMeshes(const Camera& camera, const glm::mat4& viewProjection, SceneDrawList& out);
    void AddEffects(const Camera& camera, SceneDrawList& out) const;

    std::vector<Candidate> candidates_;
    std::vector<LineShape> lines_;
    std::vector<ParticleSprite> particles_;
    std::vector<std::vector<std::uint32_t>> buckets_;  // candidate indices by mesh id
    std::vector<std::uint32_t> usedMeshes_;
};

}  // namespace eng
