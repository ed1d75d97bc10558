/*
 * Keeps meshes in a vector indexed by handle id, with a map from name to id beside it. Add checks
 * the arrays, then either overwrites the entry of that name or appends a new one; Remove blanks
 * the entry but keeps its slot. An empty index array is what marks a slot as holding no mesh.
 */
#include "engine/gfx/mesh_store.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/gfx/primitive_meshes.h"
#include "engine/render/mesh_renderer.h"

namespace eng {

namespace {

// Empty when the arrays are usable, else what is wrong with them.
std::string ProblemWith(const MeshData& data) {
    // Zero passes the % 3 test, so empty needs its own: Get would take such an entry for a removed
    // one.
    if (data.indices.empty() || data.indices.size() % 3 != 0)
        return "expected whole triangles, found " + std::to_string(data.indices.size()) + " indices";
    for (std::uint32_t i : data.indices)
        if (i >= data.vertices.size())
            return "index " + std::to_string(i) + " is past the " + std::to_string(data.vertices.size()) +
                   " vertices";
    for (const MeshVertex& v : data.vertices)
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.position.z))
            return "a vertex position is not a finite number";
    return {};
}

}  // namespace

// Slot 0 is taken up front, so the first mesh gets id 1.
MeshStore::MeshStore() : entries_(1) {
    for (std::string_view name : MeshRenderer::PrimitiveNames()) Add(std::string(name), MakePrimitive(name));
}

MeshHandle MeshStore::Add(std::string name, MeshData data) {
    // Checked before anything changes: a rejected replacement leaves the old mesh in place.
    if (const std::string problem = ProblemWith(data); !problem.empty()) {
        LogError("MeshStore: mesh '" + name + "' not added: " + problem);
        return {};
    }
    Entry entry{name, std::move(data), {}, 0};
    entry.bounds = BoundsOf(entry.data);
    if (auto it = byName_.find(name); it != byName_.end()) {
        Entry& old = entries_[it->second];
        // Same id, next revision: handles already held draw the new mesh, and the higher number
        // tells the GPU copy it is stale.
        entry.revision = old.revision + 1;
        old = std::move(entry);
        return MeshHandle{it->second};
    }
    const auto id = static_cast<std::uint32_t>(entries_.size());
    byName_.emplace(std::move(name), id);
    entries_.push_back(std::move(entry));
    return MeshHandle{id};
}

void MeshStore::Remove(MeshHandle handle) {
    // Makes removing the empty handle, or the same mesh twice, a no-op.
    if (Get(handle) == nullptr) return;
    Entry& entry = entries_[handle.id];
    byName_.erase(entry.name);
    entry = Entry{};
}

MeshHandle MeshStore::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? MeshHandle{} : MeshHandle{it->second};
}

// The pointer is into entries_, so it lasts only until an Add that grows the vector.
const MeshStore::Entry* MeshStore::Get(MeshHandle handle) const {
    if (!handle.valid() || handle.id >= entries_.size()) return nullptr;
    const Entry& entry = entries_[handle.id];
    return entry.data.indices.empty() ? nullptr : &entry;
}

}  // namespace eng
