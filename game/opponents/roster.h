#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/component.h"

namespace eng {
class World;
}

namespace game {

// Every copy of one kind of character that has come alive and is not yet destroyed, the dead
// and the switched-off (a rider's agent) among them, in the order they came alive. The mission's
// spectators and the bot read it every frame instead of walking every object of the world. A kind
// joins in its Awake and leaves in its destructor; templates, never awake, are not on it.
template <class T>
class Roster {
  public:
    static void Join(T& member) {
        if (std::find(Items().begin(), Items().end(), &member) == Items().end()) Items().push_back(&member);
    }
    static void Leave(T& member) { std::erase(Items(), &member); }

    static std::vector<T*> In(const eng::World& world) {
        std::vector<T*> out;
        for (T* member : Items())
            if (&member->world() == &world) out.push_back(member);
        return out;
    }

  private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace game
