#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <array>

#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "engine/render/texture_catalogue.h"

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
    f("texture", texture);
    f("material", material);
}

void MeshRenderer::Validate(std::vector<std::string>& problems) const {
    const auto* catalogue = world().GetService<TextureCatalogue>();
    if (texture.empty() || catalogue == nullptr || catalogue->Has(texture)) return;
    std::string known;
    for (const std::string& name : catalogue->names()) known += (known.empty() ? "" : ", ") + name;
    problems.push_back("texture: expected one of the content's textures (" + known + "), found \"" + texture +
                       "\"");
}

}  // namespace eng
