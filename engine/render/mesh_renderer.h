#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/render/material.h"

namespace eng {

// One of the built-in shapes, unit sized, drawn with the object's transform in a material colour
// over an optional surface texture (one the content's texture list names; the colour tints it),
// with an optional paint over it. An unknown mesh name draws nothing (logged when the object is
// created); an unknown texture draws plain (a problem line where the world knows the list).
class MeshRenderer : public Component {
  public:
    static std::span<const std::string_view> PrimitiveNames();  // "cube", "sphere", ...

    std::string mesh = "cube";
    Color color{1.0f};
    std::string texture;  // empty: plain colour
    Material material;    // a paint over the colour; none by default

    bool HasKnownMesh() const;

    void Awake() override { ReportProblems(); }
    void Fields(FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;
};

}  // namespace eng
