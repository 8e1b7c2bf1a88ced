#include "Look/LookJSON.h"

#include <QMSettings/Look/CDLProcessingStyle.h>
#include <gtest/gtest.h>

namespace {

QMJSON parsed(const char* text) {
    return qm_settings_json::parse(text).value();
}

} // namespace

TEST(CDLProcessingStyle, CasesInOrderWithTheirIntegerRawValues) {
    const auto all = CDLProcessingStyle::allCases();
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(all[0], CDLProcessingStyle::legacy);
    EXPECT_EQ(all[1], CDLProcessingStyle::ascFwd);
    EXPECT_EQ(all[2], CDLProcessingStyle::ascNoClamp);
    for (std::size_t index = 0; index < all.size(); ++index) {
        EXPECT_EQ(all[index].rawValue(), static_cast<std::int32_t>(index));
        EXPECT_EQ(CDLProcessingStyle::fromRawValue(static_cast<std::int64_t>(index)), all[index]);
        const QMJSON json = toJSON(all[index]);
        ASSERT_TRUE(json.is_number_integer());
        const auto decoded = fromJSON<CDLProcessingStyle>(json);
        ASSERT_TRUE(decoded.hasValue());
        EXPECT_EQ(decoded.value(), all[index]);
    }
    for (std::int64_t other : {std::int64_t{-1}, std::int64_t{3}, INT64_MIN, INT64_MAX}) {
        EXPECT_FALSE(CDLProcessingStyle::fromRawValue(other).has_value()) << other;
    }
}

TEST(CDLProcessingStyle, DecodingRefusesOtherNumbersAsCorruptedAndOtherKindsAsMismatched) {
    using Kind = ClipRecordDecodingError::Kind;
    const struct {
        const char* json;
        std::optional<CDLProcessingStyle> style;
        Kind kind;
    } rows[] = {
        {"0", CDLProcessingStyle::legacy, Kind::dataCorrupted},
        {"2", CDLProcessingStyle::ascNoClamp, Kind::dataCorrupted},
        {"1.0", CDLProcessingStyle::ascFwd, Kind::dataCorrupted},
        {"3", std::nullopt, Kind::dataCorrupted},
        {"-1", std::nullopt, Kind::dataCorrupted},
        {"1.5", std::nullopt, Kind::dataCorrupted},
        {"18446744073709551615", std::nullopt, Kind::dataCorrupted},
        {"18446744073709551617", std::nullopt, Kind::dataCorrupted},
        {"-9223372036854775808", std::nullopt, Kind::dataCorrupted},
        {"1e300", std::nullopt, Kind::dataCorrupted},
        {"\"1\"", std::nullopt, Kind::typeMismatch},
        {"\"ascFwd\"", std::nullopt, Kind::typeMismatch},
        {"true", std::nullopt, Kind::typeMismatch},
        {"null", std::nullopt, Kind::typeMismatch},
        {"[1]", std::nullopt, Kind::typeMismatch},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        const auto decoded = fromJSON<CDLProcessingStyle>(parsed(row.json), "cdlProcessingStyle");
        ASSERT_EQ(decoded.hasValue(), row.style.has_value());
        if (decoded) {
            EXPECT_EQ(decoded.value(), *row.style);
        } else {
            EXPECT_EQ(decoded.error().kind, row.kind);
            EXPECT_EQ(decoded.error().codingPath, "cdlProcessingStyle");
        }
    }
}
