#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A parsed JSON value that remembers the line it starts on, so every content error can point at
// the offending value. Object members keep their file order.
struct JsonNode {
    enum class Kind { Null, Bool, Int, Float, String, Array, Object };

    Kind kind = Kind::Null;
    int line = 0;
    std::string key;  // the member name, when this node is a member of an object
    bool boolean = false;
    std::int64_t integer = 0;
    double number = 0;            // Int and Float both fill it
    std::string text;             // String: the value; Float: the number as written
    std::vector<JsonNode> items;  // Array elements or Object members

    bool IsNumber() const { return kind == Kind::Int || kind == Kind::Float; }
    const JsonNode* Find(std::string_view memberKey) const;
};

struct JsonProblem {
    int line;
    std::string message;
};

struct ParsedJson {
    std::optional<JsonNode> root;  // empty when the text is not JSON
    std::vector<JsonProblem> problems;
};

// Duplicate keys are reported (the first one is kept) and so is nesting deeper than any content
// needs, which would otherwise let a hostile file exhaust the stack of the code walking the tree.
ParsedJson ParseJson(std::string_view text);

// A short rendering of a value for "found ..." in messages: 3, 1.5, "three", [1, 2], an object.
std::string Describe(const JsonNode& node);

}  // namespace eng
