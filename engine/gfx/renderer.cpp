#include "engine/gfx/renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/gfx/shaders.h"

namespace eng {

namespace {

// Vertex input locations, as the shaders declare them.
enum MeshInput : GLuint {
    kPosition = 0,
    kNormal = 1,
    kInstancePosition = 2,
    kInstanceScale,
    kInstanceRotation,
    kInstanceColor,
    kInstanceTexture
};

// Texture units, as the mesh program's samplers are set.
constexpr GLint kSurfaceUnit = 0;
constexpr GLint kShadowUnit = 1;
constexpr int kMaxSurfaceLayers = 16;  // the shader's table of tile sizes
enum EffectInput : GLuint { kEffectPosition = 0, kEffectUv = 1, kEffectColor = 2 };

// With a buffer bound, VertexAttribPointer reads its pointer argument as a byte offset into that
// buffer.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Records the input in the bound vertex array, along with whichever GL_ARRAY_BUFFER is bound now,
// so bind both first. Divisor 0 steps per vertex, 1 per instance.
void Attribute(const GlApi& gl, GLuint location, GLint size, GLsizei stride, size_t offset,
               GLuint divisor = 0) {
    gl.EnableVertexAttribArray(location);
    gl.VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, Offset(offset));
    gl.VertexAttribDivisor(location, divisor);
}

}  // namespace

Renderer::Renderer(const GlApi& gl) : gl_(gl), shadowTarget_(gl), scaledTarget_(gl), inFlight_(gl) {}

std::unique_ptr<Renderer> Renderer::Create(const GlApi& gl, const UiAtlas& atlas,
                                           const std::vector<SurfaceTexture>& textures) {
    std::unique_ptr<Renderer> renderer(new Renderer(gl));
    if (!renderer->Build(atlas, textures)) return nullptr;
    return renderer;
}

// Every surface texture in one mipmapped array, so a batch's instances each pick their own layer
// and textures cost no extra draws. Layer 0 is plain white: an untextured shape shows its colour.
void Renderer::UploadTextures(const std::vector<SurfaceTexture>& textures) {
    const int side = textures.empty() ? 4 : textures.front().size;
    const int layers = std::min(static_cast<int>(textures.size()) + 1, kMaxSurfaceLayers);
    gl_.GenTextures(1, &surfaceTextures_);
    gl_.BindTexture(GL_TEXTURE_2D_ARRAY, surfaceTextures_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, side, side, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    const std::vector<std::uint8_t> white(static_cast<size_t>(side) * side * 4, 255);
    gl_.TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0, side, side, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                      white.data());
    for (int layer = 1; layer < layers; ++layer)
        gl_.TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, side, side, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                          textures[static_cast<size_t>(layer - 1)].rgba.data());
    gl_.GenerateMipmap(GL_TEXTURE_2D_ARRAY);
    gl_.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl_.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);

    float metres[kMaxSurfaceLayers];
    std::fill(std::begin(metres), std::end(metres), 1.0f);
    for (int layer = 1; layer < layers; ++layer)
        metres[layer] = textures[static_cast<size_t>(layer - 1)].metres;
    gl_.UseProgram(mesh_->id());
    gl_.Uniform1fv(mesh_->Uniform("uTileMetres"), kMaxSurfaceLayers, metres);
    gl_.Uniform1i(mesh_->Uniform("uTextures"), kSurfaceUnit);
    gl_.Uniform1i(mesh_->Uniform("uShadowMap"), kShadowUnit);
    gl_.UseProgram(depth_->id());
    gl_.Uniform1fv(depth_->Uniform("uTileMetres"), kMaxSurfaceLayers, metres);
    gl_.UseProgram(0);
}

bool Renderer::Build(const UiAtlas& atlas, const std::vector<SurfaceTexture>& textures) {
    const auto build = [this](std::string_view name) {
        const shaders::Program& p = shaders::ProgramNamed(name);
        return std::make_unique<GlProgram>(gl_, p.name, p.vertex, p.fragment);
    };
    mesh_ = build("mesh");
    depth_ = build("sun depth");
    sky_ = build("sky");
    effect_ = build("effect");
    ui_ = build("interface");
    if (!mesh_->valid() || !depth_->valid() || !sky_->valid() || !effect_->valid() || !ui_->valid())
        return false;
    UploadTextures(textures);

    for (GLuint* buffer : {&instanceBuffer_, &effectBuffer_, &uiBuffer_}) gl_.GenBuffers(1, buffer);
    for (GLuint* array : {&effectArray_, &uiArray_, &emptyArray_}) gl_.GenVertexArrays(1, array);

    gl_.BindVertexArray(effectArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
    constexpr GLsizei kEffectStride = sizeof(EffectVertex);
    Attribute(gl_, kEffectPosition, 3, kEffectStride, offsetof(EffectVertex, position));
    Attribute(gl_, kEffectUv, 2, kEffectStride, offsetof(EffectVertex, uv));
    Attribute(gl_, kEffectColor, 4, kEffectStride, offsetof(EffectVertex, color));

    gl_.BindVertexArray(uiArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    constexpr GLsizei kUiStride = sizeof(UiVertex);
    Attribute(gl_, 0, 2, kUiStride, offsetof(UiVertex, position));
    Attribute(gl_, 1, 2, kUiStride, offsetof(UiVertex, uv));
    Attribute(gl_, 2, 4, kUiStride, offsetof(UiVertex, color));
    gl_.BindVertexArray(0);

    gl_.GenTextures(1, &atlasTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, atlasTexture_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                   atlas.pixels().data());
    // Two mip levels: small HUD text minifies the 40 px bake without shimmering, and the atlas
    // padding keeps neighbours apart down to there.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2);
    gl_.GenerateMipmap(GL_TEXTURE_2D);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

Renderer::~Renderer() {
    for (GpuMesh& m : meshes_) {
        gl_.DeleteVertexArrays(1, &m.vertexArray);
        gl_.DeleteBuffers(1, &m.vertexBuffer);
        gl_.DeleteBuffers(1, &m.indexBuffer);
    }
    for (GLuint* buffer : {&instanceBuffer_, &effectBuffer_, &uiBuffer_}) gl_.DeleteBuffers(1, buffer);
    for (GLuint* array : {&effectArray_, &uiArray_, &emptyArray_}) gl_.DeleteVertexArrays(1, array);
    gl_.DeleteTextures(1, &atlasTexture_);
    gl_.DeleteTextures(1, &surfaceTextures_);
}

// Leaves the buffer bound to GL_ARRAY_BUFFER. An empty list uploads zero bytes, and the draw steps
// then have nothing to read from it.
void Renderer::StreamBuffer(GLuint buffer, const void* data, size_t bytes) const {
    gl_.BindBuffer(GL_ARRAY_BUFFER, buffer);
    // A fresh store each frame: the driver never waits for last frame's draws to finish reading.
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

// Gives the GPU copy of a mesh, uploading it if it is absent or out of date, or null when the
// store has none. Use the pointer before the next call, which may resize meshes_.
Renderer::GpuMesh* Renderer::Resident(MeshHandle handle, const MeshStore& meshes) {
    const MeshStore::Entry* entry = meshes.Get(handle);
    if (entry == nullptr) return nullptr;
    if (handle.id >= meshes_.size()) meshes_.resize(handle.id + 1);
    GpuMesh& m = meshes_[handle.id];
    // Both tests are needed: a new store entry starts at revision 0, so the number alone cannot
    // tell an uploaded mesh from an untouched slot. After a replacement the revision goes from 0
    // to 1, and the same GL objects are refilled below.
    if (m.vertexArray != 0 && m.revision == entry->revision) return &m;
    if (m.vertexArray == 0) {
        gl_.GenVertexArrays(1, &m.vertexArray);
        gl_.GenBuffers(1, &m.vertexBuffer);
        gl_.GenBuffers(1, &m.indexBuffer);
    }
    // Bound before the buffers because the vertex array also stores the GL_ELEMENT_ARRAY_BUFFER
    // binding; DrawMeshes then needs to bind only the array.
    gl_.BindVertexArray(m.vertexArray);
    gl_.BindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(entry->data.vertices.size() * sizeof(MeshVertex)),
                   entry->data.vertices.data(), GL_STATIC_DRAW);
    Attribute(gl_, kPosition, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    Attribute(gl_, kNormal, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(entry->data.indices.size() * sizeof(std::uint32_t)),
                   entry->data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(entry->data.indices.size());
    m.revision = entry->revision;
    // Unbound so that a later index buffer binding cannot change this mesh's array.
    gl_.BindVertexArray(0);
    return &m;
}

// Level geometry unloaded with its scene leaves the GPU too.
void Renderer::ReleaseRemoved(const MeshStore& meshes) {
    for (std::uint32_t id = 0; id < meshes_.size(); ++id) {
        GpuMesh& m = meshes_[id];
        // Slots that were never uploaded have nothing to free. Ids are not reused, so a blanked
        // slot stays blank.
        if (m.vertexArray == 0 || meshes.Get(MeshHandle{id}) != nullptr) continue;
        gl_.DeleteVertexArrays(1, &m.vertexArray);
        gl_.DeleteBuffers(1, &m.vertexBuffer);
        gl_.DeleteBuffers(1, &m.indexBuffer);
        m = GpuMesh{};
    }
}

void Renderer::DrawSky(const SceneLook& look, const CameraPass& pass, FrameStats& stats) {
    // With the test off GL writes no depth either, so the cleared depth stays at its farthest and
    // the meshes draw over the sky.
    gl_.Disable(GL_DEPTH_TEST);
    gl_.UseProgram(sky_->id());
    // The mat3 drops the camera's translation: the sky turns with the view but does not shift as
    // the camera moves. The inverse leads from clip space back to world directions.
    const glm::mat4 rotationOnly = pass.projection * glm::mat4(glm::mat3(pass.view));
    gl_.UniformMatrix4fv(sky_->Uniform("uInverseViewRotationProjection"), 1, GL_FALSE,
                         glm::value_ptr(glm::inverse(rotationOnly)));
    gl_.Uniform3fv(sky_->Uniform("uZenith"), 1, glm::value_ptr(Vec3(look.skyZenith)));
    gl_.Uniform3fv(sky_->Uniform("uHorizon"), 1, glm::value_ptr(Vec3(look.skyHorizon)));
    gl_.Uniform3fv(sky_->Uniform("uGround"), 1, glm::value_ptr(Vec3(look.skyGround)));
    // This array has no inputs enabled, so the vertex shader has to make its three corners itself.
    gl_.BindVertexArray(emptyArray_);
    gl_.DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
}

void Renderer::BindInstances(const InstancedBatch& batch) const {
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // No base instance in GLES 3.0: the batch's slice of the frame's instances is chosen by
    // pointing the per-instance inputs at it.
    const size_t first = static_cast<size_t>(batch.firstInstance) * sizeof(MeshInstance);
    constexpr GLsizei kStride = sizeof(MeshInstance);
    Attribute(gl_, kInstancePosition, 3, kStride, first + offsetof(MeshInstance, position), 1);
    Attribute(gl_, kInstanceScale, 3, kStride, first + offsetof(MeshInstance, scale), 1);
    Attribute(gl_, kInstanceRotation, 4, kStride, first + offsetof(MeshInstance, rotation), 1);
    Attribute(gl_, kInstanceColor, 4, kStride, first + offsetof(MeshInstance, color), 1);
    Attribute(gl_, kInstanceTexture, 1, kStride, first + offsetof(MeshInstance, texture), 1);
}

int Renderer::DrawBatches(const SceneDrawList& scene, int first, int count, const MeshStore& meshes,
                          FrameStats& stats) {
    int instances = 0;
    for (int b = first; b < first + count; ++b) {
        const InstancedBatch& batch = scene.batches[b];
        const GpuMesh* m = Resident(batch.mesh, meshes);
        if (m == nullptr) continue;
        gl_.BindVertexArray(m->vertexArray);
        BindInstances(batch);
        gl_.DrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr, batch.instanceCount);
        ++stats.drawCalls;
        stats.triangles += batch.instanceCount * batch.trianglesPerInstance;
        instances += batch.instanceCount;
    }
    return instances;
}

void Renderer::DrawShadow(const SceneDrawList& scene, const MeshStore& meshes, FrameStats& stats) {
    const ShadowPass& shadow = scene.shadow;
    shadowReady_ = shadow.casts() && shadowTarget_.Prepare(shadow.mapSize);
    if (!shadowReady_) return;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowTarget_.framebuffer());
    gl_.Viewport(0, 0, shadow.mapSize, shadow.mapSize);
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
    gl_.Enable(GL_DEPTH_TEST);
    gl_.Enable(GL_CULL_FACE);
    // Depth pushed back by the slope: lit faces do not shade themselves.
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    gl_.PolygonOffset(1.5f, 3.0f);
    gl_.UseProgram(depth_->id());
    gl_.UniformMatrix4fv(depth_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(shadow.clip));
    DrawBatches(scene, shadow.firstBatch, shadow.batchCount, meshes, stats);
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
    gl_.Disable(GL_CULL_FACE);
}

void Renderer::SetLighting(const SceneDrawList& scene, const CameraPass& pass) {
    const Vec3 eye = Vec3(glm::inverse(pass.view)[3]);
    const SceneLook& look = scene.look;
    gl_.Uniform3fv(mesh_->Uniform("uLightDirection"), 1, glm::value_ptr(scene.light.direction));
    gl_.Uniform3fv(mesh_->Uniform("uLightColor"), 1, glm::value_ptr(Vec3(scene.light.color)));
    gl_.Uniform3fv(mesh_->Uniform("uAmbientSky"), 1, glm::value_ptr(Vec3(look.ambientSky)));
    gl_.Uniform3fv(mesh_->Uniform("uAmbientGround"), 1, glm::value_ptr(Vec3(look.ambientGround)));
    gl_.Uniform3fv(mesh_->Uniform("uEye"), 1, glm::value_ptr(eye));
    gl_.Uniform3fv(mesh_->Uniform("uFogColor"), 1, glm::value_ptr(Vec3(pass.clearColor)));
    gl_.Uniform2f(mesh_->Uniform("uFogRange"), look.fogStart, std::max(look.fogEnd, look.fogStart + 1.0f));

    const ShadowPass& shadow = scene.shadow;
    const float texel = shadow.mapSize > 0 ? 1.0f / static_cast<float>(shadow.mapSize) : 0.0f;
    gl_.Uniform4fv(
        mesh_->Uniform("uShadow"), 1,
        glm::value_ptr(Vec4(texel, shadow.distance, shadow.distance * 0.8f, shadowReady_ ? 1.0f : 0.0f)));
    gl_.UniformMatrix4fv(mesh_->Uniform("uShadowLookup"), 1, GL_FALSE, glm::value_ptr(shadow.lookup));
    gl_.Uniform3fv(mesh_->Uniform("uShadowEye"), 1, glm::value_ptr(shadow.eye));
    gl_.ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    gl_.BindTexture(GL_TEXTURE_2D, shadowReady_ ? shadowTarget_.texture() : 0);
    gl_.ActiveTexture(GL_TEXTURE0 + kSurfaceUnit);
    gl_.BindTexture(GL_TEXTURE_2D_ARRAY, surfaceTextures_);

    constexpr int kMaxPoints = 4;
    const int points = std::min(static_cast<int>(scene.pointLights.size()), kMaxPoints);
    Vec3 positions[kMaxPoints]{}, colours[kMaxPoints]{};
    float ranges[kMaxPoints]{1.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < points; ++i) {
        positions[i] = scene.pointLights[i].position;
        colours[i] = scene.pointLights[i].color;
        ranges[i] = scene.pointLights[i].range;
    }
    gl_.Uniform1i(mesh_->Uniform("uPointCount"), points);
    gl_.Uniform3fv(mesh_->Uniform("uPointPosition"), kMaxPoints, glm::value_ptr(positions[0]));
    gl_.Uniform3fv(mesh_->Uniform("uPointColor"), kMaxPoints, glm::value_ptr(colours[0]));
    gl_.Uniform1fv(mesh_->Uniform("uPointRange"), kMaxPoints, ranges);
}

void Renderer::DrawMeshes(const SceneDrawList& scene, const CameraPass& pass, const MeshStore& meshes,
                          FrameStats& stats) {
    if (pass.batchCount == 0) return;
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthMask(GL_TRUE);
    gl_.Enable(GL_CULL_FACE);
    gl_.UseProgram(mesh_->id());
    const glm::mat4 viewProjection = pass.projection * pass.view;
    gl_.UniformMatrix4fv(mesh_->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    SetLighting(scene, pass);

    stats.meshInstances += DrawBatches(scene, pass.firstBatch, pass.batchCount, meshes, stats);
    gl_.Disable(GL_CULL_FACE);
}

void Renderer::DrawEffects(const CameraPass& pass, FrameStats& stats) {
    if (pass.effectVertexCount == 0) return;
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthMask(GL_FALSE);  // effects are see-through: they hide nothing behind them
    gl_.Enable(GL_BLEND);
    gl_.UseProgram(effect_->id());
    gl_.UniformMatrix4fv(effect_->Uniform("uViewProjection"), 1, GL_FALSE,
                         glm::value_ptr(pass.projection * pass.view));
    gl_.BindVertexArray(effectArray_);
    const int blended = pass.effectVertexCount - pass.glowVertexCount;
    if (blended > 0) {
        gl_.DrawArrays(GL_TRIANGLES, pass.firstEffectVertex, blended);
        ++stats.drawCalls;
    }
    if (pass.glowVertexCount > 0) {
        // A flash adds its light: over a dark wall it glows, over the sky it whitens.
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        gl_.DrawArrays(GL_TRIANGLES, pass.firstEffectVertex + blended, pass.glowVertexCount);
        gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        ++stats.drawCalls;
    }
    stats.triangles += pass.effectVertexCount / 3;
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
}

void Renderer::DrawPass(const SceneDrawList& scene, const CameraPass& pass, const MeshStore& meshes,
                        FrameStats& stats) {
    // Clear obeys the depth mask: with writes off, the depth clears below would do nothing.
    gl_.DepthMask(GL_TRUE);
    switch (pass.clearFlags) {
        // Colour is not cleared, as the sky is painted over it.
        case ClearFlags::Skybox:
            gl_.Clear(GL_DEPTH_BUFFER_BIT);
            DrawSky(scene.look, pass, stats);
            break;
        case ClearFlags::SolidColor:
            gl_.ClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1.0f);
            gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours of earlier passes and forgets their depth, so this camera's meshes
        // land on top of them.
        case ClearFlags::DepthOnly:
            gl_.Clear(GL_DEPTH_BUFFER_BIT);
            break;
        // Depth is kept too, so this pass is tested against what earlier ones drew.
        case ClearFlags::Nothing:
            break;
    }
    DrawMeshes(scene, pass, meshes, stats);
    DrawEffects(pass, stats);
}

// Runs after the passes with the depth test off, so triangles cover the scene, and one another, in
// list order.
void Renderer::DrawUi(size_t vertices, Vec2 size, FrameStats& stats) {
    if (vertices == 0) return;
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Enable(GL_BLEND);
    gl_.UseProgram(ui_->id());
    gl_.Uniform2f(ui_->Uniform("uScreenSize"), size.x, size.y);
    // Sampler value 0 and GL_TEXTURE0 name the same texture unit; change them together.
    gl_.Uniform1i(ui_->Uniform("uAtlas"), 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, atlasTexture_);
    gl_.BindVertexArray(uiArray_);
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(vertices / 3);
    gl_.Disable(GL_BLEND);
}

void Renderer::ReportErrors() {
    // Read before the flag is tested, so an error is still taken off GL each frame after the first
    // report. Only that first one is logged, for example as 0x0502 for GL_INVALID_OPERATION.
    const GLenum error = gl_.GetError();
    if (error == GL_NO_ERROR || reportedGlError_) return;
    reportedGlError_ = true;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", error);
    LogError(std::string("Renderer: OpenGL ES reported error ") + code + " while drawing a frame");
}

void Renderer::Draw(const SceneDrawList& scene, const MeshStore& meshes, const std::vector<UiVertex>& ui,
                    Vec2 size, FrameStats& stats, float renderScale) {
    inFlight_.WaitForRoom();
    ReleaseRemoved(meshes);
    gl_.FrontFace(GL_CW);  // our triangles wind clockwise seen from the front (mesh_data.h)
    gl_.CullFace(GL_BACK);
    gl_.DepthFunc(GL_LEQUAL);
    // Colour blends; the target's alpha stays opaque, so screenshots and compositors see no holes.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);

    StreamBuffer(instanceBuffer_, scene.instances.data(), scene.instances.size() * sizeof(MeshInstance));
    StreamBuffer(effectBuffer_, scene.effects.data(), scene.effects.size() * sizeof(EffectVertex));
    StreamBuffer(uiBuffer_, ui.data(), ui.size() * sizeof(UiVertex));

    DrawShadow(scene, meshes, stats);
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    const float scale = std::clamp(renderScale, 0.25f, 1.0f);
    const int scaledWidth = std::max(1, static_cast<int>(size.x * scale));
    const int scaledHeight = std::max(1, static_cast<int>(size.y * scale));
    const bool scaled = scale < 1.0f && scaledTarget_.Prepare(scaledWidth, scaledHeight);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, scaled ? scaledTarget_.framebuffer() : 0);
    gl_.Viewport(0, 0, scaled ? scaledWidth : width, scaled ? scaledHeight : height);

    if (scene.passes.empty()) {
        if (!reportedNoCamera_)
            LogInfo("Renderer: no camera is drawing the scene; showing the interface alone");
        reportedNoCamera_ = true;
        gl_.ClearColor(0.05f, 0.05f, 0.06f, 1.0f);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const CameraPass& pass : scene.passes) DrawPass(scene, pass, meshes, stats);
    if (scaled) {
        scaledTarget_.Present(width, height);
        ++stats.drawCalls;
    }
    gl_.Viewport(0, 0, width, height);
    DrawUi(ui.size(), size, stats);
    gl_.BindVertexArray(0);
    ReportErrors();
}

}  // namespace eng
