/*
 * Checks which station comes next or before when stepping from a station given by name. Each test
 * loads a small tree of prefixed texts into a StationCatalogue and asks steppedStation for the
 * neighbour among the same parent's stations.
 */
#include "common/StationStep.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Top[G[a b H[c d] e] Solo[s] twin G2[twin f]]: kinds from the prefixes
// (1 station, 0 group, 2 top). "twin" is a group in one place and a
// station in another.
const TreeItems Sample{{0, "2/Top"}, {1, "0/G"},     {2, "1/a"},    {2, "1/b"},  {2, "0/H"},
                       {3, "1/c"},   {3, "1/d"},     {2, "1/e"},    {1, "0/Solo"}, {2, "1/s"},
                       {1, "0/twin"}, {1, "0/G2"},   {2, "1/twin"}, {2, "1/f"}};

// Turns the null result into "(none)", so that cases with and without a neighbour compare as plain
// strings. The text has no kind prefix: "1/b" comes back as "b".
std::string stepped(const StationCatalogue& catalogue, const std::string& from, int step)
{
    const CatalogueNode* node = steppedStation(catalogue, from, step);
    return node ? node->text() : "(none)";
}

TEST(StationStepTest, StepsThroughTheStationsOfTheGroupWrappingAndPassingSubgroupsBy)
{
    StationCatalogue catalogue;
    // One catalogue serves all the cases, since stepping takes it as const and so no case depends
    // on an earlier one.
    catalogue.load(Sample);
    const struct {
        std::string from;
        int step;
        std::string expected;
        const char* why;
    } cases[] = {
        {"a", +1, "b", "the next in the group"},
        {"b", +1, "e", "the subgroup H between them is passed by"},
        {"e", +1, "a", "the last wraps to the first"},
        {"a", -1, "e", "the first wraps to the last"},
        {"e", -1, "b", "back over the subgroup"},
        {"c", +1, "d", "a subgroup's stations step among themselves"},
        {"d", +1, "c", "and wrap there"},
        {"s", +1, "(none)", "a group of one station has nothing to step to"},
        {"s", -1, "(none)", "either way"},
        {"twin", +1, "f", "the station of that name, not the group"},
        {"f", +1, "twin", "two stations wrap onto each other"},
        {"missing", +1, "(none)", "no station of that name"},
        {"G", +1, "(none)", "a group is no station"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, stepped(catalogue, c.from, c.step)) << c.from << " " << c.step << ": " << c.why;
}

TEST(StationStepTest, StationsAtTheTopLevelStepAmongTheTopLevelNodes)
{
    StationCatalogue catalogue;
    // With G passed by, x and y are the only stations at the top, so both directions lead to y.
    // "inside" is alone in G and does not step out to them.
    catalogue.load({{0, "1/x"}, {0, "0/G"}, {1, "1/inside"}, {0, "1/y"}});
    EXPECT_EQ("y", stepped(catalogue, "x", +1));
    EXPECT_EQ("y", stepped(catalogue, "x", -1));
    EXPECT_EQ("(none)", stepped(catalogue, "inside", +1));
}

} // namespace
