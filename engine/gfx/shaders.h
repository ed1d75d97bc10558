#pragma once

#include <span>
#include <string_view>

// GLSL ES 3.00 sources of the renderer's programs. Vertex inputs use fixed locations, matching the
// attribute layout the renderer sets up (see renderer.cpp).
namespace eng::shaders {

// Instanced lit meshes: per-vertex position and normal, per-instance pose and colour.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthFragment;
// The sky gradient, one full-screen triangle at the far plane.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Lines and particles: unlit, blended, rounded by uv.
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
// The interface: pixel positions, one coverage atlas, vertex colours.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

// Each program the renderer builds, by the name its messages use; the tests hold every one of them
// to GLSL ES 3.00 as a phone's driver reads it.
struct Program {
    const char* name;
    const char* vertex;
    const char* fragment;
};
std::span<const Program> Programs();
const Program& ProgramNamed(std::string_view name);

}  // namespace eng::shaders
