#include <QMSettings/Take/ClipMetadata.h>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Field = ClipMetadata::AutoFillField;

constexpr std::uint64_t kLargestEpoch = std::numeric_limits<std::uint64_t>::max();

QMDate at(double seconds) {
    return QMDate::fromSecondsSinceReferenceDate(seconds);
}

TEST(ClipMetadataAutoFill, EveryFieldReadsAndWritesItsOwnMark) {
    struct Case {
        Field field;
        bool ClipMetadata::*mark;
    };
    const Case cases[] = {
        {Field::clipName, &ClipMetadata::userEditedClipName},
        {Field::reel, &ClipMetadata::userEditedReel},
        {Field::cameraLabel, &ClipMetadata::userEditedCameraLabel},
        {Field::scene, &ClipMetadata::userEditedScene},
        {Field::take, &ClipMetadata::userEditedTake},
        {Field::fps, &ClipMetadata::userEditedFPS},
        {Field::iso, &ClipMetadata::userEditedISO},
        {Field::colorTempK, &ClipMetadata::userEditedColorTempK},
        {Field::tint, &ClipMetadata::userEditedTint},
        {Field::shutterAngle, &ClipMetadata::userEditedShutterAngle},
        {Field::lensFocalMM, &ClipMetadata::userEditedLensFocalMM},
        {Field::lensFStop, &ClipMetadata::userEditedLensFStop},
        {Field::ndOpticalDensity, &ClipMetadata::userEditedNDOpticalDensity},
    };
    for (const Case& c : cases) {
        ClipMetadata metadata;
        metadata.markUserEdited(c.field);
        EXPECT_TRUE(metadata.*c.mark);
        EXPECT_TRUE(metadata.isUserEdited(c.field));
        // Only this mark (and for the label, its lock) changed.
        ClipMetadata expected;
        expected.*c.mark = true;
        expected.cameraLabelLocked = c.field == Field::cameraLabel;
        EXPECT_EQ(metadata, expected);
        metadata.resetUserEdited(c.field);
        EXPECT_FALSE(metadata.*c.mark);
        EXPECT_FALSE(metadata.isUserEdited(c.field));
    }
}

TEST(ClipMetadataAutoFill, CameraLabelMarkLocksAndResetLeavesTheLock) {
    ClipMetadata metadata;
    metadata.markUserEdited(Field::cameraLabel);
    EXPECT_TRUE(metadata.cameraLabelLocked);
    EXPECT_TRUE(metadata.userEditedCameraLabel);
    metadata.resetUserEdited(Field::cameraLabel);
    EXPECT_TRUE(metadata.cameraLabelLocked);
    EXPECT_FALSE(metadata.isUserEdited(Field::cameraLabel));
}

TEST(ClipMetadataAutoFill, ResetAllClearsEveryMarkButTheLock) {
    ClipMetadata metadata;
    for (const Field field : {Field::clipName, Field::reel, Field::cameraLabel, Field::scene, Field::take,
                              Field::fps, Field::iso, Field::colorTempK, Field::tint, Field::shutterAngle,
                              Field::lensFocalMM, Field::lensFStop, Field::ndOpticalDensity}) {
        metadata.markUserEdited(field);
    }
    metadata.resetAllUserEdited();
    ClipMetadata expected;
    expected.cameraLabelLocked = true;
    EXPECT_EQ(metadata, expected);
}

TEST(ClipMetadataAutoFill, ReceivedValuesAreCurrentOnlyInTheirEpoch) {
    ClipMetadata metadata;
    metadata.sdiAutoEpoch = 4;
    metadata.sdiAutoISO = 800;
    metadata.sdiAutoISOEpoch = 4;
    EXPECT_EQ(metadata.currentSDIAutoISO(), 800);
    metadata.advanceSDIAutoEpoch();
    EXPECT_EQ(metadata.sdiAutoEpoch, 5u);
    EXPECT_EQ(metadata.currentSDIAutoISO(), std::nullopt);
    EXPECT_EQ(metadata.sdiAutoISO, 800);
}

TEST(ClipMetadataAutoFill, EachAccessorFollowsItsOwnEpochField) {
    // Fill every received value in epoch 3, then make one epoch field stale at a time.
    ClipMetadata filled;
    filled.sdiAutoEpoch = 3;
    filled.sdiAutoClipName = "clip";
    filled.sdiAutoClipDisplay = "CLIP";
    filled.sdiAutoReel = "A001CXYZ";
    filled.sdiAutoReelDisplay = "A001";
    filled.sdiAutoFPS = 24;
    filled.sdiAutoISO = 800;
    filled.sdiAutoColorTempK = 5600;
    filled.sdiAutoTint = -3;
    filled.sdiAutoShutterAngle = 172.8;
    filled.sdiAutoLensFocalMM = 35;
    filled.sdiAutoLensFStop = 2.8;
    filled.sdiAutoLensModel = "Lens";
    filled.sdiAutoNDOpticalDensity = 0.6;
    filled.sdiAutoSensorFPS = 48;
    for (std::uint64_t ClipMetadata::*epoch :
         {&ClipMetadata::sdiAutoClipNameEpoch, &ClipMetadata::sdiAutoReelEpoch,
          &ClipMetadata::sdiAutoFPSEpoch, &ClipMetadata::sdiAutoISOEpoch,
          &ClipMetadata::sdiAutoColorTempKEpoch, &ClipMetadata::sdiAutoTintEpoch,
          &ClipMetadata::sdiAutoShutterAngleEpoch, &ClipMetadata::sdiAutoLensFocalMMEpoch,
          &ClipMetadata::sdiAutoLensFStopEpoch, &ClipMetadata::sdiAutoLensModelEpoch,
          &ClipMetadata::sdiAutoNDOpticalDensityEpoch, &ClipMetadata::sdiAutoSensorFPSEpoch}) {
        filled.*epoch = 3;
    }
    EXPECT_EQ(filled.currentSDIAutoClipName(), "clip");
    EXPECT_EQ(filled.currentSDIAutoClipDisplay(), "CLIP");
    EXPECT_EQ(filled.currentSDIAutoReel(), "A001CXYZ");
    EXPECT_EQ(filled.currentSDIAutoReelDisplay(), "A001");
    EXPECT_EQ(filled.currentSDIAutoFPS(), 24.0);
    EXPECT_EQ(filled.currentSDIAutoISO(), 800);
    EXPECT_EQ(filled.currentSDIAutoColorTempK(), 5600);
    EXPECT_EQ(filled.currentSDIAutoTint(), -3);
    EXPECT_EQ(filled.currentSDIAutoShutterAngle(), 172.8);
    EXPECT_EQ(filled.currentSDIAutoLensFocalMM(), 35.0);
    EXPECT_EQ(filled.currentSDIAutoLensFStop(), 2.8);
    EXPECT_EQ(filled.currentSDIAutoLensModel(), "Lens");
    EXPECT_EQ(filled.currentSDIAutoNDOpticalDensity(), 0.6);
    EXPECT_EQ(filled.currentSDIAutoSensorFPS(), 48.0);

    struct Case {
        std::uint64_t ClipMetadata::*epoch;
        std::vector<bool (*)(const ClipMetadata&)> staleAccessors;
    };
    const Case cases[] = {
        {&ClipMetadata::sdiAutoClipNameEpoch,
         {[](const ClipMetadata& m) { return m.currentSDIAutoClipName().has_value(); },
          [](const ClipMetadata& m) { return m.currentSDIAutoClipDisplay().has_value(); }}},
        {&ClipMetadata::sdiAutoReelEpoch,
         {[](const ClipMetadata& m) { return m.currentSDIAutoReel().has_value(); },
          [](const ClipMetadata& m) { return m.currentSDIAutoReelDisplay().has_value(); }}},
        {&ClipMetadata::sdiAutoFPSEpoch,
         {[](const ClipMetadata& m) { return m.currentSDIAutoFPS().has_value(); }}},
        {&ClipMetadata::sdiAutoISOEpoch,
         {[](const ClipMetadata& m) { return m.currentSDIAutoISO().has_value(); }}},
        {&ClipMetadata::sdiAutoColorTempKEpoch,
         {[](const ClipMetadata& m) { return m.currentSDIAutoColorTempK().has_value(); }}},
        {&ClipMetadata::sdiAutoTintEpoch,
         {[](const ClipMetadata& m) { return m.currentSDIAutoTint().has_value(); }}},
        {&ClipMetadata::sdiAutoShutterAngleEpoch,
         {[](const ClipMetadata& m) { return m.currentSDIAutoShutterAngle().has_value(); }}},
        {&ClipMetadata::sdiAutoLensFocalMMEpoch,
         {[](const ClipMetadata& m) { return m.currentSDIAutoLensFocalMM().has_value(); }}},
        {&ClipMetadata::sdiAutoLensFStopEpoch,
         {[](const ClipMetadata& m) { return m.currentSDIAutoLensFStop().has_value(); },
          [](const ClipMetadata& m) { return m.currentSDIAutoLensAperture().has_value(); }}},
        {&ClipMetadata::sdiAutoLensModelEpoch,
         {[](const ClipMetadata& m) { return m.currentSDIAutoLensModel().has_value(); }}},
        {&ClipMetadata::sdiAutoNDOpticalDensityEpoch,
         {[](const ClipMetadata& m) { return m.currentSDIAutoNDOpticalDensity().has_value(); }}},
        {&ClipMetadata::sdiAutoSensorFPSEpoch,
         {[](const ClipMetadata& m) { return m.currentSDIAutoSensorFPS().has_value(); }}},
    };
    for (const Case& c : cases) {
        ClipMetadata stale = filled;
        stale.*c.epoch = 2;
        for (const auto isCurrent : c.staleAccessors) {
            EXPECT_FALSE(isCurrent(stale));
        }
    }
}

TEST(ClipMetadataAutoFill, EpochArithmeticWraps) {
    ClipMetadata metadata;
    metadata.sdiAutoSensorFPS = 50;
    metadata.withdrawSDIAutoSensorFPS();
    EXPECT_EQ(metadata.sdiAutoSensorFPSEpoch, kLargestEpoch);
    EXPECT_EQ(metadata.currentSDIAutoSensorFPS(), std::nullopt);
    EXPECT_EQ(metadata.sdiAutoSensorFPS, 50.0);

    metadata.sdiAutoEpoch = kLargestEpoch;
    metadata.advanceSDIAutoEpoch();
    EXPECT_EQ(metadata.sdiAutoEpoch, 0u);
}

TEST(ClipMetadataAutoFill, WithdrawingNDClearsTheVisibleValueUnlessEdited) {
    ClipMetadata metadata;
    metadata.sdiAutoEpoch = 7;
    metadata.sdiAutoNDOpticalDensity = 0.9;
    metadata.sdiAutoNDOpticalDensityEpoch = 7;
    metadata.ndOpticalDensity = 0.9;
    metadata.withdrawSDIAutoNDOpticalDensity();
    EXPECT_EQ(metadata.sdiAutoNDOpticalDensityEpoch, 6u);
    EXPECT_EQ(metadata.currentSDIAutoNDOpticalDensity(), std::nullopt);
    EXPECT_EQ(metadata.sdiAutoNDOpticalDensity, 0.9);
    EXPECT_EQ(metadata.ndOpticalDensity, std::nullopt);

    metadata.ndOpticalDensity = 1.2;
    metadata.userEditedNDOpticalDensity = true;
    metadata.withdrawSDIAutoNDOpticalDensity();
    EXPECT_EQ(metadata.ndOpticalDensity, 1.2);
}

TEST(ClipMetadataAutoFill, ApertureFromTheCameraUsesItsStampWhileCurrent) {
    ClipMetadata metadata;
    metadata.sdiAutoLensFStop = 2.8;
    metadata.lensApertureSDIAutoScale = LensAperture::make(2.8, LensApertureKind::tStop);
    EXPECT_EQ(metadata.currentSDIAutoLensAperture(), LensAperture::make(2.8, LensApertureKind::tStop));
    EXPECT_EQ(metadata.resolvedLensAperture(), LensAperture::make(2.8, LensApertureKind::tStop));

    metadata.setLensAperture(4.0, LensApertureKind::fNumber);
    EXPECT_EQ(metadata.resolvedLensAperture(), LensAperture::make(4.0, LensApertureKind::fNumber));

    metadata.setLensAperture(std::nullopt, std::nullopt);
    metadata.sdiAutoLensFStop = 5.6; // stamp made with another value
    EXPECT_EQ(metadata.resolvedLensAperture(), LensAperture::make(5.6, LensApertureKind::unknown));

    metadata.sdiAutoLensFStop = -1;
    EXPECT_EQ(metadata.currentSDIAutoLensAperture(), std::nullopt);
    EXPECT_EQ(metadata.resolvedLensAperture(), std::nullopt);

    metadata.sdiAutoLensFStop = 2.8;
    metadata.advanceSDIAutoEpoch();
    EXPECT_EQ(metadata.currentSDIAutoLensAperture(), std::nullopt);
}

TEST(ClipMetadataAutoFill, NewTakeClearsOnlyUneditedVisibleCameraValues) {
    ClipMetadata metadata;
    metadata.clipName = "clip";
    metadata.reel = "A001";
    metadata.scene = "12";
    metadata.cameraLabel = "A";
    metadata.fps = 24;
    metadata.iso = 800;
    metadata.colorTempK = 5600;
    metadata.tint = 2;
    metadata.shutterAngle = 180;
    metadata.lensFocalMM = 50;
    metadata.setLensAperture(2.8, LensApertureKind::tStop);
    metadata.ndOpticalDensity = 0.3;
    metadata.sdiAutoISO = 1600;
    metadata.userEditedISO = true;

    ClipMetadata expected = metadata;
    expected.clipName = "";
    expected.fps.reset();
    expected.colorTempK.reset();
    expected.tint.reset();
    expected.shutterAngle.reset();
    expected.lensFocalMM.reset();
    expected.lensFStop.reset();
    expected.lensApertureScale.reset();
    expected.ndOpticalDensity.reset();

    metadata.clearAutoFilledVisibleFieldsPreservingUserEdits();
    EXPECT_EQ(metadata, expected);
    EXPECT_EQ(metadata.iso, 800);
    EXPECT_EQ(metadata.reel, "A001");
    EXPECT_EQ(metadata.scene, "12");
    EXPECT_EQ(metadata.cameraLabel, "A");
}

TEST(ClipMetadataAutoFill, NewTakeKeepsEveryEditedValue) {
    ClipMetadata metadata;
    metadata.clipName = "clip";
    metadata.fps = 24;
    metadata.iso = 800;
    metadata.colorTempK = 5600;
    metadata.tint = 2;
    metadata.shutterAngle = 180;
    metadata.lensFocalMM = 50;
    metadata.setLensAperture(2.8, LensApertureKind::tStop);
    metadata.ndOpticalDensity = 0.3;
    for (const Field field :
         {Field::clipName, Field::fps, Field::iso, Field::colorTempK, Field::tint, Field::shutterAngle,
          Field::lensFocalMM, Field::lensFStop, Field::ndOpticalDensity}) {
        metadata.markUserEdited(field);
    }
    const ClipMetadata before = metadata;
    metadata.clearAutoFilledVisibleFieldsPreservingUserEdits();
    EXPECT_EQ(metadata, before);
}

TEST(ClipMetadataAutoFill, StampingTheReelStoresTokenAndPrintedFormOnlyWhenNotEmpty) {
    ClipMetadata metadata;
    metadata.sdiAutoEpoch = 9;
    metadata.stampSDIAutoReel("A001C003", "", "");
    EXPECT_EQ(metadata.sdiAutoReel, "A001C003");
    EXPECT_EQ(metadata.sdiAutoReelEpoch, 9u);
    EXPECT_EQ(metadata.sdiAutoFilenameReel, std::nullopt);
    EXPECT_EQ(metadata.sdiAutoReelDisplay, std::nullopt);
    EXPECT_EQ(metadata.reel, "");

    metadata.stampSDIAutoReel("A001C003", "A001", "A001 C003");
    EXPECT_EQ(metadata.sdiAutoFilenameReel, "A001");
    EXPECT_EQ(metadata.sdiAutoReelDisplay, "A001 C003");
    EXPECT_EQ(metadata.currentSDIAutoReelDisplay(), "A001 C003");

    metadata.stampSDIAutoReel("B002", std::nullopt, std::nullopt);
    EXPECT_EQ(metadata.sdiAutoFilenameReel, std::nullopt);
    EXPECT_EQ(metadata.sdiAutoReelDisplay, std::nullopt);
}

TEST(ClipMetadataAutoFill, ConfirmedFilenameReelNeedsAnUneditedMatchingReel) {
    ClipMetadata metadata;
    metadata.stampSDIAutoReel("A001C003", "A001", std::nullopt);
    EXPECT_EQ(metadata.confirmedFilenameReel(), std::nullopt); // reel not yet equal
    EXPECT_EQ(metadata.filenameReel(), "");

    metadata.reel = "A001C003";
    EXPECT_EQ(metadata.confirmedFilenameReel(), (ClipMetadata::ConfirmedFilenameReel{"A001C003", "A001"}));
    EXPECT_EQ(metadata.filenameReel(), "A001");

    metadata.advanceSDIAutoEpoch(); // epochs are not consulted
    EXPECT_EQ(metadata.filenameReel(), "A001");

    metadata.userEditedReel = true;
    EXPECT_EQ(metadata.confirmedFilenameReel(), std::nullopt);
    EXPECT_EQ(metadata.filenameReel(), "A001C003");

    metadata.userEditedReel = false;
    metadata.reel = "A001C004";
    EXPECT_EQ(metadata.confirmedFilenameReel(), std::nullopt);
    EXPECT_EQ(metadata.filenameReel(), "A001C004");

    metadata.reel = "A001C003";
    metadata.sdiAutoFilenameReel = "";
    EXPECT_EQ(metadata.confirmedFilenameReel(), std::nullopt);
}

TEST(ClipMetadataAutoFill, RestoringAConfirmedReelNeedsAProperPrefixToken) {
    struct Case {
        const char* reel;
        const char* cameraReel;
        const char* token;
        bool userEditedReel;
        bool alreadyReceived;
        bool restored;
    };
    const Case cases[] = {
        {"A001C003", "A001C003", "A001", false, false, true},
        {"A001C003", "A001C003", "A001C003", false, false, false}, // the whole reel
        {"A001C003", "A001C003", "B001", false, false, false},     // not a prefix
        {"A001C003", "A001C003", "", false, false, false},
        {"A001C004", "A001C003", "A001", false, false, false}, // reel differs
        {"A001C003", "A001C003", "A001", true, false, false},  // operator edited the reel
        {"A001C003", "A001C003", "A001", false, true, false},  // a reel was received already
        {"E\xCC\x81"
         "001",
         "E\xCC\x81"
         "001",
         "E", false, false, false}, // ends inside a character
        {"\xC3\x89"
         "001",
         "\xC3\x89"
         "001",
         "\xC3\x89", false, false, true},
    };
    for (const Case& c : cases) {
        ClipMetadata metadata;
        metadata.sdiAutoEpoch = 5;
        metadata.reel = c.reel;
        metadata.userEditedReel = c.userEditedReel;
        if (c.alreadyReceived) {
            metadata.sdiAutoReel = "X";
        }
        const ClipMetadata before = metadata;
        metadata.restoreConfirmedFilenameReel(c.cameraReel, c.token);
        if (!c.restored) {
            EXPECT_EQ(metadata, before) << c.cameraReel << " / " << c.token;
            continue;
        }
        EXPECT_EQ(metadata.sdiAutoReel, c.cameraReel);
        EXPECT_EQ(metadata.sdiAutoFilenameReel, c.token);
        EXPECT_EQ(metadata.sdiAutoReelEpoch, 4u);
        EXPECT_EQ(metadata.currentSDIAutoReel(), std::nullopt);
        EXPECT_EQ(metadata.filenameReel(), c.token);
    }
}

TEST(ClipMetadataAutoFill, RestoredReelAtEpochZeroIsStampedWithTheLargestEpoch) {
    ClipMetadata metadata;
    metadata.reel = "A001C003";
    metadata.restoreConfirmedFilenameReel("A001C003", "A001");
    EXPECT_EQ(metadata.sdiAutoReelEpoch, kLargestEpoch);
    EXPECT_EQ(metadata.currentSDIAutoReel(), std::nullopt);
    EXPECT_EQ(metadata.filenameReel(), "A001");
}

TEST(ClipMetadataAutoFill, FreshWireMetadataNeedsTheSDIProtocolAndARecentReceipt) {
    struct Case {
        const char* protocol;
        std::optional<double> lastSeen;
        double now;
        bool fresh;
    };
    const Case cases[] = {
        {"ARRI SDI Metadata", 100.0, 103.0, true},
        {"ARRI SDI Metadata", 100.0, 103.0001, false},
        {"ARRI SDI Metadata", 100.0, 100.0, true},
        {"ARRI SDI Metadata", 100.0, 50.0, true}, // a receipt later than now counts as fresh
        {"arri sdi metadata", 100.0, 101.0, true},
        {"SDI METADATA", 100.0, 101.0, true},
        {"HUD OCR", 100.0, 101.0, false},
        {"SDI Meta data", 100.0, 101.0, false},
        {"", 100.0, 101.0, false},
        {"ARRI SDI Metadata", std::nullopt, 101.0, false},
    };
    for (const Case& c : cases) {
        ClipMetadata metadata;
        metadata.sdiAutoProtocol = c.protocol;
        if (c.lastSeen) {
            metadata.sdiAutoLastSeen = at(*c.lastSeen);
        }
        EXPECT_EQ(metadata.carriesFreshSDIWireMetadata(at(c.now)), c.fresh) << c.protocol << " at " << c.now;
    }
}

QMCameraReportReading fullReading(double observedAt) {
    return QMCameraReportReading(QMLensFocusDistance(QMLensFocusDistance::Unit::meter, 1234),
                                 QMSDIOutputColorSpace::logCWideGamut, at(observedAt), "01:00:00:00", 0.6,
                                 std::uint32_t{20833});
}

TEST(ClipMetadataAutoFill, AFreshReadingSetsReportValuesAndCameraEvidence) {
    ClipMetadata metadata;
    metadata.sdiAutoEpoch = 12;
    metadata.stampReportReadings(fullReading(100), at(101));
    EXPECT_EQ(metadata.reportFocusDistance, QMLensFocusDistance(QMLensFocusDistance::Unit::meter, 1234));
    EXPECT_EQ(metadata.reportSDIOutputColorSpace, QMSDIOutputColorSpace::logCWideGamut);
    EXPECT_EQ(metadata.reportNDOpticalDensity, 0.6);
    EXPECT_EQ(metadata.reportExposureTimeMicroseconds, 20833u);
    const auto evidence = [](const char* text) {
        return QMShotReportEvidence(text, "camera", at(100), std::nullopt, "01:00:00:00", std::uint64_t{12});
    };
    const QMShotReportEvidenceMap expected{
        {"focusDistance", evidence("1.23 m")},
        {"colorSpace", evidence("LogC Wide Gamut")},
        {"nd", evidence("0.6")},
        {"exposureTime", evidence("20833")},
    };
    EXPECT_EQ(metadata.reportCameraFields, expected);
}

TEST(ClipMetadataAutoFill, FreshnessOfReadingsIsZeroToThreeSecondsOld) {
    struct Case {
        double observedAt;
        double now;
        bool fresh;
    };
    const Case cases[] = {
        {100, 100, true}, {100, 103, true}, {100, 103.0001, false}, {101, 100, false}, {100, 99.9999, false},
    };
    for (const Case& c : cases) {
        ClipMetadata metadata;
        metadata.stampReportReadings(fullReading(c.observedAt), at(c.now));
        EXPECT_EQ(metadata.reportFocusDistance.has_value(), c.fresh) << c.observedAt << " " << c.now;
        EXPECT_EQ(metadata.reportCameraFields.has_value(), c.fresh);
    }
}

TEST(ClipMetadataAutoFill, AReadingFromTheFutureClearsValuesAndRemovesTheFourKeys) {
    ClipMetadata metadata;
    metadata.stampReportReadings(fullReading(100), at(100));
    ASSERT_EQ(metadata.reportCameraFields->size(), 4u);
    metadata.stampReportReadings(fullReading(101), at(100));
    EXPECT_EQ(metadata.reportFocusDistance, std::nullopt);
    EXPECT_EQ(metadata.reportSDIOutputColorSpace, std::nullopt);
    EXPECT_EQ(metadata.reportNDOpticalDensity, std::nullopt);
    EXPECT_EQ(metadata.reportExposureTimeMicroseconds, std::nullopt);
    // The map held only the four keys: it stays present but empty.
    EXPECT_EQ(metadata.reportCameraFields, QMShotReportEvidenceMap{});
}

TEST(ClipMetadataAutoFill, AbsentMapStaysAbsentWithoutAFreshReadingAndOtherKeysRemain) {
    ClipMetadata metadata;
    metadata.stampReportReadings(std::nullopt, at(100));
    EXPECT_EQ(metadata.reportCameraFields, std::nullopt);

    const QMShotReportEvidence lens("Lens 32", "camera", std::nullopt, std::nullopt, std::nullopt,
                                    std::nullopt);
    metadata.reportCameraFields = QMShotReportEvidenceMap{{"lens", lens}};
    metadata.stampReportReadings(fullReading(100), at(100));
    EXPECT_EQ(metadata.reportCameraFields->size(), 5u);
    metadata.stampReportReadings(std::nullopt, at(100));
    EXPECT_EQ(metadata.reportCameraFields, (QMShotReportEvidenceMap{{"lens", lens}}));
}

TEST(ClipMetadataAutoFill, PartialReadingKeepsOnlyTheKeysItCarries) {
    ClipMetadata metadata;
    metadata.stampReportReadings(fullReading(100), at(100));
    const QMCameraReportReading partial(std::nullopt, QMSDIOutputColorSpace::rec2020, at(100), std::nullopt,
                                        1.2, std::nullopt);
    metadata.stampReportReadings(partial, at(101));
    EXPECT_EQ(metadata.reportFocusDistance, std::nullopt);
    EXPECT_EQ(metadata.reportExposureTimeMicroseconds, std::nullopt);
    ASSERT_TRUE(metadata.reportCameraFields);
    EXPECT_EQ(metadata.reportCameraFields->size(), 2u);
    EXPECT_EQ(metadata.reportCameraFields->at("colorSpace").text, "Rec.2020");
    EXPECT_EQ(metadata.reportCameraFields->at("colorSpace").timecode, std::nullopt);
    EXPECT_EQ(metadata.reportCameraFields->at("nd").text, "1.2");
}

TEST(ClipMetadataAutoFill, NDTextUsesShortestGeneralFormat) {
    struct Case {
        double density;
        const char* text;
    };
    const Case cases[] = {
        {0.3, "0.3"},       {1.0, "1"},        {0.0, "0"}, {2.1000001, "2.1"}, {1234567.0, "1.23457e+06"},
        {0.0001, "0.0001"}, {0.00001, "1e-05"}};
    for (const Case& c : cases) {
        ClipMetadata metadata;
        const QMCameraReportReading reading(std::nullopt, std::nullopt, at(0), std::nullopt, c.density,
                                            std::nullopt);
        metadata.stampReportReadings(reading, at(0));
        EXPECT_EQ(metadata.reportCameraFields->at("nd").text, c.text);
    }
}

} // namespace
