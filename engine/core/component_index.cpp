#include "engine/core/component_index.h"

#include <algorithm>

#include "engine/core/component.h"

namespace eng {

bool ComponentIndex::JoinedBefore(const Component* a, const Component* b) {
    return a->joinOrder_ < b->joinOrder_;
}

const std::vector<Component*>& ComponentIndex::Of(std::type_index type, Matcher matches,
                                                  const Existing& existing) {
    if (auto it = listOfKind_.find(type); it != listOfKind_.end()) return lists_[it->second].items;
    KindList list{matches, {}};
    existing([&](Component& c) {
        if (matches(c)) list.items.push_back(&c);
    });
    std::sort(list.items.begin(), list.items.end(), JoinedBefore);
    listOfKind_.emplace(type, lists_.size());
    lists_.push_back(std::move(list));
    listsOfClass_.clear();
    return lists_.back().items;
}

const std::vector<size_t>& ComponentIndex::ListsOf(const Component& component) {
    const std::type_index type(typeid(component));
    auto it = listsOfClass_.find(type);
    if (it != listsOfClass_.end()) return it->second;
    std::vector<size_t> lists;
    for (size_t i = 0; i < lists_.size(); ++i)
        if (lists_[i].matches(component)) lists.push_back(i);
    return listsOfClass_.emplace(type, std::move(lists)).first->second;
}

void ComponentIndex::Joined(Component& component) {
    component.joinOrder_ = nextJoin_++;
    for (size_t i : ListsOf(component)) lists_[i].items.push_back(&component);
}

void ComponentIndex::Left(Component& component) {
    for (size_t i : ListsOf(component)) {
        std::vector<Component*>& items = lists_[i].items;
        auto it = std::lower_bound(items.begin(), items.end(), &component, JoinedBefore);
        if (it != items.end() && *it == &component) items.erase(it);
    }
}

void ComponentIndex::Clear() {
    lists_.clear();
    listOfKind_.clear();
    listsOfClass_.clear();
}

}  // namespace eng
