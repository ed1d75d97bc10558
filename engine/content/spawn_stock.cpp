#include "engine/content/spawn_stock.h"

#include <algorithm>

#include "engine/content/spawn.h"

namespace eng {

SpawnStock::Shelf* SpawnStock::ShelfOf(const SceneObject& original) {
    for (Shelf& shelf : shelves_)
        if (shelf.original.get() == &original) return &shelf;
    return nullptr;
}

void SpawnStock::Keep(SceneObject& original, int count) {
    Shelf* shelf = ShelfOf(original);
    if (shelf == nullptr) {
        shelves_.push_back({Ref<SceneObject>(&original), 0, {}});
        shelf = &shelves_.back();
    }
    shelf->wanted = std::max(shelf->wanted, count);
}

SceneObject& SpawnStock::Spawn(SceneObject& original, const Vec3& position, const Quat& rotation) {
    if (Shelf* shelf = ShelfOf(original)) {
        std::erase_if(shelf->ready, [](const Ref<SceneObject>& copy) { return !copy; });
        if (!shelf->ready.empty()) {
            SceneObject& copy = *shelf->ready.front().get();
            shelf->ready.erase(shelf->ready.begin());
            return BringIn(copy, position, rotation);
        }
    }
    return eng::Spawn(original, position, rotation);
}

bool SpawnStock::Refill() {
    for (Shelf& shelf : shelves_) {
        if (!shelf.original || static_cast<int>(shelf.ready.size()) >= shelf.wanted) continue;
        shelf.ready.emplace_back(&CopyAhead(*shelf.original));
        return true;
    }
    return false;
}

void SpawnStock::Clear() {
    for (Shelf& shelf : shelves_)
        for (Ref<SceneObject>& copy : shelf.ready)
            if (copy) copy->world().Destroy(copy.get());
    shelves_.clear();
}

int SpawnStock::readyCount() const {
    int count = 0;
    for (const Shelf& shelf : shelves_)
        count += static_cast<int>(
            std::count_if(shelf.ready.begin(), shelf.ready.end(),
                          [](const Ref<SceneObject>& copy) { return static_cast<bool>(copy); }));
    return count;
}

}  // namespace eng
