#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace eng {

// Component types by the class name content files use. Each folder has one registration function
// listing its components; the executable and the tests call them explicitly.
class ComponentRegistry {
  public:
    static ComponentRegistry& Global();

    template <class T>
    void Add(std::string_view name) {
        Add(std::string(name), std::type_index(typeid(T)),
            [] { return std::unique_ptr<Component>(Component::Create<T>()); });
    }

    bool Has(std::string_view name) const { return byName_.count(std::string(name)) != 0; }
    std::unique_ptr<Component> Create(std::string_view name) const;
    std::unique_ptr<Component> CreateLike(const Component& prototype) const;
    // The registered name, or the compiler's name for an unregistered type.
    std::string_view NameOf(const Component& component) const;
    std::string_view NameOf(const std::type_info& type) const;
    std::vector<std::string> Names() const;  // sorted

  private:
    using Factory = std::function<std::unique_ptr<Component>()>;
    void Add(std::string name, std::type_index type, Factory factory);

    std::unordered_map<std::string, Factory> byName_;
    std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace eng
