#include "ShotReport/ShotReportJSON.h"

#include <QMSettings/ShotReport/QMLensFocusDistance.h>
#include <QMSettings/ShotReport/QMSDIOutputColorSpace.h>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace {

using Unit = QMLensFocusDistance::Unit;
using Kind = ClipRecordDecodingError::Kind;

QMJSON parsed(const char* text) {
    return qm_settings_json::parse(text).value();
}

TEST(QMLensFocusDistance, CreationFromMetadataAcceptsOnlyKnownUnitsAndValidRawValues) {
    struct Case {
        std::int64_t unitCode;
        std::int64_t raw;
        std::optional<QMLensFocusDistance> expected;
    };
    const Case cases[] = {
        {0, 1000, QMLensFocusDistance(Unit::inch, 1000)},
        {1, 1000, QMLensFocusDistance(Unit::meter, 1000)},
        {1, -1, QMLensFocusDistance(Unit::meter, -1)},
        {0, -1, QMLensFocusDistance(Unit::inch, -1)},
        {1, 1, QMLensFocusDistance(Unit::meter, 1)},
        {1, 2147483647, QMLensFocusDistance(Unit::meter, 2147483647)},
        {2, 1000, std::nullopt},
        {-1, 1000, std::nullopt},
        {0, 0, std::nullopt},
        {1, -5, std::nullopt},
        {1, 2147483648, std::nullopt},
        {1, std::numeric_limits<std::int64_t>::min(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QMLensFocusDistance::fromMetadata(c.unitCode, c.raw), c.expected)
            << "unit code " << c.unitCode << " raw " << c.raw;
    }
    EXPECT_EQ(QMLensFocusDistance::infiniteRaw, -1);
}

TEST(QMLensFocusDistance, ReportTextRoundsToCentimetresAndTenthsOfAnInch) {
    struct Case {
        Unit unit;
        std::int64_t raw;
        const char* text;
    };
    const Case cases[] = {
        {Unit::meter, -1, "\xE2\x88\x9E"}, {Unit::inch, -1, "\xE2\x88\x9E"},
        {Unit::meter, 1234, "1.23 m"},     {Unit::meter, 995, "1.00 m"},
        {Unit::meter, 4, "0.00 m"},        {Unit::meter, 5, "0.01 m"},
        {Unit::meter, 100000, "100.00 m"}, {Unit::meter, 2147483647, "2147483.65 m"},
        {Unit::inch, 61000, "5'1\""},      {Unit::inch, 61450, "5'1.5\""},
        {Unit::inch, 11950, "1'0\""},      {Unit::inch, 11999, "1'0\""},
        {Unit::inch, 1, "0'0\""},          {Unit::inch, 12000, "1'0\""},
        {Unit::inch, 11949, "0'11.9\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QMLensFocusDistance(c.unit, c.raw).reportText(), c.text) << c.raw;
    }
}

TEST(QMLensFocusDistance, ReportTextOfValuesNearTheTopOfTheRangeDoesNotOverflow) {
    const std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    // Values no creation produces but a stored record may carry: the text is the rounded maximum.
    EXPECT_EQ(QMLensFocusDistance(Unit::meter, largest).reportText(),
              QMLensFocusDistance(Unit::meter, largest - 3).reportText());
    EXPECT_FALSE(QMLensFocusDistance(Unit::inch, largest - 10).reportText().empty());
    EXPECT_FALSE(
        QMLensFocusDistance(Unit::inch, std::numeric_limits<std::int64_t>::min()).reportText().empty());
}

TEST(QMLensFocusDistance, JSONRoundTripsAndRefusesUnknownUnitsAndMissingKeys) {
    const QMLensFocusDistance distance(Unit::meter, 2500);
    const QMJSON json = toJSON(distance);
    EXPECT_EQ(json, parsed(R"({"unit": "meter", "raw": 2500})"));
    EXPECT_EQ(fromJSON<QMLensFocusDistance>(json).value(), distance);
    EXPECT_EQ(fromJSON<QMLensFocusDistance>(parsed(R"({"unit": "inch", "raw": -1, "extra": 1})")).value(),
              QMLensFocusDistance(Unit::inch, -1));

    struct Case {
        const char* json;
        Kind kind;
        const char* path;
    };
    const Case failures[] = {
        {R"({"unit": "feet", "raw": 1})", Kind::dataCorrupted, "unit"},
        {R"({"unit": "Meter", "raw": 1})", Kind::dataCorrupted, "unit"},
        {R"({"raw": 1})", Kind::keyNotFound, "unit"},
        {R"({"unit": "meter"})", Kind::keyNotFound, "raw"},
        {R"({"unit": "meter", "raw": "12"})", Kind::typeMismatch, "raw"},
        {R"({"unit": "meter", "raw": 1.5})", Kind::dataCorrupted, "raw"},
        {R"({"unit": "meter", "raw": 1e30})", Kind::dataCorrupted, "raw"},
        {R"({"unit": null, "raw": 1})", Kind::typeMismatch, "unit"},
        {R"(["meter", 1])", Kind::typeMismatch, ""},
    };
    for (const Case& c : failures) {
        const auto result = fromJSON<QMLensFocusDistance>(parsed(c.json));
        ASSERT_FALSE(result.hasValue()) << c.json;
        EXPECT_EQ(result.error(), (ClipRecordDecodingError{c.kind, c.path})) << c.json;
    }
}

TEST(QMLensFocusDistance, EqualityAndHashingCoverBothFields) {
    const QMLensFocusDistance a(Unit::meter, 100);
    EXPECT_EQ(a, QMLensFocusDistance(Unit::meter, 100));
    EXPECT_NE(a, QMLensFocusDistance(Unit::inch, 100));
    EXPECT_NE(a, QMLensFocusDistance(Unit::meter, 101));
    EXPECT_EQ(std::hash<QMLensFocusDistance>{}(a),
              std::hash<QMLensFocusDistance>{}(QMLensFocusDistance(Unit::meter, 100)));
    const std::unordered_set<QMLensFocusDistance> set{a, QMLensFocusDistance(Unit::inch, 100), a};
    EXPECT_EQ(set.size(), 2u);
    QMLensFocusDistance changed = a;
    changed.raw = 5;
    changed.unit = Unit::inch;
    EXPECT_EQ(changed, QMLensFocusDistance(Unit::inch, 5));
}

TEST(QMLensFocusDistanceUnit, RawValuesAreExact) {
    EXPECT_EQ(Unit(Unit::inch).rawValue(), "inch");
    EXPECT_EQ(Unit(Unit::meter).rawValue(), "meter");
    EXPECT_EQ(Unit::fromRawValue("meter"), Unit(Unit::meter));
    EXPECT_EQ(Unit::fromRawValue("metre"), std::nullopt);
    EXPECT_EQ(Unit::fromRawValue(""), std::nullopt);
}

TEST(QMSDIOutputColorSpace, CodesRawValuesAndReportTexts) {
    struct Case {
        QMSDIOutputColorSpace space;
        const char* raw;
        std::uint32_t code;
        const char* text;
    };
    const Case cases[] = {
        {QMSDIOutputColorSpace::rec709, "rec709", 0, "Rec.709"},
        {QMSDIOutputColorSpace::logCWideGamut, "logCWideGamut", 2, "LogC Wide Gamut"},
        {QMSDIOutputColorSpace::rec2020, "rec2020", 842019376, "Rec.2020"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.space.rawValue(), c.raw);
        EXPECT_EQ(c.space.reportText(), c.text);
        EXPECT_EQ(QMSDIOutputColorSpace::fromArriCode(c.code), c.space);
        EXPECT_EQ(QMSDIOutputColorSpace::fromRawValue(c.raw), c.space);
        EXPECT_EQ(toJSON(c.space), QMJSON(c.raw));
        EXPECT_EQ(fromJSON<QMSDIOutputColorSpace>(toJSON(c.space)).value(), c.space);
    }
    for (const std::uint32_t code : {1u, 3u, 0x30323032u, 2020u, 0xFFFFFFFFu}) {
        EXPECT_EQ(QMSDIOutputColorSpace::fromArriCode(code), std::nullopt) << code;
    }
}

TEST(QMSDIOutputColorSpace, JSONRefusesAnythingButItsRawValues) {
    struct Case {
        const char* json;
        Kind kind;
    };
    const Case cases[] = {
        {R"("Rec709")", Kind::dataCorrupted}, {R"("rec.709")", Kind::dataCorrupted},
        {R"("")", Kind::dataCorrupted},       {"0", Kind::typeMismatch},
        {"null", Kind::typeMismatch},         {R"({"rec709": 1})", Kind::typeMismatch},
    };
    for (const Case& c : cases) {
        const auto result = fromJSON<QMSDIOutputColorSpace>(parsed(c.json), "space");
        ASSERT_FALSE(result.hasValue()) << c.json;
        EXPECT_EQ(result.error(), (ClipRecordDecodingError{c.kind, "space"})) << c.json;
    }
}

} // namespace
