#include "Destination/DestinationJSON.h"

#include <QMSettings/Destination/FileTypeOverride.h>
#include <QMSettings/Destination/H264Profile.h>
#include <QMSettings/Destination/VideoBitrateMode.h>
#include <QMSettings/Destination/VideoBitratePolicy.h>
#include <QMSettings/Destination/VideoColorSpaceDisplayLabel.h>
#include <QMSettings/Destination/VideoRotation.h>
#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// How many different hashes-and-values a case list holds in a hashed set.
template <class T, std::size_t N> std::size_t distinctCount(const std::array<T, N>& cases) {
    return std::unordered_set<T>(cases.begin(), cases.end()).size();
}

std::string bracketed(std::string_view key) {
    return "[" + std::string(key) + "]";
}

} // namespace

TEST(H264Profile, CasesLabelsAndSelectableCases) {
    const std::tuple<H264Profile, const char*, const char*> rows[] = {
        {H264Profile::baselineAuto, "baselineAuto", "Baseline Auto"},
        {H264Profile::mainAuto, "mainAuto", "Main Auto"},
        {H264Profile::highAuto, "highAuto", "High Auto"},
        {H264Profile::high40, "high40", "High 4.0"},
        {H264Profile::high41, "high41", "High 4.1"},
        {H264Profile::high42, "high42", "High 4.2"},
    };
    ASSERT_EQ(H264Profile::allCases().size(), std::size(rows));
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const auto& [profile, raw, label] = rows[index];
        EXPECT_EQ(H264Profile::allCases()[index], profile);
        EXPECT_EQ(profile.rawValue(), raw);
        EXPECT_EQ(profile.id(), raw);
        EXPECT_EQ(profile.displayLabel(), label);
        EXPECT_EQ(H264Profile::fromRawValue(raw), profile);
    }
    EXPECT_EQ(H264Profile::selectableCases(),
              (std::vector<H264Profile>{H264Profile::baselineAuto, H264Profile::mainAuto,
                                        H264Profile::highAuto, H264Profile::high40, H264Profile::high41}));
    EXPECT_EQ(H264Profile::fromRawValue("High42"), std::nullopt);
    EXPECT_EQ(H264Profile::fromRawValue("High 4.2"), std::nullopt);
}

TEST(H264Profile, NormalisedForThePlatformEncoder) {
    for (H264Profile profile : H264Profile::allCases()) {
        const H264Profile expected = profile == H264Profile::high42 ? H264Profile::highAuto : profile;
        EXPECT_EQ(profile.normalizedForAVFoundation(), expected) << profile.rawValue();
    }
}

TEST(H264Profile, JSONRoundTripAndRefusals) {
    for (H264Profile profile : H264Profile::allCases()) {
        EXPECT_EQ(toJSON(profile), QMJSON(std::string(profile.rawValue())));
        EXPECT_EQ(fromJSON<H264Profile>(toJSON(profile)), profile);
    }
    EXPECT_EQ(fromJSON<H264Profile>(QMJSON(3)), QMUnexpected(H264Profile::DecodeError::notAText));
    EXPECT_EQ(fromJSON<H264Profile>(QMJSON()), QMUnexpected(H264Profile::DecodeError::notAText));
    EXPECT_EQ(fromJSON<H264Profile>(QMJSON("HIGHAUTO")),
              QMUnexpected(H264Profile::DecodeError::unknownRawValue));
}

TEST(VideoBitrateMode, CasesLabelsAndJSON) {
    EXPECT_EQ(VideoBitrateMode::allCases().size(), 2u);
    EXPECT_EQ(VideoBitrateMode(VideoBitrateMode::auto_).rawValue(), "auto");
    EXPECT_EQ(VideoBitrateMode(VideoBitrateMode::auto_).displayLabel(), "Auto");
    EXPECT_EQ(VideoBitrateMode(VideoBitrateMode::manualMbps).rawValue(), "manualMbps");
    EXPECT_EQ(VideoBitrateMode(VideoBitrateMode::manualMbps).id(), "manualMbps");
    EXPECT_EQ(VideoBitrateMode(VideoBitrateMode::manualMbps).displayLabel(), "Manual (Mbps)");
    for (VideoBitrateMode mode : VideoBitrateMode::allCases()) {
        EXPECT_EQ(fromJSON<VideoBitrateMode>(toJSON(mode)), mode);
    }
    EXPECT_EQ(VideoBitrateMode::fromRawValue("Auto"), std::nullopt);
    EXPECT_EQ(fromJSON<VideoBitrateMode>(QMJSON(true)),
              QMUnexpected(VideoBitrateMode::DecodeError::notAText));
    EXPECT_EQ(fromJSON<VideoBitrateMode>(QMJSON("manual")),
              QMUnexpected(VideoBitrateMode::DecodeError::unknownRawValue));
}

TEST(VideoBitratePolicy, ConstantsAndNormalisation) {
    EXPECT_EQ(VideoBitratePolicy::defaultManualMbps, 50);
    EXPECT_EQ(VideoBitratePolicy::validManualMbps, (ClosedRange<std::int64_t>{1, 400}));
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const std::int64_t least = std::numeric_limits<std::int64_t>::min();
    const std::tuple<std::int64_t, std::int64_t, std::int64_t> rows[] = {
        // input, persisted, typed by the operator
        {0, 50, 1},      {1, 1, 1},   {50, 50, 50},    {400, 400, 400}, {401, 50, 400},
        {1000, 50, 400}, {-7, 50, 1}, {most, 50, 400}, {least, 50, 1},
    };
    for (const auto& [input, persisted, typed] : rows) {
        EXPECT_EQ(VideoBitratePolicy::normalizingPersistedManualMbps(input), persisted) << input;
        EXPECT_EQ(VideoBitratePolicy::clampingUserManualMbps(input), typed) << input;
    }
}

TEST(VideoBitratePolicy, AutomaticRateFromAnEstimate) {
    const double infinity = std::numeric_limits<double>::infinity();
    const std::pair<double, std::optional<std::int64_t>> rows[] = {
        {18, 144},
        {60, 400},
        {0.05, std::nullopt}, // 0.4 rounds to 0
        {0.07, 1},            // 0.56 rounds to 1
        {0.0625, 1},          // 0.5 rounds away from zero
        {0, std::nullopt},
        {-3, std::nullopt},
        {2.5, 20},
        {1e30, std::nullopt}, // not below 2^63
        {1.1e18, 400},
        {1.2e18, std::nullopt},
        {1e17, 400},
        {infinity, std::nullopt},
        {-infinity, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& [estimate, expected] : rows) {
        EXPECT_EQ(VideoBitratePolicy::automaticMbps(estimate), expected) << estimate;
    }
}

TEST(FileTypeOverride, CasesAndLabels) {
    const std::pair<FileTypeOverride, const char*> rows[] = {{FileTypeOverride::auto_, "auto"},
                                                             {FileTypeOverride::mov, "mov"},
                                                             {FileTypeOverride::mp4, "mp4"},
                                                             {FileTypeOverride::m4v, "m4v"},
                                                             {FileTypeOverride::mxf, "mxf"}};
    ASSERT_EQ(FileTypeOverride::allCases().size(), std::size(rows));
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const auto& [type, raw] = rows[index];
        EXPECT_EQ(FileTypeOverride::allCases()[index], type);
        EXPECT_EQ(type.rawValue(), raw);
        EXPECT_EQ(type.id(), raw);
        EXPECT_EQ(FileTypeOverride::fromRawValue(raw), type);
        const std::string expectedLabel = index == 0 ? "[dest.filetype.auto]" : "." + std::string(raw);
        EXPECT_EQ(type.displayLabel(bracketed), expectedLabel);
    }
    EXPECT_EQ(FileTypeOverride::fromRawValue(".mov"), std::nullopt);
    EXPECT_EQ(FileTypeOverride::fromRawValue("MOV"), std::nullopt);
}

TEST(FileTypeOverride, AutoLabelIsLookedUpOnEveryRead) {
    std::string language = "en";
    const auto lookup = [&](std::string_view key) { return language + ":" + std::string(key); };
    const FileTypeOverride type = FileTypeOverride::auto_;
    EXPECT_EQ(type.displayLabel(lookup), "en:dest.filetype.auto");
    language = "ko";
    EXPECT_EQ(type.displayLabel(lookup), "ko:dest.filetype.auto");
}

TEST(VideoRotation, RawValuesLabelsAndJSON) {
    const std::pair<VideoRotation, std::string> rows[] = {{VideoRotation::none, "[dest.rotation.none]"},
                                                          {VideoRotation::cw90, "90\u00B0"},
                                                          {VideoRotation::cw180, "180\u00B0"},
                                                          {VideoRotation::cw270, "270\u00B0"}};
    ASSERT_EQ(VideoRotation::allCases().size(), std::size(rows));
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const auto& [rotation, label] = rows[index];
        EXPECT_EQ(VideoRotation::allCases()[index], rotation);
        EXPECT_EQ(rotation.rawValue(), static_cast<std::int32_t>(index) * 90);
        EXPECT_EQ(rotation.id(), rotation.rawValue());
        EXPECT_EQ(rotation.displayLabel(bracketed), label);
        EXPECT_EQ(toJSON(rotation), QMJSON(rotation.rawValue()));
        EXPECT_EQ(fromJSON<VideoRotation>(toJSON(rotation)), rotation);
        EXPECT_EQ(VideoRotation::fromRawValue(rotation.rawValue()), rotation);
    }
    EXPECT_EQ(VideoRotation(VideoRotation::cw270).rawValue(), 270);
    for (std::int64_t raw : {45, -90, 360, 1, 271}) {
        EXPECT_EQ(VideoRotation::fromRawValue(raw), std::nullopt) << raw;
    }
    EXPECT_EQ(fromJSON<VideoRotation>(QMJSON(90.0)), VideoRotation(VideoRotation::cw90));
    EXPECT_EQ(fromJSON<VideoRotation>(QMJSON(45)), QMUnexpected(VideoRotation::DecodeError::unknownRawValue));
    EXPECT_EQ(fromJSON<VideoRotation>(QMJSON(90.5)), QMUnexpected(VideoRotation::DecodeError::notAnInteger));
    EXPECT_EQ(fromJSON<VideoRotation>(QMJSON("90")), QMUnexpected(VideoRotation::DecodeError::notAnInteger));
    EXPECT_EQ(fromJSON<VideoRotation>(QMJSON(1e300)), QMUnexpected(VideoRotation::DecodeError::notAnInteger));
}

TEST(VideoColorSpaceDisplayLabel, EditorLabels) {
    const std::pair<VideoColorSpace, const char*> rows[] = {
        {VideoColorSpace::followInput, "[dest.video.colorspace.follow_input]"},
        {VideoColorSpace::rec709, "Rec.709 (HD)"},
        {VideoColorSpace::rec601SD, "Rec.601 525 (SMPTE-C)"},
        {VideoColorSpace::rec601SD625, "Rec.601 625 (EBU Tech. 3213)"},
        {VideoColorSpace::rec2020, "Rec.2020 (UHD)"},
        {VideoColorSpace::rec2020PQ, "Rec.2020 PQ (HDR10)"},
        {VideoColorSpace::rec2020HLG, "Rec.2020 HLG"},
        {VideoColorSpace::p3D65, "P3 D65 (Cinema)"},
    };
    ASSERT_EQ(VideoColorSpace::allCases().size(), std::size(rows));
    for (const auto& [space, label] : rows) {
        EXPECT_EQ(VideoColorSpaceDisplayLabel::displayLabel(space, bracketed), label) << space.rawValue();
    }
}

TEST(VideoEncodingEnumerations, HashesSeparateTheCases) {
    EXPECT_EQ(distinctCount(H264Profile::allCases()), 6u);
    EXPECT_EQ(distinctCount(FileTypeOverride::allCases()), 5u);
    EXPECT_EQ(distinctCount(VideoRotation::allCases()), 4u);
}
