// Colour settings: their defaults, the backend rule of the signal interpretation and the fallback
// rule of the automatic signal fallback.
#include "SourceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using source_test_support::minimalSource;

bool offersOverride(SourceBackend backend) {
    return backend == SourceBackend::deckLink || backend == SourceBackend::aja;
}

} // namespace

TEST(SourceColor, CreationDefaults) {
    const Source s = minimalSource();
    EXPECT_EQ(s.inputColorSpace, CameraInputColorSpace::rec709);
    EXPECT_FALSE(s.acesLiveMonitoring.has_value());
    EXPECT_EQ(s.signalInterpretation, SignalInterpretation::auto_);
    EXPECT_EQ(s.automaticSignalFallback, SignalInterpretation::rec709SDR);

    EXPECT_FALSE(s.lutURL.has_value());
    EXPECT_FALSE(s.lutApplyToRecording);
    EXPECT_EQ(s.lutStrength, 1.0);
    EXPECT_FALSE(s.lutBypassMaster);

    EXPECT_FALSE(s.cdlEnabled);
    EXPECT_EQ(s.cdlSlope, (std::vector<double>{1.0, 1.0, 1.0}));
    EXPECT_EQ(s.cdlOffset, (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_EQ(s.cdlPower, (std::vector<double>{1.0, 1.0, 1.0}));
    EXPECT_EQ(s.cdlLift, (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_EQ(s.cdlSaturation, 1.0);
    EXPECT_EQ(s.cdlAmount, 1.0);
    EXPECT_EQ(s.cdlProcessingStyle, CDLProcessingStyle::ascFwd);
    EXPECT_FALSE(s.cdlApplyToRecording);
    EXPECT_EQ(s.previewDisplayMode, 0) << "graded";

    EXPECT_FALSE(s.advancedColorEnabled);
    EXPECT_FALSE(s.advancedColorGraphData.has_value());
    EXPECT_FALSE(s.advancedColorApplyToRecording);
    EXPECT_EQ(s.advancedColorRuntimeState, AdvancedColorRuntimeState::disabled);
    EXPECT_FALSE(s.advancedColorArtifactURL.has_value());
    EXPECT_EQ(s.advancedColorArtifactFingerprint, "");
    EXPECT_EQ(s.advancedColorArtifactRevision, 0U);
    EXPECT_FALSE(s.advancedColorArtifactPublicationToken.has_value());
    EXPECT_EQ(s.advancedColorCompileError, "");
}

TEST(SourceColor, SignalInterpretationHoldsOnlyOnBackendsWithAnOverride) {
    for (SourceBackend backend : SourceBackend::allCases()) {
        for (SignalInterpretation interpretation : SignalInterpretation::allCases()) {
            SCOPED_TRACE(::testing::Message() << backend.displayName() << " " << interpretation.rawValue());
            Source s = minimalSource(backend);
            s.setSignalInterpretation(interpretation);
            const SignalInterpretation expected =
                offersOverride(backend) ? interpretation : SignalInterpretation::auto_;
            EXPECT_EQ(s.signalInterpretation, expected);
        }
    }
}

TEST(SourceColor, CreationKeepsAnInterpretationTheBackendCannotHoldUntilTheNextAssignment) {
    Source s{.id = 9,
             .deviceName = "UVC",
             .backend = SourceBackend::uvc,
             .displayName = "USB",
             .signalInterpretation = SignalInterpretation::rec2020PQ};
    EXPECT_EQ(s.signalInterpretation, SignalInterpretation::rec2020PQ);
    s.setSignalInterpretation(s.signalInterpretation);
    EXPECT_EQ(s.signalInterpretation, SignalInterpretation::auto_);
}

TEST(SourceColor, AutomaticFallbackIsNeverAutoAtCreationOrAssignment) {
    for (SignalInterpretation given : SignalInterpretation::allCases()) {
        SCOPED_TRACE(given.rawValue());
        const SignalInterpretation expected =
            given == SignalInterpretation::auto_ ? SignalInterpretation::rec709SDR : given;

        const Source created{.id = 1,
                             .deviceName = "d",
                             .backend = SourceBackend::ndi,
                             .displayName = "n",
                             .automaticSignalFallback = given};
        EXPECT_EQ(created.automaticSignalFallback, expected);

        for (SourceBackend backend : SourceBackend::allCases()) {
            Source assigned = minimalSource(backend);
            assigned.setAutomaticSignalFallback(SignalInterpretation::rec601_625SDR);
            assigned.setAutomaticSignalFallback(given);
            EXPECT_EQ(assigned.automaticSignalFallback, expected) << "whatever the backend";
        }
    }
}

TEST(SourceColor, ColourFieldsStoreWhatTheyAreGiven) {
    Source s = minimalSource(SourceBackend::ndi);
    s.cdlSlope = {1.0, 2.0, 3.0, 4.0};
    s.cdlSaturation = 5000.0;
    s.lutStrength = -2.0;
    s.previewDisplayMode = 7;
    s.acesLiveMonitoring = ACESLiveMonitoringConfiguration{"1.3", "ACEScct", "sRGB", "ACES 1.0 - SDR Video"};
    EXPECT_EQ(s.cdlSlope.size(), 4U);
    EXPECT_EQ(s.cdlSaturation, 5000.0);
    EXPECT_EQ(s.lutStrength, -2.0);
    EXPECT_EQ(s.previewDisplayMode, 7);
    EXPECT_EQ(s.acesLiveMonitoring->outputView, "ACES 1.0 - SDR Video");
}
