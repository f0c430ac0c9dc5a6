#include "NodeKind.h"

#include <gtest/gtest.h>

TEST(NodeKind, DecodesTheNumberBeforeTheFirstSlash)
{
    struct Case {
        std::string line;
        int kind;
        std::string text;
    } cases[] = {
        {"1/Station", nkStation, "Station"},
        {"2/全球电台", nkTop, "全球电台"},
        {"0/Group", nkGroup, "Group"},
        {"1/A/B", nkStation, "A/B"},   // a name may hold "/"
        {"Plain", nkGroup, "Plain"},   // no prefix: a group, text unchanged
        {"x/abc", nkGroup, "abc"},     // not a number: kind 0
        {"/abc", nkGroup, "abc"},
        {"1x/abc", nkGroup, "abc"},
        {"99999999999/a", nkGroup, "a"}, // out of range
        {"7/odd", 7, "odd"},
        {"1/", nkStation, ""},
    };
    for (const Case& c : cases) {
        const DecodedNode node = DecodeNodeKind(c.line);
        EXPECT_EQ(c.kind, node.Kind) << c.line;
        EXPECT_EQ(c.text, node.Text) << c.line;
    }
}

TEST(NodeKind, EncodedTextDecodesBack)
{
    for (const auto& [kind, text] : {std::pair{1, "A/B"}, {0, ""}, {2, "全球电台"}, {0, "x/abc"}}) {
        const std::string line = EncodeNodeKind(kind, text);
        EXPECT_EQ(std::to_string(kind) + "/" + text, line);
        EXPECT_EQ(kind, DecodeNodeKind(line).Kind);
        EXPECT_EQ(text, DecodeNodeKind(line).Text);
    }
}
