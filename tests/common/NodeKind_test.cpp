/*
 * Checks how decodeNodeKind splits a tree line into a kind number and a text, and that
 * encodeNodeKind writes a line which decodes back to both.
 */
#include "common/NodeKind.h"

#include <gtest/gtest.h>

TEST(NodeKind, DecodesTheNumberBeforeTheFirstSlash)
{
    struct Case {
        std::string line;
        int kind;
        std::string text;
    } cases[] = {
        {"1/Station", StationKind, "Station"},
        {"2/全球电台", TopKind, "全球电台"},
        {"0/Group", GroupKind, "Group"},
        {"1/A/B", StationKind, "A/B"},   // a name may hold "/"
        {"Plain", GroupKind, "Plain"},   // no prefix: a group, text unchanged
        {"x/abc", GroupKind, "abc"},     // not a number: kind 0
        {"/abc", GroupKind, "abc"},
        {"1x/abc", GroupKind, "abc"},
        {"99999999999/a", GroupKind, "a"}, // out of range
        {"7/odd", 7, "odd"},
        {"1/", StationKind, ""},
    };
    // A prefix that is no usable number is still cut off, as "x/abc" shows; only a line without a
    // slash keeps its whole text.
    for (const Case& c : cases) {
        const DecodedNode node = decodeNodeKind(c.line);
        EXPECT_EQ(c.kind, node.kind) << c.line;
        EXPECT_EQ(c.text, node.text) << c.line;
    }
}

TEST(NodeKind, EncodedTextDecodesBack)
{
    // "x/abc" becomes "0/x/abc": the written prefix supplies the first slash, so the text's own
    // slash survives decoding.
    for (const auto& [kind, text] : {std::pair{1, "A/B"}, {0, ""}, {2, "全球电台"}, {0, "x/abc"}}) {
        const std::string line = encodeNodeKind(kind, text);
        EXPECT_EQ(std::to_string(kind) + "/" + text, line);
        EXPECT_EQ(kind, decodeNodeKind(line).kind);
        EXPECT_EQ(text, decodeNodeKind(line).text);
    }
}
