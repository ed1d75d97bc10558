#pragma once

#include <memory>
#include <vector>

#include "engine/content/surface_textures.h"
#include "engine/gfx/frame_stats.h"
#include "engine/gfx/frames_in_flight.h"
#include "engine/gfx/gl_api.h"
#include "engine/gfx/gl_program.h"
#include "engine/gfx/gl_targets.h"
#include "engine/gfx/scene_draw_list.h"
#include "engine/gfx/ui_atlas.h"
#include "engine/gfx/ui_painter.h"

namespace eng {

// The GLES 3.0 backend: submits a frame's scene draw list, the sun's depth pass first, then camera
// by camera (clear, sky, instanced meshes, lines and particles), and then the interface on top. Meshes go to
// the GPU the first time they are drawn and again when their store entry changes. Main thread, with the
// context current.
class Renderer {
  public:
    // Null, with the driver's message logged, when a shader does not build.
    static std::unique_ptr<Renderer> Create(const GlApi& gl, const UiAtlas& atlas,
                                            const std::vector<SurfaceTexture>& textures = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws into the window's framebuffer of that size, counting into stats; the world at
    // renderScale of its pixels (the interface always at all of them). It first waits while
    // FramesInFlight::kMaxFrames earlier frames are still on the GPU.
    void Draw(const SceneDrawList& scene, const MeshStore& meshes, const std::vector<UiVertex>& ui, Vec2 size,
              FrameStats& stats, float renderScale = 1.0f);
    // After the frame drawn last was handed to the display (the swap): its fence goes in.
    void Presented() { inFlight_.Submitted(); }

  private:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
        std::uint32_t revision = 0;
    };

    explicit Renderer(const GlApi& gl);
    bool Build(const UiAtlas& atlas, const std::vector<SurfaceTexture>& textures);
    void UploadTextures(const std::vector<SurfaceTexture>& textures);
    void BindInstances(const InstancedBatch& batch) const;
    // The batches [first, first + count) with whichever program is bound; gives the instances drawn.
    int DrawBatches(const SceneDrawList& scene, int first, int count, const MeshStore& meshes,
                    FrameStats& stats);
    void StreamBuffer(GLuint buffer, const void* data, size_t bytes) const;
    GpuMesh* Resident(MeshHandle handle, const MeshStore& meshes);
    void ReleaseRemoved(const MeshStore& meshes);

    void DrawPass(const SceneDrawList& scene, const CameraPass& pass, const MeshStore& meshes,
                  FrameStats& stats);
    void DrawSky(const SceneLook& look, const CameraPass& pass, FrameStats& stats);
    void DrawShadow(const SceneDrawList& scene, const MeshStore& meshes, FrameStats& stats);
    void DrawMeshes(const SceneDrawList& scene, const CameraPass& pass, const MeshStore& meshes,
                    FrameStats& stats);
    void SetLighting(const SceneDrawList& scene, const CameraPass& pass);
    void DrawEffects(const CameraPass& pass, FrameStats& stats);
    void DrawUi(size_t vertices, Vec2 size, FrameStats& stats);
    void ReportErrors();

    const GlApi& gl_;
    std::unique_ptr<GlProgram> mesh_, depth_, sky_, effect_, ui_;
    GLuint instanceBuffer_ = 0, effectBuffer_ = 0, uiBuffer_ = 0;
    GLuint effectArray_ = 0, uiArray_ = 0, emptyArray_ = 0;
    GLuint atlasTexture_ = 0;
    GLuint surfaceTextures_ = 0;  // one array, layer 0 plain white
    ShadowTarget shadowTarget_;
    ScaledTarget scaledTarget_;
    bool shadowReady_ = false;     // this frame's depth pass was drawn
    std::vector<GpuMesh> meshes_;  // by mesh id
    FramesInFlight inFlight_;
    bool reportedNoCamera_ = false;
    bool reportedGlError_ = false;
};

}  // namespace eng
