/*
 * Keeps two maps in step: name to factory for creating components, and C++ type to name for going
 * back. Cloning chains them, from the prototype's type to its name to a new instance.
 */
#include "engine/core/component_registry.h"

#include <algorithm>

#include "engine/core/component.h"

namespace eng {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
    // The name is copied here before the next line moves it away, so these two lines can't be
    // swapped. Adding a name again replaces its factory.
    names_[type] = name;
    byName_[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second();
}

std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& prototype) const {
    // typeid on a reference to a polymorphic class gives the dynamic type, so the most derived
    // class is looked up.
    auto it = names_.find(std::type_index(typeid(prototype)));
    return it == names_.end() ? nullptr : Create(it->second);
}

std::string_view ComponentRegistry::NameOf(const Component& component) const {
    return NameOf(typeid(component));
}

std::string_view ComponentRegistry::NameOf(const std::type_info& type) const {
    auto it = names_.find(std::type_index(type));
    // The view points into the map's own string, so adding that type again may invalidate it.
    return it == names_.end() ? std::string_view(type.name()) : std::string_view(it->second);
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, factory] : byName_) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng
