#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

class Component;

// The world's components of each kind asked for, so that finding every enemy or every bullet costs
// what that kind has instead of a walk over every object. A kind gets its list the first time it is
// asked for (one walk over what exists then); from then on the world tells the index of every
// component that joins or leaves it. A list holds components in the order they joined their
// objects, whatever scene they are in: the world filters by scene and activity when it answers.
// Frame-loop threading only, like the world itself.
class ComponentIndex {
  public:
    using Matcher = bool (*)(const Component&);
    using Existing = std::function<void(const std::function<void(Component&)>&)>;

    // The list of the kind `type`, whose members are the components `matches` accepts; `existing`
    // visits the components already there, for the first ask.
    const std::vector<Component*>& Of(std::type_index type, Matcher matches, const Existing& existing);

    void Joined(Component& component);
    void Left(Component& component);
    void Clear();

  private:
    struct KindList {
        Matcher matches;
        std::vector<Component*> items;  // ascending join order
    };
    static bool JoinedBefore(const Component* a, const Component* b);
    const std::vector<size_t>& ListsOf(const Component& component);

    std::uint64_t nextJoin_ = 0;
    std::vector<KindList> lists_;
    std::unordered_map<std::type_index, size_t> listOfKind_;
    // The lists a component of each concrete class belongs to; forgotten when a kind is added.
    std::unordered_map<std::type_index, std::vector<size_t>> listsOfClass_;
};

}  // namespace eng
