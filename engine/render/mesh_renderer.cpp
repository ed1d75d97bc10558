/*
 * Describes a mesh renderer's fields and checks its mesh name against one table of shapes, which
 * also limits what the field accepts.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <array>

#include "engine/core/field_types.h"

namespace eng {

std::span<const std::string_view> MeshRenderer::PrimitiveNames() {
    static constexpr std::array<std::string_view, 6> kNames{"cube",     "sphere", "capsule",
                                                            "cylinder", "plane",  "quad"};
    return kNames;
}

bool MeshRenderer::HasKnownMesh() const {
    const auto names = PrimitiveNames();
    // The match is exact and case-sensitive: "cube" is known, "Cube" is not.
    return std::find(names.begin(), names.end(), mesh) != names.end();
}

void MeshRenderer::Fields(FieldList& f) {
    f("mesh", mesh).Required().OneOf(PrimitiveNames());
    f("color", color);
    f("material", material);
}

}  // namespace eng
