/*
 * Checks the tree that ParseJson builds and the problems it reports. One well-formed document
 * shows that nodes carry their line, kind and original text and that members keep their order. A
 * table of bad texts then expects exactly one problem each, with its line and message. The last
 * test covers Describe, which turns a node into the short text that error messages quote.
 */
#include "engine/content/json_tree.h"

#include <gtest/gtest.h>

namespace {

using eng::JsonNode;
using eng::ParseJson;

TEST(ContentJson, EveryValueKnowsItsLineAndMembersKeepFileOrder) {
    // A number is only over once the character after it is read: here, the newline.
    const auto parsed = ParseJson(
        "{\n"
        "  \"b\": 7\n"
        "  , \"a\": [1,\n"
        "    2.5\n"
        "  ],\n"
        "  \"s\": \"x\", \"t\": true, \"n\": null,\n"
        "  \"o\": {\n"
        "    \"k\": -3}\n"
        "}\n");
    ASSERT_TRUE(parsed.root) << parsed.problems.front().message;
    EXPECT_TRUE(parsed.problems.empty());
    const JsonNode& root = *parsed.root;
    EXPECT_EQ(root.line, 1);
    std::vector<std::string> keys;
    for (const JsonNode& m : root.items) keys.push_back(m.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "s", "t", "n", "o"}));

    struct Expect {
        const JsonNode* node;
        JsonNode::Kind kind;
        int line;
    };
    const JsonNode& a = *root.Find("a");
    for (const Expect& e :
         {Expect{root.Find("b"), JsonNode::Kind::Int, 2}, Expect{&a, JsonNode::Kind::Array, 3},
          Expect{&a.items[0], JsonNode::Kind::Int, 3}, Expect{&a.items[1], JsonNode::Kind::Float, 4},
          Expect{root.Find("s"), JsonNode::Kind::String, 6}, Expect{root.Find("t"), JsonNode::Kind::Bool, 6},
          Expect{root.Find("n"), JsonNode::Kind::Null, 6}, Expect{root.Find("o"), JsonNode::Kind::Object, 7},
          Expect{root.Find("o")->Find("k"), JsonNode::Kind::Int, 8}}) {
        ASSERT_NE(e.node, nullptr);
        SCOPED_TRACE(e.node->key);
        EXPECT_EQ(e.node->kind, e.kind);
        EXPECT_EQ(e.node->line, e.line);
    }
    EXPECT_EQ(a.items[1].text, "2.5");  // as written, for messages
    EXPECT_EQ(root.Find("o")->Find("k")->integer, -3);
}

struct BadJson {
    const char* name;
    const char* text;
    int line;
    const char* message;
};

// The brackets balance, so depth is the only problem: 200 levels against a limit of 128. The
// string lives at namespace scope because the table keeps just a pointer to its characters.
const std::string kTooDeep = std::string(200, '[') + std::string(200, ']');

class ContentJsonProblems : public ::testing::TestWithParam<BadJson> {};

TEST_P(ContentJsonProblems, AreReportedOnTheirLine) {
    const auto parsed = ParseJson(GetParam().text);
    // Stops the test here unless there is exactly one problem, so that the index below is valid.
    ASSERT_EQ(parsed.problems.size(), 1u);
    EXPECT_EQ(parsed.problems[0].line, GetParam().line);
    EXPECT_EQ(parsed.problems[0].message, GetParam().message);
}

// The line is where the parser gives up, except that an unterminated string counts for the line it
// is on, 2, and not the one after its newline. A duplicate key is reported at its second use, with
// the first in the message.
INSTANTIATE_TEST_SUITE_P(
    ContentJson, ContentJsonProblems,
    ::testing::Values(
        BadJson{
            "TrailingComma", "{\n  \"a\": 1,\n}", 3,
            "invalid JSON: syntax error while parsing object key - unexpected '}'; expected string literal"},
        BadJson{"Unterminated", "{\n  \"a\": \"open\n}", 2,
                "invalid JSON: syntax error while parsing value - invalid string: control character U+000A "
                "(LF) must "
                "be escaped to \\u000A or \\n; last read: '\"open<U+000A>'"},
        BadJson{"Empty", "", 1,
                "invalid JSON: syntax error while parsing value - unexpected end of input; expected '[', "
                "'{', or a "
                "literal"},
        BadJson{"DuplicateKey", "{\n  \"a\": 1,\n  \"a\": {}\n}", 3, "duplicate key \"a\" (first at line 2)"},
        BadJson{"TooDeep", kTooDeep.c_str(), 1, "invalid JSON: nested deeper than 128 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentJson, DescribesFoundValuesBriefly) {
    const auto parsed = ParseJson(R"([3, 1.50, "three", [1, 2], {"a": 1}, [[1]], null, false])");
    ASSERT_TRUE(parsed.root);
    std::vector<std::string> described;
    for (const JsonNode& n : parsed.root->items) described.push_back(eng::Describe(n));
    // Numbers keep their spelling, so 1.50 does not turn into 1.5. A short flat array is written
    // out, while a nested one is summed up by its count and an object is just named as one.
    EXPECT_EQ(described, (std::vector<std::string>{"3", "1.50", "\"three\"", "[1, 2]", "an object",
                                                   "an array of 1 value", "null", "false"}));
}

}  // namespace
