#include <QMSettings/Capture/AJACaptureLinkState.h>
#include <gtest/gtest.h>
#include <unordered_set>

namespace {

using Value = QMPropertyListValue;
using Dictionary = Value::Dictionary;
using Array = Value::Array;
using Arrangements = std::vector<std::int32_t>;

std::optional<AJACaptureLinkState> read(Value selected, Array supported) {
    const Dictionary dictionary{{"selectedArrangement", std::move(selected)},
                                {"supportedArrangements", std::move(supported)}};
    return AJACaptureLinkState::fromBridgeValue(&dictionary);
}

} // namespace

TEST(AJACaptureLinkState, ReadsSelectedAndSupportedArrangementsInOrder) {
    const auto state = read(1, Array{2, 0});
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->selectedArrangement, 1);
    EXPECT_EQ(state->supportedArrangements, (Arrangements{2, 0}))
        << "reported order, selected need not be listed";
    const auto empty = read(0, Array{});
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->supportedArrangements.empty());
    const auto wholeNumbers = read(2.0, Array{1.0});
    ASSERT_TRUE(wholeNumbers.has_value());
    EXPECT_EQ(wholeNumbers->selectedArrangement, 2);
}

TEST(AJACaptureLinkState, AnyFailureMeansNoState) {
    EXPECT_EQ(AJACaptureLinkState::fromBridgeValue(nullptr), std::nullopt);
    const Dictionary noList{{"selectedArrangement", 0}};
    EXPECT_EQ(AJACaptureLinkState::fromBridgeValue(&noList), std::nullopt);
    const Dictionary noSelection{{"supportedArrangements", Array{0}}};
    EXPECT_EQ(AJACaptureLinkState::fromBridgeValue(&noSelection), std::nullopt);
    const Dictionary listNotArray{{"selectedArrangement", 0}, {"supportedArrangements", 0}};
    EXPECT_EQ(AJACaptureLinkState::fromBridgeValue(&listNotArray), std::nullopt);
    EXPECT_EQ(read(0, Array{0, 0}), std::nullopt) << "a repeated arrangement";
    EXPECT_EQ(read(0, Array{0, 3}), std::nullopt) << "an arrangement out of range";
    EXPECT_EQ(read(0, Array{-1}), std::nullopt);
    EXPECT_EQ(read(0, Array{true}), std::nullopt) << "a Boolean";
    EXPECT_EQ(read(0, Array{"1"}), std::nullopt);
    EXPECT_EQ(read(0, Array{1.5}), std::nullopt);
    EXPECT_EQ(read(3, Array{0}), std::nullopt);
    EXPECT_EQ(read(-1, Array{0}), std::nullopt);
    EXPECT_EQ(read(false, Array{0}), std::nullopt);
    EXPECT_EQ(read(0.5, Array{0}), std::nullopt);
    EXPECT_EQ(read("0", Array{0}), std::nullopt);
}

TEST(AJACaptureLinkState, PermitsSupportedArrangementsOnly) {
    const auto state = *read(0, Array{0, 2});
    EXPECT_TRUE(state.permits(0));
    EXPECT_TRUE(state.permits(2));
    EXPECT_FALSE(state.permits(1));
    EXPECT_FALSE(state.permits(3));
    EXPECT_FALSE(state.permits(-1));
}

TEST(AJACaptureLinkState, TitleKeys) {
    const struct {
        std::int64_t code;
        std::string_view key;
    } rows[] = {
        {0, "settings.capture_link.single"},   {1, "settings.capture_link.quad_2si"},
        {2, "settings.capture_link.quad_sqd"}, {3, "settings.capture_link.single"},
        {-1, "settings.capture_link.single"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(AJACaptureLinkState::titleKey(row.code), row.key) << row.code;
    }
}

TEST(AJACaptureLinkState, EqualityAndHashingCoverBothFields) {
    std::unordered_set<AJACaptureLinkState> set{
        AJACaptureLinkState{0, {0, 1}}, AJACaptureLinkState{0, {0, 1}}, AJACaptureLinkState{1, {0, 1}},
        AJACaptureLinkState{0, {1, 0}}, AJACaptureLinkState{0, {}}};
    EXPECT_EQ(set.size(), 4u);
}
