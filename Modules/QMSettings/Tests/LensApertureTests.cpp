#include "ShotReport/ShotReportJSON.h"

#include <QMSettings/ShotReport/LensAperture.h>
#include <QMSettings/ShotReport/LensApertureKind.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace {

TEST(LensApertureKind, RawValuesAndLenientJSONReading) {
    EXPECT_EQ(LensApertureKind(LensApertureKind::tStop).rawValue(), "tStop");
    EXPECT_EQ(LensApertureKind(LensApertureKind::fNumber).rawValue(), "fNumber");
    EXPECT_EQ(LensApertureKind(LensApertureKind::unknown).rawValue(), "unknown");
    for (const LensApertureKind kind : LensApertureKind::allCases()) {
        EXPECT_EQ(LensApertureKind::fromRawValue(kind.rawValue()), kind);
        EXPECT_EQ(fromJSON<LensApertureKind>(toJSON(kind)), kind);
    }
    EXPECT_EQ(LensApertureKind::fromRawValue("TStop"), std::nullopt);
    for (const QMJSON& value :
         {QMJSON("TStop"), QMJSON("f"), QMJSON(3), QMJSON(nullptr), QMJSON::array(), QMJSON(true)}) {
        EXPECT_EQ(fromJSON<LensApertureKind>(value), LensApertureKind::unknown) << value.dump();
    }
}

TEST(LensApertureKind, StoredDropsUnknownAndNothing) {
    EXPECT_EQ(LensApertureKind::stored(LensApertureKind::tStop), LensApertureKind::tStop);
    EXPECT_EQ(LensApertureKind::stored(LensApertureKind::fNumber), LensApertureKind::fNumber);
    EXPECT_EQ(LensApertureKind::stored(LensApertureKind::unknown), std::nullopt);
    EXPECT_EQ(LensApertureKind::stored(std::nullopt), std::nullopt);
}

TEST(LensAperture, MakeNeedsAPositiveFiniteValue) {
    struct Case {
        std::optional<double> value;
        bool made;
    };
    const Case cases[] = {
        {2.8, true},
        {std::numeric_limits<double>::min(), true},
        {0.0, false},
        {-0.0, false},
        {-1.0, false},
        {std::nan(""), false},
        {std::numeric_limits<double>::infinity(), false},
        {std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LensAperture::make(c.value, LensApertureKind::tStop).has_value(), c.made);
    }
    const auto aperture = LensAperture::make(4.0, std::nullopt);
    ASSERT_TRUE(aperture);
    EXPECT_EQ(aperture->value(), 4.0);
    EXPECT_EQ(aperture->kind(), LensApertureKind::unknown);
}

TEST(LensAperture, EqualityAndHashingCoverValueAndKind) {
    const auto a = LensAperture::make(2.8, LensApertureKind::tStop).value();
    const auto b = LensAperture::make(2.8, LensApertureKind::fNumber).value();
    const auto c = LensAperture::make(4.0, LensApertureKind::tStop).value();
    EXPECT_EQ(a, LensAperture::make(2.8, LensApertureKind::tStop).value());
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    const std::unordered_set<LensAperture> set{a, b, c, a};
    EXPECT_EQ(set.size(), 3u);
}

} // namespace
