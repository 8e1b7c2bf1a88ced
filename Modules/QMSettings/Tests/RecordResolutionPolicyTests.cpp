#include "Recording/RecordingJSON.h"

#include <QMSettings/Recording/RecordResolutionPolicy.h>
#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

using Output = RecordResolutionPolicy::Output;

namespace {

// How many different hashes-and-values a case list holds in a hashed set.
template <class T, std::size_t N> std::size_t distinctCount(const std::array<T, N>& cases) {
    return std::unordered_set<T>(cases.begin(), cases.end()).size();
}

} // namespace

TEST(RecordResolution, CasesNamesAndHeights) {
    const std::tuple<RecordResolution, const char*, const char*, std::optional<std::int64_t>> rows[] = {
        {RecordResolution::auto_, "auto", "Auto", std::nullopt},
        {RecordResolution::uhd2160p, "uhd2160p", "2160p", 2160},
        {RecordResolution::hd1080p, "hd1080p", "1080p", 1080},
        {RecordResolution::hd720p, "hd720p", "720p", 720},
    };
    ASSERT_EQ(RecordResolution::allCases().size(), std::size(rows));
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const auto& [resolution, raw, name, height] = rows[index];
        EXPECT_EQ(RecordResolution::allCases()[index], resolution);
        EXPECT_EQ(resolution.rawValue(), raw);
        EXPECT_EQ(resolution.id(), raw);
        EXPECT_EQ(resolution.displayName(), name);
        EXPECT_EQ(resolution.targetHeight(), height);
        EXPECT_EQ(RecordResolution::fromRawValue(raw), resolution);
    }
    EXPECT_EQ(distinctCount(RecordResolution::allCases()), 4u);
}

TEST(RecordResolution, StoredFormsAndTheirFallback) {
    const std::pair<std::optional<std::string_view>, RecordResolution> rows[] = {
        {std::nullopt, RecordResolution::auto_},  {"", RecordResolution::auto_},
        {"Auto", RecordResolution::auto_},        {"1080p", RecordResolution::auto_},
        {"HD1080P", RecordResolution::auto_},     {"hd1080p", RecordResolution::hd1080p},
        {"uhd2160p", RecordResolution::uhd2160p}, {"hd720p", RecordResolution::hd720p},
        {"auto", RecordResolution::auto_},
    };
    for (const auto& [text, expected] : rows) {
        EXPECT_EQ(RecordResolution::normalizingPersisted(text), expected) << text.value_or("(none)");
    }
    for (RecordResolution resolution : RecordResolution::allCases()) {
        EXPECT_EQ(toJSON(resolution), QMJSON(std::string(resolution.rawValue())));
        EXPECT_EQ(fromJSON<RecordResolution>(toJSON(resolution)), resolution);
    }
    EXPECT_EQ(fromJSON<RecordResolution>(QMJSON("2160p")),
              QMUnexpected(RecordResolution::DecodeError::unknownRawValue));
    EXPECT_EQ(fromJSON<RecordResolution>(QMJSON::object()),
              QMUnexpected(RecordResolution::DecodeError::notAText));
}

TEST(RecordResolutionPolicy, NearestEven) {
    const std::tuple<std::int64_t, std::int64_t, std::int64_t> rows[] = {
        {1281, 1, 1280}, // an exact half stays at the lower even number
        {2563, 2, 1282}, // 1281.5
        {1282, 1, 1282},
        {1283, 1, 1282},          // 1283 lies half-way between 1282 and 1284
        {2048 * 720, 1080, 1366}, // 1365.33
        {4096 * 720, 2160, 1366},
        {0, 5, 0},
        {5, 0, 0},
        {5, -1, 0},
        {-5, 1, 0},
        {3, 2, 2}, // 1.5
        {1, 2, 0}, // 0.5
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(), 0},
        {std::numeric_limits<std::int64_t>::max(), 1, std::numeric_limits<std::int64_t>::max() - 1},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max() / 2, 2},
    };
    for (const auto& [numerator, denominator, expected] : rows) {
        EXPECT_EQ(RecordResolutionPolicy::nearestEven(numerator, denominator), expected)
            << numerator << " / " << denominator;
    }
}

TEST(RecordResolutionPolicy, EffectiveOutputs) {
    struct Case {
        std::int64_t width;
        std::int64_t height;
        RecordResolution target;
        Output expected;
    };
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {3840, 2160, RecordResolution::hd1080p, {1920, 1080, false}},
        {4096, 2160, RecordResolution::hd720p, {1366, 720, false}},
        {1998, 1080, RecordResolution::hd720p, {1332, 720, false}},
        {1440, 1080, RecordResolution::hd720p, {960, 720, false}},
        {2048, 1080, RecordResolution::hd720p, {1366, 720, false}},
        {1920, 1080, RecordResolution::hd1080p, {1920, 1080, true}},
        {1920, 1080, RecordResolution::uhd2160p, {1920, 1080, true}},
        {3840, 2160, RecordResolution::auto_, {3840, 2160, true}},
        {100, 2000, RecordResolution::hd720p, {100, 2000, true}}, // 36 wide would be too narrow
        {180, 2000, RecordResolution::hd720p, {64, 720, false}},  // 64.8 rounds to 64, the narrowest allowed
        {0, 1080, RecordResolution::hd720p, {0, 1080, true}},
        {1920, 0, RecordResolution::hd720p, {1920, 0, true}},
        {-5, -7, RecordResolution::hd1080p, {0, 0, true}},
        {most, 2160, RecordResolution::hd1080p, {most, 2160, true}}, // the product overflows
        {most / 1080, most, RecordResolution::hd1080p, {most / 1080, most, true}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::to_string(testCase.width) + "x" + std::to_string(testCase.height) + " " +
                     std::string(testCase.target.rawValue()));
        EXPECT_EQ(RecordResolutionPolicy::effectiveOutput(testCase.width, testCase.height, testCase.target),
                  testCase.expected);
    }
}

TEST(RecordResolutionPolicy, EngineTargetHeights) {
    const std::tuple<std::int64_t, std::int64_t, RecordResolution, std::int64_t> rows[] = {
        {1920, 1080, RecordResolution::hd1080p, 0}, {3840, 2160, RecordResolution::hd1080p, 1080},
        {3840, 2160, RecordResolution::auto_, 0},   {0, 0, RecordResolution::hd720p, 720},
        {0, 0, RecordResolution::auto_, 0},         {-1, 1080, RecordResolution::uhd2160p, 2160},
        {100, 2000, RecordResolution::hd720p, 0},   {1280, 720, RecordResolution::hd720p, 0},
    };
    for (const auto& [width, height, target, expected] : rows) {
        EXPECT_EQ(RecordResolutionPolicy::bridgeRecordTargetHeight(width, height, target), expected)
            << width << "x" << height << " " << target.rawValue();
    }
}

TEST(RecordResolutionPolicy, OfferedChoices) {
    const std::pair<std::int64_t, std::vector<RecordResolution>> rows[] = {
        {1080, {RecordResolution::auto_, RecordResolution::hd720p}},
        {2160, {RecordResolution::auto_, RecordResolution::hd1080p, RecordResolution::hd720p}},
        {4320,
         {RecordResolution::auto_, RecordResolution::uhd2160p, RecordResolution::hd1080p,
          RecordResolution::hd720p}},
        {720, {RecordResolution::auto_}},
        {0,
         {RecordResolution::auto_, RecordResolution::uhd2160p, RecordResolution::hd1080p,
          RecordResolution::hd720p}},
        {-3,
         {RecordResolution::auto_, RecordResolution::uhd2160p, RecordResolution::hd1080p,
          RecordResolution::hd720p}},
    };
    for (const auto& [height, expected] : rows) {
        std::vector<RecordResolution> offered;
        for (RecordResolution target : RecordResolution::allCases()) {
            if (RecordResolutionPolicy::isOfferedDownconvert(height, target)) {
                offered.push_back(target);
            }
        }
        EXPECT_EQ(offered, expected) << height;
    }
}

TEST(RecordResolutionPolicy, Captions) {
    const std::tuple<std::int64_t, std::int64_t, RecordResolution, std::string> rows[] = {
        {1920, 1080, RecordResolution::hd1080p, "1920\u00D71080 (Auto)"},
        {1920, 1080, RecordResolution::uhd2160p, "1920\u00D71080 (Auto)"},
        {1920, 1080, RecordResolution::auto_, "1920\u00D71080 (Auto)"},
        {3840, 2160, RecordResolution::hd1080p, "3840\u00D72160 \u2192 1920\u00D71080"},
        {4096, 2160, RecordResolution::hd720p, "4096\u00D72160 \u2192 1366\u00D7720"},
        {12345, 10000, RecordResolution::hd720p, "12345\u00D710000 \u2192 888\u00D7720"},
        {-4, 0, RecordResolution::hd720p, "-4\u00D70 (Auto)"},
    };
    for (const auto& [width, height, target, expected] : rows) {
        EXPECT_EQ(RecordResolutionPolicy::effectiveDisplayLabel(width, height, target), expected);
    }
}
