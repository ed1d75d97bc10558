#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/field_walk.h"
#include "engine/content/json_tree.h"

namespace eng {

// Where problems of one file go, and the path of the value being read.
struct Diagnostics {
    const std::string& file;
    std::vector<ContentError>& errors;
    std::string where;
    // At run time a value outside its field's limits is brought inside them with one warning line;
    // the content checker instead reports it with the component's other problems.
    bool fitLimits = false;

    void Error(const JsonNode& at, std::string message) {
        errors.push_back({file, at.line, where, std::move(message)});
    }
};

// A reference read from content, set once the whole file is built and every id and path exists.
struct PendingRef {
    FieldRef field;
    const JsonNode* target;  // the string under "ref" or "template"
    bool isTemplate;
    std::string where;
};

// Writes JSON values into fields as their FieldType describes them, reporting every value that
// doesn't fit. References are only collected here.
class FieldReader {
  public:
    FieldReader(Diagnostics& diagnostics, std::vector<PendingRef>& refs) : diag_(diagnostics), refs_(refs) {}

    void Read(const JsonNode& value, FieldRef field);
    // Each member of `object` into the declared field of that name, except the `reserved` keys.
    // `owner` names the component in "unknown field" messages ("" for records).
    void ReadMembers(const JsonNode& object, std::span<const NamedField> declared, std::string_view owner,
                     std::initializer_list<std::string_view> reserved = {});

  private:
    void ReadEnum(const JsonNode& value, FieldRef field);
    void ReadRef(const JsonNode& value, FieldRef field);
    bool ReadNumbers(const JsonNode& value, float* out, std::size_t count);
    void Mismatch(const JsonNode& value, std::string_view expected);
    void ReadWithinLimits(const JsonNode& value, const NamedField& field);

    Diagnostics& diag_;
    std::vector<PendingRef>& refs_;
};

}  // namespace eng
