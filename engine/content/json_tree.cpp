/*
 * Parses JSON text into a tree of nodes that know their lines, and renders nodes for messages. The
 * library's event parser reads through an iterator that publishes its position, and calls a
 * builder for each value; the builder turns that position into a line and keeps the arrays and
 * objects still open on a stack. A finished value moves into the container on top of the stack, or
 * becomes the root when the stack is empty. Any syntax error or too deep nesting leaves the result
 * without a root, while duplicate keys are only reported.
 */
#include "engine/content/json_tree.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace eng {

// Gives null for other kinds too, so callers can look up a member before checking what the node
// is. The pointer leads into items and holds only while that vector is unchanged.
const JsonNode* JsonNode::Find(std::string_view memberKey) const {
    if (kind != Kind::Object) return nullptr;
    for (const JsonNode& m : items)
        if (m.key == memberKey) return &m;
    return nullptr;
}

namespace {

// Counts open arrays and objects, the root included: the 128th may open, the 129th ends the parse.
constexpr int kMaxDepth = 128;

// Walks the text for the parser and leaves behind how far it has read, which is how the tree
// learns the line of each value: the parser reports a value as soon as it has read it.
class CountingIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* p, const char** readUpTo) : p_(p), readUpTo_(readUpTo) {}
    reference operator*() const { return *p_; }
    // The position is written through a shared pointer, so it stays current even when the parser
    // works on copies of the iterator. The postfix form goes through here for the same reason.
    CountingIterator& operator++() {
        *readUpTo_ = ++p_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    friend bool operator==(const CountingIterator& a, const CountingIterator& b) { return a.p_ == b.p_; }

  private:
    const char* p_;
    const char** readUpTo_;
};

// The reason without the library's prefix and position (the line is reported on its own).
std::string Reason(const std::string& what) {
    std::string_view s = what;
    if (const size_t bracket = s.find("] "); bracket != std::string_view::npos) s.remove_prefix(bracket + 2);
    if (s.starts_with("parse error"))
        if (const size_t colon = s.find(": "); colon != std::string_view::npos) s.remove_prefix(colon + 2);
    return std::string(s);
}

// Receives the parser's events; the library fixes the names of the public callbacks, and returning
// false from one stops the parse.
class TreeBuilder {
  public:
    using json = nlohmann::json;

    TreeBuilder(std::string_view text, const char** readUpTo) : text_(text), readUpTo_(readUpTo) {}

    ParsedJson Finish(bool ok) {
        ParsedJson out;
        // Both tests matter: with extra text after a complete value, root_ is already filled when
        // the parser fails.
        if (ok && root_) out.root = std::move(root_);
        out.problems = std::move(problems_);
        return out;
    }

    bool null() { return Value(Scalar(JsonNode::Kind::Null, false)); }
    bool boolean(bool v) {
        JsonNode n = Scalar(JsonNode::Kind::Bool, false);
        n.boolean = v;
        return Value(std::move(n));
    }
    bool number_integer(json::number_integer_t v) {
        JsonNode n = Scalar(JsonNode::Kind::Int, true);
        n.integer = v;
        n.number = static_cast<double>(v);
        return Value(std::move(n));
    }
    bool number_unsigned(json::number_unsigned_t v) {
        // A value such as 9223372036854775808 doesn't fit the signed integer, so it becomes a
        // Float, with its exact digits kept in text for messages.
        if (v > static_cast<json::number_unsigned_t>(INT64_MAX)) {
            JsonNode n = Scalar(JsonNode::Kind::Float, true);
            n.number = static_cast<double>(v);
            n.text = std::to_string(v);
            return Value(std::move(n));
        }
        return number_integer(static_cast<json::number_integer_t>(v));
    }
    bool number_float(json::number_float_t v, const std::string& s) {
        JsonNode n = Scalar(JsonNode::Kind::Float, true);
        n.number = v;
        n.text = s;
        return Value(std::move(n));
    }
    bool string(std::string& v) {
        JsonNode n = Scalar(JsonNode::Kind::String, false);
        n.text = std::move(v);
        return Value(std::move(n));
    }
    bool binary(json::binary_t&) { return true; }  // never produced from text
    bool start_object(std::size_t) { return Open(JsonNode::Kind::Object); }
    bool start_array(std::size_t) { return Open(JsonNode::Kind::Array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& k) {
        pendingKey_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        // The position counts the offending character itself.
        const size_t end = std::min(position > 0 ? position - 1 : 0, text_.size());
        const int line =
            1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<long>(end), '\n'));
        problems_.push_back({line, "invalid JSON: " + Reason(e.what())});
        return false;
    }

  private:
    // Line of the character just before `upTo`: the value has been read up to there.
    int LineAt(const char* upTo) {
        // Counting resumes where the last call stopped, so the newlines of the whole text are
        // counted once instead of from the start for each value.
        const char* from = text_.data() + counted_;
        if (upTo > from) {
            line_ += static_cast<int>(std::count(from, upTo, '\n'));
            counted_ = static_cast<size_t>(upTo - text_.data());
        }
        return line_;
    }

    // A number is only known to be over once the parser has read the character after it, which may
    // be the newline that ends its line.
    JsonNode Scalar(JsonNode::Kind kind, bool readOnePast) {
        JsonNode n;
        n.kind = kind;
        const char* upTo = *readUpTo_;
        // When 2 is followed by a newline, stepping back keeps that newline out of the count. At
        // the end of the text this steps onto the last digit, which does no harm to the line.
        if (readOnePast && upTo > text_.data()) --upTo;
        n.line = LineAt(upTo);
        return n;
    }

    bool Open(JsonNode::Kind kind) {
        if (static_cast<int>(open_.size()) >= kMaxDepth) {
            problems_.push_back({LineAt(*readUpTo_), "invalid JSON: nested deeper than " +
                                                         std::to_string(kMaxDepth) + " levels"});
            return false;
        }
        JsonNode n = Scalar(kind, false);
        // The key must be taken before the push, while the parent is still on top and before the
        // members inside overwrite pendingKey_.
        TakeKey(n);
        open_.push_back(std::move(n));
        memberLines_.emplace_back();
        return true;
    }

    bool Close() {
        JsonNode n = std::move(open_.back());
        open_.pop_back();
        // Both stacks are popped before Attach, which expects the parent's node and the parent's
        // keys on top. Arrays have an unused map so that the stacks stay level.
        memberLines_.pop_back();
        return Attach(std::move(n));
    }

    bool Value(JsonNode n) {
        TakeKey(n);
        return Attach(std::move(n));
    }

    void TakeKey(JsonNode& n) {
        if (!open_.empty() && open_.back().kind == JsonNode::Kind::Object) n.key = std::move(pendingKey_);
    }

    bool Attach(JsonNode n) {
        if (open_.empty()) {
            root_ = std::move(n);
            return true;
        }
        JsonNode& parent = open_.back();
        if (parent.kind == JsonNode::Kind::Object) {
            // For {"a": 1, "a": 2} the second member is reported and dropped with all it contains,
            // and parsing goes on.
            const auto [first, isNew] = memberLines_.back().try_emplace(n.key, n.line);
            if (!isNew) {
                problems_.push_back({n.line, "duplicate key \"" + n.key + "\" (first at line " +
                                                 std::to_string(first->second) + ")"});
                return true;
            }
        }
        parent.items.push_back(std::move(n));
        return true;
    }

    std::string_view text_;
    const char** readUpTo_;
    size_t counted_ = 0;
    int line_ = 1;
    std::vector<JsonNode> open_;
    // For each open object, its member keys and the line each first appeared on: a hash lookup
    // per member keeps the duplicate check linear in the object's size.
    std::vector<std::unordered_map<std::string, int>> memberLines_;
    std::optional<JsonNode> root_;
    std::string pendingKey_;
    std::vector<JsonProblem> problems_;
};

}  // namespace

ParsedJson ParseJson(std::string_view text) {
    // Both iterators and the builder share this local by address, so it has to live until the
    // parse is over.
    const char* readUpTo = text.data();
    TreeBuilder builder(text, &readUpTo);
    const bool ok =
        nlohmann::json::sax_parse(CountingIterator(text.data(), &readUpTo),
                                  CountingIterator(text.data() + text.size(), &readUpTo), &builder);
    return builder.Finish(ok);
}

std::string Describe(const JsonNode& node) {
    constexpr size_t kLongest = 48;
    switch (node.kind) {
        case JsonNode::Kind::Null:
            return "null";
        case JsonNode::Kind::Bool:
            return node.boolean ? "true" : "false";
        case JsonNode::Kind::Int:
            return std::to_string(node.integer);
        case JsonNode::Kind::Float:
            return node.text;
        case JsonNode::Kind::String: {
            // Dumping adds the quotes and escapes, and replaces invalid UTF-8 where the default
            // would throw. A rendering of 60 bytes is cut to 44 plus the four that close it, which
            // makes 48.
            std::string s =
                nlohmann::json(node.text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            if (s.size() > kLongest) s = s.substr(0, kLongest - 4) + "...\"";
            return s;
        }
        case JsonNode::Kind::Array: {
            const std::string counted = "an array of " + std::to_string(node.items.size()) +
                                        (node.items.size() == 1 ? " value" : " values");
            std::string s = "[";
            // Values are listed only when none is a container and the list fits in 48 bytes;
            // otherwise the count is given. An empty array shows as "[]".
            for (const JsonNode& item : node.items) {
                if (item.kind == JsonNode::Kind::Array || item.kind == JsonNode::Kind::Object) return counted;
                if (s.size() > 1) s += ", ";
                s += Describe(item);
            }
            s += "]";
            return s.size() > kLongest ? counted : s;
        }
        case JsonNode::Kind::Object:
            return "an object";
    }
    return "a value";
}

}  // namespace eng
