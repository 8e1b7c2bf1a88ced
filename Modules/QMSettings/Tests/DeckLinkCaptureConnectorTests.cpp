#include <QMSettings/Capture/DeckLinkCaptureConnector.h>
#include <gtest/gtest.h>

TEST(DeckLinkCaptureConnector, ExactCodesHaveOneBitBelowTwoToTheThirtyTwo) {
    const struct {
        std::int64_t code;
        bool exact;
    } rows[] = {
        {1, true},          {2, true},  {256, true}, {std::int64_t{1} << 31, true},
        {0, false},         {3, false}, {-1, false}, {std::int64_t{1} << 32, false},
        {INT64_MIN, false}, {6, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(DeckLinkCaptureConnector::isExact(row.code), row.exact) << row.code;
    }
}

TEST(DeckLinkCaptureConnector, ChoicesAreTheSetLowBitsLowestFirst) {
    using Codes = std::vector<std::int64_t>;
    EXPECT_EQ(DeckLinkCaptureConnector::choices(5), (Codes{1, 4}));
    EXPECT_EQ(DeckLinkCaptureConnector::choices(0), Codes{});
    EXPECT_EQ(DeckLinkCaptureConnector::choices(-1), Codes{}) << "a negative mask";
    EXPECT_EQ(DeckLinkCaptureConnector::choices((std::int64_t{1} << 40) | 2), (Codes{2}))
        << "bit 40 is ignored";
    EXPECT_EQ(DeckLinkCaptureConnector::choices(std::int64_t{1} << 40), Codes{});
    EXPECT_EQ(DeckLinkCaptureConnector::choices(0x180), (Codes{128, 256}));
    const auto all = DeckLinkCaptureConnector::choices(0xFFFFFFFF);
    ASSERT_EQ(all.size(), 32u);
    EXPECT_EQ(all.front(), 1);
    EXPECT_EQ(all.back(), std::int64_t{1} << 31);
}

TEST(DeckLinkCaptureConnector, Labels) {
    const struct {
        std::int64_t code;
        std::string label;
    } rows[] = {
        {1, "SDI"},           {2, "HDMI"},
        {4, "Optical SDI"},   {8, "Component"},
        {16, "Composite"},    {32, "S-Video"},
        {64, "Ethernet"},     {128, "Optical Ethernet"},
        {256, "Internal"},    {512, "Connector 512"},
        {0, "Connector 0"},   {3, "Connector 3"},
        {-4, "Connector -4"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(DeckLinkCaptureConnector::label(row.code), row.label) << row.code;
    }
}
