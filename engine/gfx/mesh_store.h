#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gfx/mesh_data.h"

namespace eng {

// Names a mesh in the store. The empty handle (id 0) draws nothing; ids are never reused, so a
// handle kept past its mesh's removal stays empty instead of drawing someone else's mesh.
struct MeshHandle {
    std::uint32_t id = 0;

    bool valid() const { return id != 0; }
    friend bool operator==(MeshHandle, MeshHandle) = default;
};

// Every mesh the renderer can draw, by name: the built-in primitives from the start, and level
// geometry a component adds under its own name. A MeshRenderer whose mesh names an entry here is
// drawn with it. Plain data: the GL side uploads an entry the first time it is drawn and again
// after each change of its revision.
class MeshStore {
  public:
    struct Entry {
        std::string name;
        MeshData data;
        MeshBounds bounds;
        std::uint32_t revision = 0;  // bumped by each replacement
    };

    MeshStore();

    // Adds, or replaces the mesh of that name. Bad arrays (indices past the vertices, a count
    // that is not whole triangles, non-finite positions) are logged and give the empty handle.
    MeshHandle Add(std::string name, MeshData data);
    void Remove(MeshHandle handle);

    MeshHandle Find(std::string_view name) const;
    // Null for the empty handle and removed meshes.
    const Entry* Get(MeshHandle handle) const;
    // Every id handed out so far is below this.
    std::uint32_t idLimit() const { return static_cast<std::uint32_t>(entries_.size()); }

  private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::vector<Entry> entries_;  // by id; entry 0 is the empty handle's, removed ones are blank
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> byName_;
};

}  // namespace eng
