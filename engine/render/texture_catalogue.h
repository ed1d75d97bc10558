#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The surface textures the content ships, by name, in the order the renderer stacks them: a
// world service, so MeshRenderers can be checked against it and drawn with the right layer.
class TextureCatalogue {
  public:
    TextureCatalogue() = default;
    explicit TextureCatalogue(std::vector<std::string> names) : names_(std::move(names)) {}

    bool Has(std::string_view name) const { return LayerOf(name) != 0; }
    // 1 for the first texture; 0 for none or an unknown name (drawn plain).
    int LayerOf(std::string_view name) const {
        for (size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name) return static_cast<int>(i) + 1;
        return 0;
    }
    const std::vector<std::string>& names() const { return names_; }

  private:
    std::vector<std::string> names_;
};

}  // namespace eng
