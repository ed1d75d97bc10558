#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/gfx/mesh_store.h"
#include "engine/math/types.h"
#include "engine/render/atmosphere.h"
#include "engine/render/camera.h"
#include "engine/render/render_quality.h"

namespace eng {

class World;
class Light;
class MeshRenderer;
struct Material;
class TextureCatalogue;
class ParticleEmitter;

// One drawn copy of a mesh, laid out as the instanced vertex stream reads it: the object's world
// pose as position, rotation and scale (the shader composes them, and turns normals by the inverse
// scale), its colour and the layer of its surface texture (0: plain).
struct MeshInstance {
    Vec3 position{0.0f};
    Vec3 scale{1.0f};
    Vec4 rotation{0.0f, 0.0f, 0.0f, 1.0f};  // quaternion x, y, z, w
    Color color{1.0f};
    float texture = 0.0f;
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

struct DirectionalLighting {
    Vec3 direction{0.0f, -1.0f, 0.0f};  // where the light travels, unit length
    Color color{1.0f};                  // colour times intensity
};

// A flash lighting what is near it for a moment (a shot, an impact): falls off to nothing at range.
struct PointLighting {
    Vec3 position{0.0f};
    float range = 1.0f;  // m
    Vec3 color{0.0f};    // colour times intensity
};

// The sun's depth pass, drawn before the cameras: the casters round the first camera that clears
// the view, and the matrices that place them in the map. No map size: no shadow this frame.
struct ShadowPass {
    int mapSize = 0;
    float distance = 0.0f;   // m from the eye the shadow reaches, fading out before it
    glm::mat4 clip{1.0f};    // world to the map's clip space, for the depth pass
    glm::mat4 lookup{1.0f};  // world to the map's uv and depth, for the cameras' passes
    Vec3 eye{0.0f};          // where the fitted camera stands
    int firstBatch = 0;
    int batchCount = 0;

    bool casts() const { return mapSize > 0; }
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
    int glowVertexCount = 0;  // the last of the effect vertices, drawn adding their light
};

// One frame of the scene, culled and grouped, ready to submit; plain data, no GL.
struct SceneDrawList {
    std::vector<CameraPass> passes;
    std::vector<InstancedBatch> batches;
    std::vector<MeshInstance> instances;
    std::vector<EffectVertex> effects;
    DirectionalLighting light;
    SceneLook look;
    ShadowPass shadow;
    std::vector<PointLighting> pointLights;  // nearest the first camera first, at most the quality's

    void Clear();
};

// Builds the frame's draw list: every camera by depth, the MeshRenderers on layers it sees,
// inside its view frustum and the draw distance grouped by mesh into instanced batches, then its
// lines and particles. The first directional Light lights the scene, else a default sun; the first
// Atmosphere sets sky and fog. With shadows on, the casters round the first clearing camera go
// into a depth pass of their own. Buffers are kept between frames, so a steady scene builds
// without allocating.
class SceneDrawListBuilder {
  public:
    RenderQuality quality;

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
        bool glows;
    };

    // Returns the first directional light.
    const Light* Gather(const World& world, const MeshStore& meshes, SceneLook& look);
    void AddRenderer(const MeshRenderer& renderer, const MeshStore& meshes, const TextureCatalogue* textures);
    void AddPainted(Candidate base, const Material& paint);
    void AddParticles(const ParticleEmitter& emitter, double now);
    void AddFlash(const Light& light, double now);
    // Into out.batches: what `sees` keeps of the candidates on the camera's layers.
    template <class Sees>
    void AddBatches(const Camera& camera, Sees sees, SceneDrawList& out);
    void AddMeshes(const Camera& camera, const glm::mat4& viewProjection, SceneDrawList& out);
    void AddShadow(const Camera& camera, Vec2 screenSize, SceneDrawList& out);
    void AddFlashes(const Camera& camera, SceneDrawList& out);
    // Returns how many of the vertices added glow (they come last).
    int AddEffects(const Camera& camera, SceneDrawList& out) const;

    std::vector<Candidate> candidates_;
    std::vector<LineShape> lines_;
    std::vector<ParticleSprite> particles_;
    std::vector<PointLighting> flashes_;               // every one lights the world, whatever its layer
    std::vector<std::vector<std::uint32_t>> buckets_;  // candidate indices by mesh id
    std::vector<std::uint32_t> usedMeshes_;
};

}  // namespace eng
