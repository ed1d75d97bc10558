#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_list.h"

namespace eng {

// A field as its owner declared it. Names are the literals from Fields(), so the view stays valid.
struct NamedField {
    std::string_view name;
    FieldRef ref;
    FieldLimits limits;
};

// Appends what Fields() declares, in declaration order; the buffer is the caller's, so hot paths
// can reuse one.
void CollectFields(Component& component, std::vector<NamedField>& out);
void CollectRecordFields(FieldRef record, std::vector<NamedField>& out);

// The running "Env/Spawner.Catalogue.entries[1]" of a message. A scope appends its part and
// takes it back when it ends.
class PathScope {
  public:
    PathScope(std::string& path, std::string_view part) : path_(path), size_(path.size()) {
        path.append(part);
    }
    PathScope(std::string& path, std::size_t index) : path_(path), size_(path.size()) {
        path.append("[").append(std::to_string(index)).append("]");
    }
    ~PathScope() { path_.resize(size_); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

  private:
    std::string& path_;
    std::size_t size_;
};

}  // namespace eng
