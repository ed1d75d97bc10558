#include "engine/gfx/scene_draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/world.h"
#include "engine/gfx/sun_shadow.h"
#include "engine/math/rotation.h"
#include "engine/render/atmosphere.h"
#include "engine/render/light.h"
#include "engine/render/line.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/texture_catalogue.h"

namespace eng {

namespace {

// The six planes of a view frustum, normals pointing in, taken from the rows of projection * view
// (clip depth -1..1, as our projections produce).
class Frustum {
  public:
    // A clip-space point is inside when -w <= x <= w, and likewise for y and z, so each plane is
    // the w row plus or minus another row. Dividing by the normal's length turns the plane
    // equation into a world-space distance, which Touches can compare with a radius.
    explicit Frustum(const glm::mat4& m) {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const Vec4 x = row(0), y = row(1), z = row(2), w = row(3);
        planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
        for (Vec4& p : planes_) p /= glm::length(Vec3(p));
    }
    // Rejects a sphere that lies wholly behind one plane. The test errs towards keeping: a sphere
    // off a corner of the frustum can pass all six planes while out of view, which costs a draw
    // but loses nothing visible.
    bool Touches(Vec3 center, float radius) const {
        for (const Vec4& p : planes_)
            if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
        return true;
    }

  private:
    std::array<Vec4, 6> planes_;
};

DirectionalLighting SunOf(const Light* light) {
    if (light != nullptr) {
        // A negative intensity counts as zero, so a light cannot darken the scene.
        const float intensity = std::max(light->intensity, 0.0f);
        return {glm::normalize(light->transform().forward()), Color(Vec3(light->color) * intensity, 1.0f)};
    }
    // Late afternoon from behind the left shoulder: faces differ enough to read the shapes.
    return {Forward(Euler({50.0f, -30.0f, 0.0f})), Color(1.0f, 0.96f, 0.88f, 1.0f)};
}

// Corners must run round the quad, because triangles 0-1-2 and 0-2-3 share the diagonal from 0 to
// 2. The constant centre uv gives the effect fragment shader a radius of zero, which keeps an
// unrounded quad opaque up to its edges.
void PushQuad(std::vector<EffectVertex>& out, const std::array<Vec3, 4>& corners, Color color, bool rounded) {
    static constexpr std::array<Vec2, 4> kUv{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({corners[i], rounded ? kUv[i] : Vec2(0.5f), color});
}

}  // namespace

void SceneDrawList::Clear() {
    passes.clear();
    batches.clear();
    instances.clear();
    effects.clear();
    pointLights.clear();
    shadow = ShadowPass{};
}

void SceneDrawListBuilder::AddRenderer(const MeshRenderer& renderer, const MeshStore& meshes,
                                       const TextureCatalogue* textures) {
    const MeshHandle mesh = meshes.Find(renderer.mesh);
    const MeshStore::Entry* entry = meshes.Get(mesh);
    if (entry == nullptr) return;  // reported by the renderer itself when it was created
    const Transform& t = renderer.transform();
    const Quat rotation = t.rotation();
    Candidate c;
    c.instance.position = t.position();
    c.instance.scale = t.lossyScale();
    c.instance.rotation = Vec4(rotation.x, rotation.y, rotation.z, rotation.w);
    c.instance.color = renderer.color;
    if (textures != nullptr && !renderer.texture.empty())
        c.instance.texture = static_cast<float>(textures->LayerOf(renderer.texture));
    c.mesh = mesh;
    c.layer = renderer.object().layer;
    c.triangles = entry->data.triangleCount();
    c.center = c.instance.position + rotation * (c.instance.scale * entry->bounds.center);
    const Vec3 s = glm::abs(c.instance.scale);
    c.radius = entry->bounds.radius * std::max({s.x, s.y, s.z});
    AddPainted(c, renderer.material);
}

// A paint covers the unit mesh from its bottom up to its coverage: a full one recolours the
// object; a partial one is a second, slightly wider copy squashed onto the lower part.
void SceneDrawListBuilder::AddPainted(Candidate base, const Material& paint) {
    const float coverage = paint.painted() ? paint.coverage() : 0.0f;
    if (coverage >= 1.0f) base.instance.color = paint.color;
    candidates_.push_back(base);
    if (coverage <= 0.0f || coverage >= 1.0f) return;
    // The copy keeps the base's layer and bounding sphere, so a camera keeps or culls both
    // together.
    Candidate layer = base;
    const Vec3 scale = base.instance.scale;
    const Vec4 r = base.instance.rotation;
    const Quat rotation(r.w, r.x, r.y, r.z);
    layer.instance.color = paint.color;
    layer.instance.scale = Vec3(scale.x * 1.01f, scale.y * coverage, scale.z * 1.01f);
    // Moves the squashed copy down, along the object's own axis, until the bottoms meet. With
    // scale.y 2 and coverage 0.25 the object spans -1 to 1; the copy is 0.5 high and shifts by
    // -0.75, so it spans -1 to -0.5, the lowest quarter.
    layer.instance.position += rotation * Vec3(0.0f, -0.5f * (1.0f - coverage) * scale.y, 0.0f);
    candidates_.push_back(layer);
}

void SceneDrawListBuilder::AddParticles(const ParticleEmitter& emitter, double now) {
    const double lifetime = emitter.lifetime > 0.0f ? emitter.lifetime : 1.0;
    // A thinner cloud draws a steady share of the particles, each the larger for it: the same
    // smoke, fewer quads. Only the drawing thins: the simulation, and so the game, is the same on
    // every preset.
    const float density = std::clamp(quality.particleDensity, 0.05f, 1.0f);
    const float size = emitter.size / std::sqrt(density);
    float kept = 0.0f;
    for (const Particle& p : emitter.particles()) {
        const float before = std::floor(kept);
        kept += density;
        if (std::floor(kept) == before) continue;
        const float left = static_cast<float>(std::clamp(1.0 - (now - p.bornAt) / lifetime, 0.0, 1.0));
        Color color = emitter.color;
        color.a *= left;
        particles_.push_back({p.position, size, color, emitter.object().layer, emitter.additive});
    }
}

void SceneDrawListBuilder::AddFlash(const Light& light, double now) {
    const Vec3 radiance = light.Radiance(now);
    if (!(radiance.x + radiance.y + radiance.z > 0.0f) || !(light.range > 0.0f)) return;
    flashes_.push_back({light.transform().position(), light.range, radiance});
}

const Light* SceneDrawListBuilder::Gather(const World& world, const MeshStore& meshes, SceneLook& look) {
    candidates_.clear();
    lines_.clear();
    particles_.clear();
    flashes_.clear();
    bool lookFound = false;
    const auto* textures = world.GetService<TextureCatalogue>();
    buckets_.resize(meshes.idLimit());
    const Light* sun = nullptr;
    const double now = world.clock().time();
    // One walk for everything drawn; a FindObjectsOfType per kind would walk the scene each time.
    world.ForEachObject(false, [&](SceneObject& o) {
        for (const auto& owned : o.components()) {
            const Component* c = owned.get();
            if (!c->enabled() || !c->tomb()->alive()) continue;
            if (const auto* renderer = dynamic_cast<const MeshRenderer*>(c)) {
                AddRenderer(*renderer, meshes, textures);
            } else if (const auto* line = dynamic_cast<const Line*>(c)) {
                lines_.push_back({line->WorldPoint(0), line->WorldPoint(1), std::max(line->width, 0.0f),
                                  line->color, o.layer});
            } else if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(c)) {
                AddParticles(*emitter, now);
            } else if (const auto* light = dynamic_cast<const Light*>(c)) {
                if (sun == nullptr && light->lightType == LightType::Directional) sun = light;
                if (light->lightType == LightType::Point && quality.pointLights > 0) AddFlash(*light, now);
            } else if (const auto* atmosphere = dynamic_cast<const Atmosphere*>(c)) {
                if (!lookFound) look = atmosphere->look;
                lookFound = true;
            }
        }
    });
    return sun;
}

template <class Sees>
void SceneDrawListBuilder::AddBatches(const Camera& camera, Sees sees, SceneDrawList& out) {
    usedMeshes_.clear();
    for (std::uint32_t i = 0; i < candidates_.size(); ++i) {
        const Candidate& c = candidates_[i];
        if (!camera.SeesLayer(c.layer) || !sees(c)) continue;
        std::vector<std::uint32_t>& bucket = buckets_[c.mesh.id];
        if (bucket.empty()) usedMeshes_.push_back(c.mesh.id);
        bucket.push_back(i);
    }
    for (std::uint32_t id : usedMeshes_) {
        std::vector<std::uint32_t>& bucket = buckets_[id];
        InstancedBatch batch;
        batch.mesh = MeshHandle{id};
        batch.firstInstance = static_cast<int>(out.instances.size());
        batch.instanceCount = static_cast<int>(bucket.size());
        batch.trianglesPerInstance = candidates_[bucket.front()].triangles;
        for (std::uint32_t i : bucket) out.instances.push_back(candidates_[i].instance);
        out.batches.push_back(batch);
        bucket.clear();
    }
}

void SceneDrawListBuilder::AddMeshes(const Camera& camera, const glm::mat4& viewProjection,
                                     SceneDrawList& out) {
    const Frustum frustum(viewProjection);
    const Vec3 eye = camera.transform().position();
    const float reach = std::max(quality.drawDistance, 1.0f);
    AddBatches(
        camera,
        [&](const Candidate& c) {
            return frustum.Touches(c.center, c.radius) && glm::length(c.center - eye) - c.radius < reach;
        },
        out);
}

// The casters are what the sun's box holds, seen or not: a wall behind the player still shades
// the street in front of them.
void SceneDrawListBuilder::AddShadow(const Camera& camera, Vec2 screenSize, SceneDrawList& out) {
    ShadowPass& shadow = out.shadow;
    shadow.mapSize = quality.shadowMapSize;
    shadow.distance = std::min(quality.shadowDistance, quality.drawDistance);
    shadow.eye = camera.transform().position();
    shadow.clip = SunShadowClip(camera, screenSize, out.light.direction, shadow.distance, shadow.mapSize);
    shadow.lookup = SunShadowMatrix(camera, screenSize, out.light.direction, shadow.distance, shadow.mapSize);
    shadow.firstBatch = static_cast<int>(out.batches.size());
    const Frustum box(shadow.clip);
    AddBatches(
        camera, [&](const Candidate& c) { return box.Touches(c.center, c.radius); }, out);
    shadow.batchCount = static_cast<int>(out.batches.size()) - shadow.firstBatch;
}

void SceneDrawListBuilder::AddFlashes(const Camera& camera, SceneDrawList& out) {
    const Vec3 eye = camera.transform().position();
    auto nearness = [&](const PointLighting& f) { return glm::length(f.position - eye) - f.range; };
    const size_t kept = std::min(flashes_.size(), static_cast<size_t>(std::max(quality.pointLights, 0)));
    std::partial_sort(
        flashes_.begin(), flashes_.begin() + static_cast<std::ptrdiff_t>(kept), flashes_.end(),
        [&](const PointLighting& a, const PointLighting& b) { return nearness(a) < nearness(b); });
    out.pointLights.assign(flashes_.begin(), flashes_.begin() + static_cast<std::ptrdiff_t>(kept));
}

int SceneDrawListBuilder::AddEffects(const Camera& camera, SceneDrawList& out) const {
    const Transform& eye = camera.transform();
    const Vec3 eyePosition = eye.position();
    for (const LineShape& line : lines_) {
        if (!camera.SeesLayer(line.layer)) continue;
        // A flat strip turned about its own axis to face the eye.
        const Vec3 along = line.to - line.from;
        const Vec3 toEye = eyePosition - (line.from + line.to) * 0.5f;
        const Vec3 side = glm::cross(along, toEye);
        const float length = glm::length(side);
        if (!(length > 1e-9f)) continue;  // seen end-on or of no length: nothing to draw
        const Vec3 half = side / length * (line.width * 0.5f);
        PushQuad(out.effects, {line.from - half, line.to - half, line.to + half, line.from + half},
                 line.color, false);
    }
    const Vec3 right = eye.right(), up = eye.up();
    int glowing = 0;
    for (bool glows : {false, true})
        for (const ParticleSprite& p : particles_) {
            if (p.glows != glows || !camera.SeesLayer(p.layer)) continue;
            const Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            PushQuad(out.effects,
                     {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u},
                     p.color, true);
            glowing += glows ? 6 : 0;
        }
    return glowing;
}

void SceneDrawListBuilder::Build(const World& world, const MeshStore& meshes, Vec2 screenSize,
                                 SceneDrawList& out) {
    out.Clear();
    out.look = SceneLook{};
    out.light = SunOf(Gather(world, meshes, out.look));
    // Fog closes in before the draw distance, so nothing pops out of the sky at its edge.
    out.look.fogEnd = std::min(std::max(out.look.fogEnd, out.look.fogStart + 1.0f), quality.drawDistance);
    out.look.fogStart = std::min(out.look.fogStart, out.look.fogEnd * 0.6f);
    bool fitted = false;
    for (const Camera* camera : Camera::AllByDepth(world)) {
        const bool clears =
            camera->clearFlags == ClearFlags::Skybox || camera->clearFlags == ClearFlags::SolidColor;
        if (clears && !fitted) {
            fitted = true;
            if (quality.shadowMapSize > 0) AddShadow(*camera, screenSize, out);
            AddFlashes(*camera, out);
        }
        CameraPass pass;
        pass.clearFlags = camera->clearFlags;
        pass.clearColor =
            camera->clearFlags == ClearFlags::SolidColor ? camera->backgroundColor : out.look.skyHorizon;
        pass.view = camera->ViewMatrix();
        pass.projection = camera->ProjectionMatrix(screenSize);
        pass.firstBatch = static_cast<int>(out.batches.size());
        AddMeshes(*camera, pass.projection * pass.view, out);
        pass.batchCount = static_cast<int>(out.batches.size()) - pass.firstBatch;
        pass.firstEffectVertex = static_cast<int>(out.effects.size());
        pass.glowVertexCount = AddEffects(*camera, out);
        pass.effectVertexCount = static_cast<int>(out.effects.size()) - pass.firstEffectVertex;
        out.passes.push_back(pass);
    }
}

}  // namespace eng
