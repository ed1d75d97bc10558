#include "engine/core/live_list.h"

#include "engine/core/world.h"

namespace eng {

namespace {

// Where an object sits in the walk: its scene's place, then the place of each ancestor (root
// first) among its siblings. Comparing two of these in order compares walk positions.
std::vector<int> WalkPosition(const World& world, const SceneObject& o) {
    std::vector<int> position;
    const Transform* top = &o.transform();
    for (; top->parent() != nullptr; top = top->parent()) position.push_back(top->GetSiblingIndex());
    const SceneObject& root = top->object();
    int rootIndex = 0;
    int sceneIndex = 0;
    const std::vector<Scene*> scenes = world.AliveScenes();
    for (size_t s = 0; s < scenes.size(); ++s) {
        if (scenes[s] != root.scene()) continue;
        sceneIndex = static_cast<int>(s);
        const auto& roots = scenes[s]->roots();
        rootIndex = static_cast<int>(std::find(roots.begin(), roots.end(), &root) - roots.begin());
    }
    position.push_back(rootIndex);
    position.push_back(sceneIndex);
    std::reverse(position.begin(), position.end());
    return position;
}

}  // namespace

bool ComesFirstInHierarchy(const World& world, const SceneObject& a, const SceneObject& b) {
    return WalkPosition(world, a) < WalkPosition(world, b);
}

}  // namespace eng
