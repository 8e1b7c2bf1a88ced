#include "Viewer/ViewerJSON.h"

#include <QMSettings/Viewer/OverlayFraming.h>
#include <QMSettings/Viewer/ViewerVerticalMode.h>
#include <gtest/gtest.h>
#include <string>

namespace {

QMJSON parsed(std::string_view text) {
    return qm_settings_json::parse(text).value();
}

std::string bracketed(std::string_view key) {
    return "[" + std::string(key) + "]";
}

} // namespace

TEST(OverlayGridMode, RawValuesLabelsAndJSON) {
    struct Case {
        OverlayGridMode mode;
        const char* raw;
        const char* label;
    };
    const Case cases[] = {{OverlayGridMode::off, "off", "Off"},
                          {OverlayGridMode::thirds, "thirds", "Thirds"},
                          {OverlayGridMode::fifths, "fifths", "Fifths"},
                          {OverlayGridMode::crosshair, "crosshair", "Crosshair"}};
    ASSERT_EQ(OverlayGridMode::allCases().size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        EXPECT_EQ(OverlayGridMode::allCases()[index], c.mode);
        EXPECT_EQ(c.mode.rawValue(), c.raw);
        EXPECT_EQ(c.mode.displayLabel(), c.label);
        EXPECT_EQ(toJSON(c.mode), QMJSON(c.raw));
        EXPECT_EQ(fromJSON<OverlayGridMode>(toJSON(c.mode)).value(), c.mode);
    }
    EXPECT_EQ(fromJSON<OverlayGridMode>(QMJSON("Thirds")).error(),
              OverlayGridMode::DecodeError::unknownRawValue);
    EXPECT_EQ(fromJSON<OverlayGridMode>(QMJSON(1)).error(), OverlayGridMode::DecodeError::notAText);
    EXPECT_EQ(fromJSON<OverlayGridMode>(QMJSON(nullptr)).error(), OverlayGridMode::DecodeError::notAText);
}

TEST(OverlayLetterboxRatio, RawValuesLabelsAspectsAndJSON) {
    struct Case {
        OverlayLetterboxRatio ratio;
        const char* raw;
        const char* label;
        std::optional<double> aspect;
    };
    const Case cases[] = {
        {OverlayLetterboxRatio::off, "off", "Off", std::nullopt},
        {OverlayLetterboxRatio::w16x9, "16:9", "16:9", 16.0 / 9.0},
        {OverlayLetterboxRatio::w185, "1.85", "1.85:1", 1.85},
        {OverlayLetterboxRatio::w235, "2.35", "2.35:1", 2.35},
        {OverlayLetterboxRatio::w239, "2.39", "2.39:1", 2.39},
        {OverlayLetterboxRatio::w43, "4:3", "4:3", 4.0 / 3.0},
    };
    ASSERT_EQ(OverlayLetterboxRatio::allCases().size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        EXPECT_EQ(OverlayLetterboxRatio::allCases()[index], c.ratio);
        EXPECT_EQ(c.ratio.rawValue(), c.raw);
        EXPECT_EQ(c.ratio.id(), c.raw);
        EXPECT_EQ(c.ratio.displayLabel(), c.label);
        EXPECT_EQ(c.ratio.aspect(), c.aspect);
        EXPECT_EQ(fromJSON<OverlayLetterboxRatio>(toJSON(c.ratio)).value(), c.ratio);
    }
    for (const char* text : {"1.85:1", "w185", "16x9", "2.4", ""}) {
        EXPECT_EQ(fromJSON<OverlayLetterboxRatio>(QMJSON(text)).error(),
                  OverlayLetterboxRatio::DecodeError::unknownRawValue)
            << text;
    }
    EXPECT_EQ(fromJSON<OverlayLetterboxRatio>(parsed("1.85")).error(),
              OverlayLetterboxRatio::DecodeError::notAText);
}

TEST(OverlayRotation, RawValuesDegreesLabelsAndJSON) {
    struct Case {
        OverlayRotation rotation;
        std::int32_t raw;
        double degrees;
        const char* label;
    };
    const Case cases[] = {{OverlayRotation::r0, 0, 0.0, "0\u00B0"},
                          {OverlayRotation::r90, 90, 90.0, "90\u00B0"},
                          {OverlayRotation::r180, 180, 180.0, "180\u00B0"},
                          {OverlayRotation::r270, 270, 270.0, "270\u00B0"}};
    ASSERT_EQ(OverlayRotation::allCases().size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        EXPECT_EQ(OverlayRotation::allCases()[index], c.rotation);
        EXPECT_EQ(c.rotation.rawValue(), c.raw);
        EXPECT_EQ(c.rotation.degrees(), c.degrees);
        EXPECT_EQ(c.rotation.displayLabel(), c.label);
        EXPECT_EQ(OverlayRotation::fromRawValue(c.raw), c.rotation);
        EXPECT_EQ(toJSON(c.rotation), QMJSON(c.raw));
        EXPECT_EQ(fromJSON<OverlayRotation>(toJSON(c.rotation)).value(), c.rotation);
    }
    for (std::int64_t raw : {45LL, -90LL, 360LL, 1LL}) {
        EXPECT_EQ(OverlayRotation::fromRawValue(raw), std::nullopt) << raw;
    }
    using Error = OverlayRotation::DecodeError;
    EXPECT_EQ(fromJSON<OverlayRotation>(parsed("90.0")).value(), OverlayRotation::r90);
    EXPECT_EQ(fromJSON<OverlayRotation>(parsed("45")).error(), Error::unknownRawValue);
    EXPECT_EQ(fromJSON<OverlayRotation>(parsed("90.5")).error(), Error::notAnInteger);
    EXPECT_EQ(fromJSON<OverlayRotation>(parsed("1e300")).error(), Error::notAnInteger);
    EXPECT_EQ(fromJSON<OverlayRotation>(parsed("18446744073709551615")).error(), Error::notAnInteger);
    EXPECT_EQ(fromJSON<OverlayRotation>(parsed("\"90\"")).error(), Error::notAnInteger);
    EXPECT_EQ(fromJSON<OverlayRotation>(parsed("null")).error(), Error::notAnInteger);
}

TEST(ViewerVerticalMode, RawValuesLabelKeysRotationsAndJSON) {
    struct Case {
        ViewerVerticalMode mode;
        const char* raw;
        const char* labelKey;
        OverlayRotation rotation;
        bool vertical;
    };
    const Case cases[] = {
        {ViewerVerticalMode::off, "off", "viewer.vertical.off", OverlayRotation::r0, false},
        {ViewerVerticalMode::rotate90, "90", "viewer.vertical.cw90", OverlayRotation::r90, true},
        {ViewerVerticalMode::rotate270, "270", "viewer.vertical.ccw90", OverlayRotation::r270, true},
    };
    ASSERT_EQ(ViewerVerticalMode::allCases().size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        EXPECT_EQ(ViewerVerticalMode::allCases()[index], c.mode);
        EXPECT_EQ(c.mode.rawValue(), c.raw);
        EXPECT_EQ(c.mode.id(), c.raw);
        EXPECT_EQ(c.mode.labelKey(), c.labelKey);
        EXPECT_EQ(c.mode.displayLabel(bracketed), "[" + std::string(c.labelKey) + "]");
        EXPECT_EQ(c.mode.overlayRotation(), c.rotation);
        EXPECT_EQ(c.mode.isVertical(), c.vertical);
        EXPECT_EQ(ViewerVerticalMode::fromRawValue(c.raw), c.mode);
        EXPECT_EQ(fromJSON<ViewerVerticalMode>(toJSON(c.mode)).value(), c.mode);
    }
    for (const char* text : {"rotate90", "rotate270", "180", "Off", ""}) {
        EXPECT_EQ(ViewerVerticalMode::fromRawValue(text), std::nullopt) << text;
    }
    EXPECT_EQ(fromJSON<ViewerVerticalMode>(parsed("90")).error(), ViewerVerticalMode::DecodeError::notAText);
    EXPECT_EQ(fromJSON<ViewerVerticalMode>(parsed("\"rotate90\"")).error(),
              ViewerVerticalMode::DecodeError::unknownRawValue);
}
