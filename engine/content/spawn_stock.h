#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/types.h"

namespace eng {

// Copies of originals made before they are needed, so that bringing one into play costs its
// creation hooks and not the copy of every part: a wave can start on the frame its last enemy
// died without that frame paying for the copies. Its owner says how many of each original it may
// take at once (Keep), takes them with Spawn (a ready copy, or one made now when none is left) and
// calls Refill on frames with time to spare, which makes at most one missing copy. Ready copies
// wait out of sight and never come alive there; Clear destroys them, and the owner calls it when
// it goes (they are not in its scene, so no unload takes them).
class SpawnStock {
  public:
    void Keep(SceneObject& original, int count);
    // As Spawn(original, position, rotation) does.
    SceneObject& Spawn(SceneObject& original, const Vec3& position, const Quat& rotation);
    // One missing copy, if any; true when one was made.
    bool Refill();
    void Clear();
    int readyCount() const;

  private:
    struct Shelf {
        Ref<SceneObject> original;
        int wanted = 0;
        std::vector<Ref<SceneObject>> ready;
    };
    Shelf* ShelfOf(const SceneObject& original);

    std::vector<Shelf> shelves_;
};

}  // namespace eng
