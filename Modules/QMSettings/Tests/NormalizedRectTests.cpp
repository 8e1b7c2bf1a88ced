#include "Viewer/ViewerJSON.h"

#include <QMSettings/Viewer/NormalizedRect.h>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

QMJSON parsed(const char* text) {
    return qm_settings_json::parse(text).value();
}

} // namespace

TEST(NormalizedRect, DefaultsAndFieldsGivenSeparately) {
    const NormalizedRect rect;
    EXPECT_EQ(rect.x, 0.1);
    EXPECT_EQ(rect.y, 0.1);
    EXPECT_EQ(rect.width, 0.8);
    EXPECT_EQ(rect.height, 0.8);
    const NormalizedRect wide{.width = 1.0};
    EXPECT_EQ(wide, (NormalizedRect{0.1, 0.1, 1.0, 0.8}));
}

TEST(NormalizedRect, SanitizedForcesTheRectangleInsideThePicture) {
    const struct {
        const char* name;
        NormalizedRect input;
        NormalizedRect expected;
    } rows[] = {
        {"inside stays", {0.1, 0.2, 0.5, 0.5}, {0.1, 0.2, 0.5, 0.5}},
        {"past the right edge, too flat", {0.9, 0.0, 0.5, 0.01}, {0.5, 0.0, 0.5, 0.05}},
        {"too wide, left of the picture", {-0.2, 0.3, 2.0, 0.5}, {0.0, 0.3, 1.0, 0.5}},
        {"extent exactly at the minimum", {0.0, 0.0, 0.05, 0.05}, {0.0, 0.0, 0.05, 0.05}},
        {"negative extents", {0.5, 0.5, -1.0, 0.0}, {0.5, 0.5, 0.05, 0.05}},
        {"NaN extents become full", {0.3, 0.3, kNaN, kNaN}, {0.0, 0.0, 1.0, 1.0}},
        {"infinite extents", {0.3, 0.3, kInfinity, -kInfinity}, {0.0, 0.3, 1.0, 0.05}},
        {"NaN origins take the far edge", {kNaN, kNaN, 0.25, 0.5}, {0.75, 0.5, 0.25, 0.5}},
        {"infinite origins", {kInfinity, -kInfinity, 0.5, 0.5}, {0.5, 0.0, 0.5, 0.5}},
        {"origin exactly at the far edge", {0.5, 0.2, 0.5, 0.8}, {0.5, 0.2, 0.5, 0.8}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const NormalizedRect sanitized = row.input.sanitized();
        EXPECT_DOUBLE_EQ(sanitized.x, row.expected.x);
        EXPECT_DOUBLE_EQ(sanitized.y, row.expected.y);
        EXPECT_DOUBLE_EQ(sanitized.width, row.expected.width);
        EXPECT_DOUBLE_EQ(sanitized.height, row.expected.height);
        EXPECT_EQ(sanitized.sanitized(), sanitized) << "sanitising twice changes nothing";
    }
}

TEST(NormalizedRect, GoldenJSONDecodesAndRoundTrips) {
    const auto decoded =
        fromJSON<NormalizedRect>(parsed(R"({"x": 0.25, "y": 0, "width": 0.5, "height": 1, "z": true})"));
    ASSERT_TRUE(decoded.hasValue());
    EXPECT_EQ(decoded.value(), (NormalizedRect{0.25, 0.0, 0.5, 1.0}));
    EXPECT_EQ(qm_settings_json::dumpCompact(toJSON(NormalizedRect{})).value(),
              R"({"height":0.8,"width":0.8,"x":0.1,"y":0.1})");
    for (const NormalizedRect& rect : {NormalizedRect{}, NormalizedRect{-3.5, 1e300, 0.0, -0.0}}) {
        const auto again =
            fromJSON<NormalizedRect>(parsed(qm_settings_json::dumpCompact(toJSON(rect)).value().c_str()));
        ASSERT_TRUE(again.hasValue());
        EXPECT_EQ(again.value(), rect);
    }
}

TEST(NormalizedRect, DecodingRequiresAllFourNumbers) {
    using Error = NormalizedRect::DecodeError;
    const struct {
        const char* json;
        Error error;
    } rows[] = {
        {R"({"x": 0.1, "y": 0.1, "width": 0.8})", Error::missingKey},
        {R"({"y": 0.1, "width": 0.8, "height": 0.8})", Error::missingKey},
        {R"({})", Error::missingKey},
        {R"({"x": "0.1", "y": 0.1, "width": 0.8, "height": 0.8})", Error::wrongType},
        {R"({"x": 0.1, "y": 0.1, "width": 0.8, "height": null})", Error::wrongType},
        {R"({"x": 0.1, "y": 0.1, "width": [0.8], "height": 0.8})", Error::wrongType},
        {R"({"x": 0.1, "y": true, "width": 0.8, "height": 0.8})", Error::wrongType},
        {R"([0.1, 0.1, 0.8, 0.8])", Error::notAnObject},
        {R"(0.5)", Error::notAnObject},
        {R"(null)", Error::notAnObject},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        const auto decoded = fromJSON<NormalizedRect>(parsed(row.json));
        ASSERT_FALSE(decoded.hasValue());
        EXPECT_EQ(decoded.error(), row.error);
    }
}

TEST(NormalizedRect, HugeNumbersDecodeAsDoubles) {
    const auto decoded = fromJSON<NormalizedRect>(
        parsed(R"({"x": 18446744073709551615, "y": -9223372036854775808, "width": 1e308, "height": 5})"));
    ASSERT_TRUE(decoded.hasValue());
    EXPECT_EQ(decoded->sanitized(), (NormalizedRect{0.0, 0.0, 1.0, 1.0}));
}

TEST(NormalizedRect, EqualityAndHashingCoverEveryField) {
    const NormalizedRect base;
    const NormalizedRect variants[] = {
        {0.2, 0.1, 0.8, 0.8}, {0.1, 0.2, 0.8, 0.8}, {0.1, 0.1, 0.7, 0.8}, {0.1, 0.1, 0.8, 0.7}};
    std::unordered_set<std::size_t> hashes{std::hash<NormalizedRect>{}(base)};
    for (const NormalizedRect& variant : variants) {
        EXPECT_NE(variant, base);
        hashes.insert(std::hash<NormalizedRect>{}(variant));
    }
    EXPECT_EQ(hashes.size(), 5U);
    EXPECT_EQ(std::hash<NormalizedRect>{}(NormalizedRect{}), std::hash<NormalizedRect>{}(base));
}
