#include <QMSettings/Take/ClipMetadata.h>
#include <gtest/gtest.h>
#include <unordered_set>

namespace {

TEST(ClipMetadata, ANewRecordIsEmptyWithReelNumberOneAndWidthThree) {
    const ClipMetadata metadata;
    EXPECT_TRUE(metadata.isEmpty());
    EXPECT_EQ(metadata.reelNumber, 1);
    EXPECT_EQ(metadata.derivedReelDigitWidth(), 3);
    EXPECT_EQ(metadata.sdiAutoEpoch, 0u);
    EXPECT_EQ(metadata.reportCameraFields, std::nullopt);
    EXPECT_EQ(metadata.sdiAutoProtocol, "");
    EXPECT_EQ(metadata, ClipMetadata{});
}

TEST(ClipMetadata, EmptinessCountsSlateAndCrewTextKeywordsAndTestFlagOnly) {
    struct Case {
        const char* name;
        void (*change)(ClipMetadata&);
        bool empty;
    };
    const Case cases[] = {
        {"notes of one space", [](ClipMetadata& m) { m.notes = " "; }, false},
        {"scene", [](ClipMetadata& m) { m.scene = "1"; }, false},
        {"shot", [](ClipMetadata& m) { m.shot = "A"; }, false},
        {"reel", [](ClipMetadata& m) { m.reel = "A001"; }, false},
        {"clip name", [](ClipMetadata& m) { m.clipName = "c"; }, false},
        {"camera label", [](ClipMetadata& m) { m.cameraLabel = "A"; }, false},
        {"camera make", [](ClipMetadata& m) { m.cameraMake = "x"; }, false},
        {"camera model", [](ClipMetadata& m) { m.cameraModel = "x"; }, false},
        {"director", [](ClipMetadata& m) { m.director = "x"; }, false},
        {"cinematographer", [](ClipMetadata& m) { m.cinematographer = "x"; }, false},
        {"production", [](ClipMetadata& m) { m.production = "x"; }, false},
        {"keyword", [](ClipMetadata& m) { m.keywords = {""}; }, false},
        {"test clip", [](ClipMetadata& m) { m.isTestClip = true; }, false},
        {"iso", [](ClipMetadata& m) { m.iso = 800; }, true},
        {"reel number", [](ClipMetadata& m) { m.reelNumber = 9; }, true},
        {"mark", [](ClipMetadata& m) { m.userEditedReel = true; }, true},
        {"received scene", [](ClipMetadata& m) { m.sdiAutoScene = "12"; }, true},
        {"label lock", [](ClipMetadata& m) { m.cameraLabelLocked = true; }, true},
    };
    for (const Case& c : cases) {
        ClipMetadata metadata;
        c.change(metadata);
        EXPECT_EQ(metadata.isEmpty(), c.empty) << c.name;
    }
}

TEST(ClipMetadata, SetReelDerivesLabelAndNumber) {
    struct Case {
        const char* reel;
        bool locked;
        bool edited;
        const char* expectedLabel;
        std::int64_t expectedNumber;
    };
    const Case cases[] = {
        {"B002", false, false, "B", 2},
        {"B002", true, false, "Z", 2},
        {"B002", false, true, "Z", 2},
        {"007", false, false, "Z", 7},
        {"X", false, false, "X", 5},
        {"", false, false, "Z", 5},
        {"AB12_X3", false, false, "AB", 12},
        {"A99999999999999999999", false, false, "A", 5}, // too many digits for 64 bits
        {"A\xD9\xA3\xD9\xA4", false, false, "A", 5},     // Arabic-Indic digits are numbers but do not parse
        {"\xC3\x89quipe01", false, false, "\xC3\x89quipe", 1}, // a non-ASCII letter is a letter
        {"A-001", false, false, "A", 5},
    };
    for (const Case& c : cases) {
        ClipMetadata metadata;
        metadata.cameraLabel = "Z";
        metadata.reelNumber = 5;
        metadata.cameraLabelLocked = c.locked;
        metadata.userEditedCameraLabel = c.edited;
        metadata.setReel(c.reel);
        EXPECT_EQ(metadata.reel, c.reel);
        EXPECT_EQ(metadata.cameraLabel, c.expectedLabel) << c.reel;
        EXPECT_EQ(metadata.reelNumber, c.expectedNumber) << c.reel;
    }
}

TEST(ClipMetadata, ReelDigitWidthCountsCharactersAfterTheLeadingLetters) {
    struct Case {
        const char* reel;
        std::int64_t width;
    };
    const Case cases[] = {
        {"", 3},
        {"A", 3},
        {"A1", 3},
        {"A0001", 4},
        {"B00042", 5},
        {"A001_X", 3},
        {"12345678", 8},
        {"A\xD9\xA3\xD9\xA4\xD9\xA5\xD9\xA6", 4}, // four Arabic-Indic digits, eight bytes
        {"AB\xE2\x85\xAB", 3},                    // ROMAN NUMERAL TWELVE is a letter number, not a letter
    };
    for (const Case& c : cases) {
        ClipMetadata metadata;
        metadata.reel = c.reel;
        EXPECT_EQ(metadata.derivedReelDigitWidth(), c.width) << c.reel;
    }
}

TEST(ClipMetadata, CombiningMarksStayWithTheirLetter) {
    ClipMetadata metadata;
    metadata.setReel("E\xCC\x81"
                     "002"); // E + COMBINING ACUTE ACCENT, then digits
    EXPECT_EQ(metadata.cameraLabel, "E\xCC\x81");
    EXPECT_EQ(metadata.reelNumber, 2);
}

TEST(ClipMetadata, InvalidUTF8StopsTheLettersWithoutHarm) {
    ClipMetadata metadata;
    metadata.setReel("AB\xFF"
                     "12");
    EXPECT_EQ(metadata.cameraLabel, "AB");
    EXPECT_EQ(metadata.reelNumber, 1);
    metadata.setReelNumber(4);
    EXPECT_EQ(metadata.reel, "AB004");
}

TEST(ClipMetadata, SetReelNumberRebuildsTheReel) {
    struct Case {
        const char* reel;
        std::int64_t number;
        const char* expectedReel;
        std::int64_t expectedNumber;
    };
    const Case cases[] = {
        {"A001", 12, "A012", 12}, {"B00042", 43, "B00043", 43}, {"A001_X", 2, "A002", 2},
        {"", 12, "012", 12},      {"A001", -5, "A000", 0},      {"A001", 1234, "A1234", 1234},
        {"CAM", 3, "CAM003", 3},  {"A001", 0, "A000", 0},
    };
    for (const Case& c : cases) {
        ClipMetadata metadata;
        metadata.reel = c.reel;
        metadata.setReelNumber(c.number);
        EXPECT_EQ(metadata.reel, c.expectedReel) << c.reel << " " << c.number;
        EXPECT_EQ(metadata.reelNumber, c.expectedNumber);
    }
}

TEST(ClipMetadata, ManualLabelSurvivesNewReelsUntilUnlocked) {
    ClipMetadata metadata;
    metadata.setCameraLabelManually("Z");
    EXPECT_TRUE(metadata.cameraLabelLocked);
    EXPECT_TRUE(metadata.userEditedCameraLabel);
    metadata.setReel("A003");
    EXPECT_EQ(metadata.cameraLabel, "Z");
    EXPECT_EQ(metadata.reelNumber, 3);
    metadata.setCameraLabelLocked(false);
    EXPECT_EQ(metadata.cameraLabel, "A");
    EXPECT_FALSE(metadata.cameraLabelLocked);
    EXPECT_FALSE(metadata.userEditedCameraLabel);
}

TEST(ClipMetadata, LockingOnlySetsTheFlagAndUnlockingKeepsALabelWhenTheReelHasNoLetters) {
    ClipMetadata metadata;
    metadata.cameraLabel = "Q";
    metadata.reel = "B001";
    metadata.setCameraLabelLocked(true);
    EXPECT_TRUE(metadata.cameraLabelLocked);
    EXPECT_FALSE(metadata.userEditedCameraLabel);
    EXPECT_EQ(metadata.cameraLabel, "Q");

    metadata.reel = "001";
    metadata.userEditedCameraLabel = true;
    metadata.setCameraLabelLocked(false);
    EXPECT_EQ(metadata.cameraLabel, "Q");
    EXPECT_FALSE(metadata.userEditedCameraLabel);
}

TEST(ClipMetadata, LensApertureFollowsItsStampOnlyWhileTheValueMatches) {
    ClipMetadata metadata;
    metadata.setLensAperture(2.8, LensApertureKind::tStop);
    EXPECT_EQ(metadata.lensFStop, 2.8);
    EXPECT_EQ(metadata.lensAperture(), LensAperture::make(2.8, LensApertureKind::tStop));

    metadata.lensFStop = 4;
    EXPECT_EQ(metadata.lensAperture(), LensAperture::make(4.0, LensApertureKind::unknown));

    metadata.setLensAperture(0, LensApertureKind::fNumber);
    EXPECT_EQ(metadata.lensFStop, 0.0);
    EXPECT_EQ(metadata.lensApertureScale, std::nullopt);
    EXPECT_EQ(metadata.lensAperture(), std::nullopt);

    metadata.setLensAperture(5.6, std::nullopt);
    EXPECT_EQ(metadata.lensApertureScale, LensAperture::make(5.6, LensApertureKind::unknown));

    metadata.setLensAperture(std::nullopt, LensApertureKind::tStop);
    EXPECT_EQ(metadata.lensFStop, std::nullopt);
    EXPECT_EQ(metadata.lensApertureScale, std::nullopt);
    EXPECT_EQ(metadata.lensAperture(), std::nullopt);
}

TEST(ClipMetadata, StampedKindNeedsStampAndValueToAgree) {
    const auto stamp = LensAperture::make(2.8, LensApertureKind::fNumber);
    EXPECT_EQ(ClipMetadata::stampedKind(stamp, 2.8), LensApertureKind::fNumber);
    EXPECT_EQ(ClipMetadata::stampedKind(stamp, 2.9), LensApertureKind::unknown);
    EXPECT_EQ(ClipMetadata::stampedKind(stamp, std::nullopt), LensApertureKind::unknown);
    EXPECT_EQ(ClipMetadata::stampedKind(std::nullopt, 2.8), LensApertureKind::unknown);
}

TEST(ClipMetadata, DesignatedCreationSetsFieldsInOrder) {
    const ClipMetadata metadata{
        .scene = "12", .reel = "A001", .cameraLabel = "A", .iso = 800, .sdiAutoProtocol = "x"};
    EXPECT_EQ(metadata.scene, "12");
    EXPECT_EQ(metadata.reel, "A001");
    EXPECT_EQ(metadata.reelNumber, 1);
    EXPECT_EQ(metadata.iso, 800);
    EXPECT_EQ(metadata.sdiAutoReelDisplay, std::nullopt);
    EXPECT_FALSE(metadata.isEmpty());
}

// Changes one field in each group of the record; every change must show in equality and hashing.
TEST(ClipMetadata, EqualityAndHashingCoverEveryKindOfField) {
    const std::vector<void (*)(ClipMetadata&)> changes = {
        [](ClipMetadata& m) { m.reportCameraFields = QMShotReportEvidenceMap{}; },
        [](ClipMetadata& m) {
            m.reportHUDFields = QMShotReportEvidenceMap{
                {"lens", QMShotReportEvidence("x", "hud", std::nullopt, 0.5f, std::nullopt, std::nullopt)}};
        },
        [](ClipMetadata& m) {
            m.reportFocusDistance = QMLensFocusDistance(QMLensFocusDistance::Unit::meter, 1);
        },
        [](ClipMetadata& m) { m.reportSDIOutputColorSpace = QMSDIOutputColorSpace::rec709; },
        [](ClipMetadata& m) { m.reportNDOpticalDensity = 0.3; },
        [](ClipMetadata& m) { m.reportExposureTimeMicroseconds = 1; },
        [](ClipMetadata& m) { m.reelNumber = 2; },
        [](ClipMetadata& m) { m.keywords.push_back("k"); },
        [](ClipMetadata& m) { m.lensApertureScale = LensAperture::make(1.4, std::nullopt); },
        [](ClipMetadata& m) { m.fps = 25; },
        [](ClipMetadata& m) { m.userEditedNDOpticalDensity = true; },
        [](ClipMetadata& m) { m.sdiAutoClipDisplay = "c"; },
        [](ClipMetadata& m) {
            m.lensApertureSDIAutoScale = LensAperture::make(2.0, LensApertureKind::tStop);
        },
        [](ClipMetadata& m) { m.sdiAutoCircleTake = false; },
        [](ClipMetadata& m) { m.sdiAutoLastSeen = QMDate::fromSecondsSinceReferenceDate(0); },
        [](ClipMetadata& m) { m.sdiAutoProtocol = "p"; },
        [](ClipMetadata& m) { m.sdiAutoEpoch = 1; },
        [](ClipMetadata& m) { m.sdiAutoSensorFPSEpoch = 1; },
    };
    const ClipMetadata base;
    std::unordered_set<ClipMetadata> set{base};
    for (std::size_t index = 0; index < changes.size(); ++index) {
        ClipMetadata changed;
        changes[index](changed);
        EXPECT_NE(changed, base) << index;
        set.insert(changed);
        ClipMetadata copy = changed;
        EXPECT_EQ(copy, changed);
        EXPECT_EQ(std::hash<ClipMetadata>{}(copy), std::hash<ClipMetadata>{}(changed));
    }
    EXPECT_EQ(set.size(), changes.size() + 1);
}

} // namespace
