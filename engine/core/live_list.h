#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace eng {

class World;

// True when a comes before b in the order World::ForEachObject visits them: loaded scenes in load
// order, then the persistent set, each depth first in hierarchy order.
bool ComesFirstInHierarchy(const World& world, const SceneObject& a, const SceneObject& b);

// The live components of one kind (enabled, on an object active in the hierarchy), for kinds the
// game looks up every frame: FindObjectsOfType walks every object of the world, this costs what
// the kind has. A kind opts in by calling Add in its OnEnable, and Remove in its OnDisable and its
// destructor (world teardown runs no hooks). Frame-loop threading only, like the world itself.
template <class T>
class LiveList {
  public:
    static void Add(T& component) {
        if (std::find(Items().begin(), Items().end(), &component) == Items().end())
            Items().push_back(&component);
    }
    static void Remove(T& component) { std::erase(Items(), &component); }

    // Those of `world`, in hierarchy order (the order FindObjectsOfType gives).
    static std::vector<T*> In(const World& world) {
        std::vector<T*> out;
        for (T* c : Items())
            if (&c->world() == &world && c->enabled() && c->object().activeInHierarchy()) out.push_back(c);
        if (out.size() > 1)
            std::stable_sort(out.begin(), out.end(), [&](const T* a, const T* b) {
                return ComesFirstInHierarchy(world, a->object(), b->object());
            });
        return out;
    }
    static T* First(const World& world) {
        std::vector<T*> all = In(world);
        return all.empty() ? nullptr : all.front();
    }

  private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace eng
