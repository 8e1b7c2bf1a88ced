#include <QMSettings/Viewer/ViewerLayoutMode.h>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Rows = std::vector<std::int64_t>;

std::string bracketed(std::string_view key) {
    return "[" + std::string(key) + "]";
}

} // namespace

TEST(SpotEdge, RawValuesAndOrder) {
    const std::pair<SpotEdge, const char*> cases[] = {{SpotEdge::bigLeft, "L"},
                                                      {SpotEdge::bigRight, "R"},
                                                      {SpotEdge::bigTop, "T"},
                                                      {SpotEdge::bigBottom, "B"}};
    ASSERT_EQ(SpotEdge::allCases().size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_EQ(SpotEdge::allCases()[index], cases[index].first);
        EXPECT_EQ(cases[index].first.rawValue(), cases[index].second);
        EXPECT_EQ(SpotEdge::fromRawValue(cases[index].second), cases[index].first);
    }
    EXPECT_EQ(SpotEdge::fromRawValue("l"), std::nullopt);
    EXPECT_EQ(SpotEdge::fromRawValue("bigLeft"), std::nullopt);
}

TEST(ViewerLayoutMode, RawValuesWriteThePayloadAsStored) {
    EXPECT_EQ(ViewerLayoutMode::grid(4).rawValue(), "grid:4");
    EXPECT_EQ(ViewerLayoutMode::grid(20).rawValue(), "grid:20");
    EXPECT_EQ(ViewerLayoutMode::grid(-3).rawValue(), "grid:-3");
    EXPECT_EQ(ViewerLayoutMode::spotlight(4, SpotEdge::bigLeft).rawValue(), "spot:4:L");
    EXPECT_EQ(ViewerLayoutMode::spotlight(9, SpotEdge::bigBottom).rawValue(), "spot:9:B");
    EXPECT_EQ(ViewerLayoutMode::auto_().rawValue(), "auto");
    EXPECT_EQ(ViewerLayoutMode::spotlight(9, SpotEdge::bigBottom).id(), "spot:9:B");
}

TEST(ViewerLayoutMode, ReadingRawValuesAndEarlierLabels) {
    struct Case {
        const char* text;
        std::optional<ViewerLayoutMode> expected;
    };
    const Case cases[] = {
        {"auto", ViewerLayoutMode::auto_()},
        {"1", ViewerLayoutMode::grid(1)},
        {"2\u00D71", ViewerLayoutMode::grid(2)},
        {"2\u00D72", ViewerLayoutMode::grid(4)},
        {"3\u00D72", ViewerLayoutMode::grid(6)},
        {"3\u00D73", ViewerLayoutMode::grid(9)},
        {"4\u00D73", ViewerLayoutMode::grid(12)},
        {"4\u00D74", ViewerLayoutMode::grid(16)},
        {"Primary + Right Strip", ViewerLayoutMode::spotlight(4, SpotEdge::bigLeft)},
        {"Primary + Bottom Strip", ViewerLayoutMode::spotlight(4, SpotEdge::bigTop)},
        {"grid:4", ViewerLayoutMode::grid(4)},
        {"grid:0", ViewerLayoutMode::grid(1)},
        {"grid:99", ViewerLayoutMode::grid(16)},
        {"grid:20", ViewerLayoutMode::grid(16)},
        {"grid:-5", ViewerLayoutMode::grid(1)},
        {"grid:+3", ViewerLayoutMode::grid(3)},
        {"grid:99999999999999999999", std::nullopt},
        {"grid:", std::nullopt},
        {"grid:x", std::nullopt},
        {"grid:4 ", std::nullopt},
        {"grid: 4", std::nullopt},
        {"grid:+", std::nullopt},
        {"grid:4:L", std::nullopt},
        {"spot:5", ViewerLayoutMode::spotlight(5, SpotEdge::bigLeft)},
        {"spot:1:T", ViewerLayoutMode::spotlight(2, SpotEdge::bigTop)},
        {"spot:6:Q", ViewerLayoutMode::spotlight(6, SpotEdge::bigLeft)},
        {"spot:99:B", ViewerLayoutMode::spotlight(16, SpotEdge::bigBottom)},
        {"spot:4::R", ViewerLayoutMode::spotlight(4, SpotEdge::bigRight)},
        {"spot:4:R:extra", ViewerLayoutMode::spotlight(4, SpotEdge::bigRight)},
        {"spot:", std::nullopt},
        {"spot::R", std::nullopt},
        {"spot:x:R", std::nullopt},
        {"Auto", std::nullopt},
        {"2x2", std::nullopt},
        {"", std::nullopt},
        {"grid", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ViewerLayoutMode::fromRawValue(c.text), c.expected) << "'" << c.text << "'";
    }
}

TEST(ViewerLayoutMode, WrittenValuesReadBackClamped) {
    // An earlier label is written back in the current form.
    const auto earlier = ViewerLayoutMode::fromRawValue("Primary + Right Strip").value();
    EXPECT_EQ(earlier.rawValue(), "spot:4:L");
    EXPECT_EQ(ViewerLayoutMode::fromRawValue(earlier.rawValue()), earlier);
    // grid(20) is written as stored and reads back as the largest grid.
    EXPECT_EQ(ViewerLayoutMode::fromRawValue(ViewerLayoutMode::grid(20).rawValue()),
              ViewerLayoutMode::grid(16));
    for (const ViewerLayoutMode& mode : {ViewerLayoutMode::auto_(), ViewerLayoutMode::grid(9),
                                         ViewerLayoutMode::spotlight(3, SpotEdge::bigTop)}) {
        EXPECT_EQ(ViewerLayoutMode::fromRawValue(mode.rawValue()), mode) << mode.rawValue();
    }
}

TEST(ViewerLayoutMode, KindsPayloadsAndEquality) {
    const auto spot = ViewerLayoutMode::spotlight(5, SpotEdge::bigRight);
    EXPECT_EQ(spot.kind(), ViewerLayoutMode::Kind::spotlight);
    EXPECT_EQ(spot.cellCount(), 5);
    EXPECT_EQ(spot.edge(), SpotEdge::bigRight);
    EXPECT_EQ(ViewerLayoutMode::grid(5).edge(), std::nullopt);
    EXPECT_EQ(ViewerLayoutMode::auto_().edge(), std::nullopt);
    EXPECT_NE(ViewerLayoutMode::grid(20), ViewerLayoutMode::grid(16));
    EXPECT_NE(spot, ViewerLayoutMode::spotlight(5, SpotEdge::bigLeft));
    EXPECT_NE(ViewerLayoutMode::grid(4), ViewerLayoutMode::spotlight(4, SpotEdge::bigLeft));
    EXPECT_TRUE(spot.isPrimaryMode());
    EXPECT_FALSE(ViewerLayoutMode::grid(4).isPrimaryMode());
    EXPECT_FALSE(ViewerLayoutMode::auto_().isPrimaryMode());
    std::unordered_set<ViewerLayoutMode> set{ViewerLayoutMode::grid(4), ViewerLayoutMode::grid(4), spot};
    EXPECT_EQ(set.size(), 2u);
}

TEST(ViewerLayoutMode, DisplayLabels) {
    EXPECT_EQ(ViewerLayoutMode::grid(6).displayLabel(bracketed), "6");
    EXPECT_EQ(ViewerLayoutMode::spotlight(4, SpotEdge::bigTop).displayLabel(bracketed),
              "[layout.spotlight] 4");
    EXPECT_EQ(ViewerLayoutMode::auto_().displayLabel(bracketed), "[source.layout.auto]");
}

TEST(ViewerLayoutMode, FixedCellCountClampsEachKind) {
    struct Case {
        ViewerLayoutMode mode;
        std::int64_t expected;
    };
    const Case cases[] = {
        {ViewerLayoutMode::auto_(), 0},
        {ViewerLayoutMode::grid(0), 1},
        {ViewerLayoutMode::grid(7), 7},
        {ViewerLayoutMode::grid(20), 16},
        {ViewerLayoutMode::spotlight(1, SpotEdge::bigTop), 2},
        {ViewerLayoutMode::spotlight(5, SpotEdge::bigTop), 5},
        {ViewerLayoutMode::spotlight(40, SpotEdge::bigTop), 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mode.fixedCellCount(), c.expected) << c.mode.rawValue();
    }
}

TEST(ViewerLayoutMode, BalancedRows) {
    const std::pair<std::int64_t, Rows> cases[] = {
        {-4, {1}},       {0, {1}},           {1, {1}},           {2, {2}},
        {3, {2, 1}},     {4, {2, 2}},        {5, {3, 2}},        {7, {3, 2, 2}},
        {10, {4, 3, 3}}, {13, {4, 3, 3, 3}}, {16, {4, 4, 4, 4}}, {40, {4, 4, 4, 4}},
    };
    for (const auto& [count, rows] : cases) {
        EXPECT_EQ(ViewerLayoutMode::balancedRows(count), rows) << count;
    }
}

TEST(ViewerLayoutMode, RowCountsByKind) {
    EXPECT_EQ(ViewerLayoutMode::grid(5).rowCounts(12), (Rows{3, 2}));
    EXPECT_EQ(ViewerLayoutMode::spotlight(5, SpotEdge::bigLeft).rowCounts(5), Rows{});
    EXPECT_EQ(ViewerLayoutMode::auto_().rowCounts(7), (Rows{3, 2, 2}));
    EXPECT_EQ(ViewerLayoutMode::auto_().rowCounts(0), Rows{1});
    EXPECT_EQ(ViewerLayoutMode::auto_().rowCounts(-3), Rows{1});
}

TEST(ViewerLayoutMode, PackGridChoosesTheLargestTiles) {
    struct Case {
        std::int64_t count;
        double width;
        double height;
        double aspect;
        double gap;
        ViewerLayoutMode::GridPacking expected;
    };
    const double wide = 16.0 / 9.0;
    const Case cases[] = {
        {4, 1600, 900, wide, 0, {2, 2}},
        {3, 3000, 500, wide, 0, {3, 1}},
        {3, 1600, 0, wide, 0, {1, 3}},
        {5, 0, 900, wide, 0, {1, 5}},
        {5, 1600, 900, 0, 0, {1, 5}},
        {5, 1600, 900, -1, 0, {1, 5}},
        {5, std::nan(""), 900, wide, 0, {1, 5}},
        {0, 1600, 900, wide, 0, {1, 1}},
        {-2, 1600, 900, wide, 0, {1, 1}},
        {1, 1600, 900, wide, 0, {1, 1}},
        // A tall region stacks the tiles.
        {3, 500, 3000, wide, 0, {1, 3}},
        // Gaps larger than the region leave no column that fits.
        {4, 100, 100, wide, 200, {1, 4}},
        // Equal areas: the fewest columns win (two square tiles in a square region).
        {2, 100, 100, 1.0, 0, {1, 2}},
        {6, 1920, 1080, wide, 8, {3, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ViewerLayoutMode::packGrid(c.count, c.width, c.height, c.aspect, c.gap), c.expected)
            << c.count << " in " << c.width << "x" << c.height;
    }
}

TEST(ViewerLayoutMode, VariantsOfferedForASourceCount) {
    using M = ViewerLayoutMode;
    EXPECT_EQ(M::variants(0), std::vector<M>{M::grid(1)});
    EXPECT_EQ(M::variants(1), std::vector<M>{M::grid(1)});
    EXPECT_EQ(M::variants(2), (std::vector<M>{M::grid(2), M::spotlight(2, SpotEdge::bigTop)}));
    EXPECT_EQ(
        M::variants(3),
        (std::vector<M>{M::grid(3), M::spotlight(3, SpotEdge::bigLeft), M::spotlight(3, SpotEdge::bigRight),
                        M::spotlight(3, SpotEdge::bigTop), M::spotlight(3, SpotEdge::bigBottom)}));
    EXPECT_EQ(M::variants(40),
              (std::vector<M>{M::grid(16), M::spotlight(16, SpotEdge::bigLeft),
                              M::spotlight(16, SpotEdge::bigRight), M::spotlight(16, SpotEdge::bigTop),
                              M::spotlight(16, SpotEdge::bigBottom)}));
}
