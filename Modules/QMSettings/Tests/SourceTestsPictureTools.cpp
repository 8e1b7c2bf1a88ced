// Composite, mask, object cutout, monitoring aids, full gate and overlay settings: defaults and codes.
#include "SourceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using source_test_support::minimalSource;

} // namespace

TEST(SourcePictureTools, CompositeAndMaskDefaults) {
    const Source s = minimalSource();
    EXPECT_EQ(s.compositeMode, 0);
    EXPECT_EQ(s.compositeOpacity, 0.5);
    EXPECT_EQ(s.compositeWipe, 0.5);
    EXPECT_EQ(s.compositeWipeAngle, 0.0);
    EXPECT_EQ(s.compositeWipeFeather, 0.0);
    EXPECT_EQ(s.compositeDiffGain, 0.5);
    EXPECT_FALSE(s.compositeKeyInvert);
    EXPECT_EQ(s.compositeKeyChoke, 0.0);
    EXPECT_FALSE(s.compositeShowMatte);
    EXPECT_EQ(s.compositeBlendMode, 0);
    EXPECT_EQ(s.compositePlateOffsetX, 0.0);
    EXPECT_EQ(s.compositePlateOffsetY, 0.0);
    EXPECT_EQ(s.compositePlateScale, 1.0);
    EXPECT_FALSE(s.compositeKeyEnabled);
    EXPECT_EQ(s.compositeKeyType, 0);
    EXPECT_EQ(s.compositeKeyColor, (std::vector<double>{0.0, 0.8, 0.2}));
    EXPECT_EQ(s.compositeKeySimilarity, 0.22);
    EXPECT_EQ(s.compositeKeySmoothness, 0.1);
    EXPECT_EQ(s.compositeKeySpill, 0.5);
    EXPECT_EQ(s.compositeMatteBlack, 0.0);
    EXPECT_EQ(s.compositeMatteWhite, 1.0);
    EXPECT_FALSE(s.compositePlateFG);
    EXPECT_FALSE(s.compositeKeyTargetPlate);
    EXPECT_FALSE(s.compositePlateHasAlpha);
    EXPECT_FALSE(s.compositeApplyToRecording);

    EXPECT_FALSE(s.maskEnabled);
    EXPECT_EQ(s.maskShape, 0);
    EXPECT_EQ(s.maskCenterX, 0.5);
    EXPECT_EQ(s.maskCenterY, 0.5);
    EXPECT_EQ(s.maskRadiusX, 0.3);
    EXPECT_EQ(s.maskRadiusY, 0.3);
    EXPECT_EQ(s.maskRotation, 0.0);
    EXPECT_EQ(s.maskFeather, 0.05);
    EXPECT_FALSE(s.maskInvert);
}

TEST(SourcePictureTools, CutoutMonitoringFullGateAndOverlayDefaults) {
    const Source s = minimalSource();
    EXPECT_EQ(s.objectCutout, QMObjectCutoutSettings{});
    EXPECT_FALSE(s.objectCutout.enabled);
    EXPECT_EQ(s.objectCutout.subject, QMObjectCutoutSubject::all());
    EXPECT_EQ(s.objectCutout.selectionRevision, 0U);
    EXPECT_FALSE(s.objectCutout.isSelecting);
    EXPECT_FALSE(s.objectCutout.inverted);
    EXPECT_FALSE(s.objectCutoutBakeRecording);
    EXPECT_FALSE(s.objectCutoutBakeStills);
    EXPECT_FALSE(s.objectCutoutApplyProgramOut);
    EXPECT_FALSE(s.objectCutoutApplyStream);

    EXPECT_EQ(s.monitorAssistMode, 0);
    EXPECT_EQ(s.falseColorOpacity, 0.9);
    EXPECT_TRUE(s.falseColorIgnoreLook);
    EXPECT_EQ(s.zebraIRE, 0.95);
    EXPECT_EQ(s.peakThreshold, 0.08);
    EXPECT_EQ(s.peakColor, 0);

    EXPECT_FALSE(s.fullGateEnabled);
    EXPECT_EQ(s.fullGateHudLeft, 0.03);
    EXPECT_EQ(s.fullGateHudRight, 0.03);
    EXPECT_EQ(s.fullGateHudTop, 0.08);
    EXPECT_EQ(s.fullGateHudBottom, 0.08);
    EXPECT_FALSE(s.fullGatePreviewEnabled);

    EXPECT_TRUE(s.overlayEnabled);
    EXPECT_FALSE(s.overlayShowCenterCross);
    EXPECT_EQ(s.overlayGridMode, OverlayGridMode::off);
    EXPECT_EQ(s.overlayLetterboxRatio, OverlayLetterboxRatio::off);
    EXPECT_EQ(s.overlayRotation, OverlayRotation::r0);
    EXPECT_FALSE(s.overlayFlipH);
    EXPECT_FALSE(s.overlayFlipV);
    EXPECT_FALSE(s.overlayMetadataPinned);
    EXPECT_EQ(s.overlayMetadataStrip, 0.05);
    EXPECT_FALSE(s.overlayApplyToRecording);
    EXPECT_EQ(s.overlayScale, 1.0);
    EXPECT_FALSE(s.overlayAutoDetectFrame);
}

TEST(SourcePictureTools, CompositeStagesAndMonitoringAidsAreBitSets) {
    using Stage = Source::CompositeModeBit;
    using Aid = Source::MonitorAssistBit;
    EXPECT_EQ(Stage::mix, 1);
    EXPECT_EQ(Stage::wipe, 2);
    EXPECT_EQ(Stage::difference, 4);
    EXPECT_EQ(Aid::falseColor, 1);
    EXPECT_EQ(Aid::zebra, 2);
    EXPECT_EQ(Aid::peaking, 4);

    Source s = minimalSource();
    s.compositeMode = Stage::mix | Stage::wipe;
    EXPECT_EQ(s.compositeMode, 3) << "a combination of stages is stored as it is";
    s.monitorAssistMode = 5;
    EXPECT_NE(s.monitorAssistMode & Aid::falseColor, 0);
    EXPECT_EQ(s.monitorAssistMode & Aid::zebra, 0);
    EXPECT_NE(s.monitorAssistMode & Aid::peaking, 0);
}

TEST(SourcePictureTools, PictureToolFieldsStoreWhatTheyAreGiven) {
    // The scalar policies of the visual values and the monitoring aids clamp where values are edited
    // or read from a saved file; the record keeps what it was given.
    Source s = minimalSource();
    s.falseColorOpacity = 0.1;
    s.zebraIRE = 3.0;
    s.overlayScale = 9.0;
    s.maskRotation = 725.0;
    s.fullGateHudLeft = 0.9;
    s.compositeMode = 64;
    EXPECT_EQ(s.falseColorOpacity, 0.1);
    EXPECT_EQ(s.zebraIRE, 3.0);
    EXPECT_EQ(s.overlayScale, 9.0);
    EXPECT_EQ(s.maskRotation, 725.0);
    EXPECT_EQ(s.fullGateHudLeft, 0.9);
    EXPECT_EQ(s.compositeMode, 64);
}
