// Creation defaults of the identity, device, capture-format, audio and timecode fields, the audio
// phase rule, the monitoring-mode flags and the identity-derived values.
#include "SourceTestSupport.h"

#include <QMMediaTypes/QMMockSourceIdentity.h>
#include <gtest/gtest.h>

namespace {

using source_test_support::minimalSource;

} // namespace

TEST(SourceIdentity, CreationWithTheFourRequiredFieldsTakesTheDefaults) {
    const Source s{.id = 42,
                   .deviceName = "DeckLink 8K Pro (1)",
                   .backend = SourceBackend::deckLink,
                   .displayName = "A Cam"};
    EXPECT_EQ(s.id, 42);
    EXPECT_EQ(s.deviceName, "DeckLink 8K Pro (1)");
    EXPECT_EQ(s.backend, SourceBackend::deckLink);
    EXPECT_EQ(s.displayName, "A Cam");
    EXPECT_EQ(s.deviceUID, "");
    EXPECT_EQ(s.recordingName, "");
    EXPECT_EQ(s.metadata, ClipMetadata{});
    EXPECT_FALSE(s.isEnabled);
    EXPECT_TRUE(s.destinationIDs.empty());
    EXPECT_TRUE(s.autoFillFromSDI);

    EXPECT_EQ(s.videoFormat, VideoFormatMode::autoDetect);
    EXPECT_EQ(s.observedInputFormatForDisplay, "");
    EXPECT_EQ(s.observedPixelFormatForDisplay, "");
    EXPECT_EQ(s.pixelFormat, PixelFormatMode::yuv10bit);
    EXPECT_FALSE(s.hasHDMIInput);
    EXPECT_EQ(s.inputConnectionPref, 0);
    EXPECT_EQ(s.uvcCaptureFormatSelection, UVCCaptureFormatSelection::auto_());
    EXPECT_FALSE(s.uvcCaptureFormatState.has_value());
    EXPECT_EQ(s.captureFormatSelection, CaptureInputFormatSelection::auto_());
    EXPECT_EQ(s.ajaCaptureLinkArrangement, 0);
    EXPECT_FALSE(s.ajaCaptureLinkState.has_value());
    EXPECT_FALSE(s.deckLinkCaptureFormatState.has_value());
    EXPECT_TRUE(s.deckLinkCaptureConnectors.empty());
    EXPECT_FALSE(s.captureFormatMutationPending);
    EXPECT_FALSE(s.captureInputMutationFailed);
    EXPECT_EQ(s.captureFormatStatusKey, "settings.capture_format.loading");

    EXPECT_EQ(s.captureAudioInputSource, CaptureAudioInputSource::embedded);
    EXPECT_EQ(s.captureAudioInputEffectiveSource, CaptureAudioInputSource::embedded);
    EXPECT_EQ(s.analogAudioInputChannelCount, 0);
    EXPECT_EQ(s.analogAudioInputConnector, CaptureAnalogAudioConnector::unavailable);
    EXPECT_EQ(s.audioBits, AudioSampleBits::bits24);
    EXPECT_EQ(s.audioChannels, AudioChannelCountOption::mono);
    EXPECT_EQ(s.audioDelayFrames, 0);
    EXPECT_EQ(s.externalAudioDeviceUID, "");
    EXPECT_EQ(s.audioChannelMap, AudioChannelMap::monoDefault());
    EXPECT_FALSE(s.audioPhaseInvert);
    EXPECT_TRUE(s.muted);
    EXPECT_FALSE(s.audioRecOnly);
    EXPECT_FALSE(s.audioStbyOnly);
    EXPECT_EQ(s.volume, 1.0);
    EXPECT_FALSE(s.audioSourceID.has_value());
    EXPECT_EQ(s.audioSourceDeviceUID, "");
    EXPECT_EQ(s.timecodeSource, TimecodeSource::videoCardEmbedded);
}

TEST(SourceIdentity, FieldsStoreWhatTheyAreGivenWithoutClamping) {
    // Range rules of these values live in their policies, applied where a value is edited or read
    // from a saved file; the record itself keeps what it was given.
    const Source s{.id = 1,
                   .deviceName = "d",
                   .backend = SourceBackend::deckLink,
                   .displayName = "n",
                   .ajaCaptureLinkArrangement = 9,
                   .audioDelayFrames = 500,
                   .volume = 7.5};
    EXPECT_EQ(s.ajaCaptureLinkArrangement, 9);
    EXPECT_EQ(s.audioDelayFrames, 500);
    EXPECT_EQ(s.volume, 7.5);
    Source changed = s;
    changed.volume = -1.0;
    changed.inputConnectionPref = 3;
    EXPECT_EQ(changed.volume, -1.0);
    EXPECT_EQ(changed.inputConnectionPref, 3);
}

TEST(SourceIdentity, AudioPhaseInvertHoldsOnlyOnBackendsThatCanInvert) {
    const struct {
        SourceBackend backend;
        bool kept;
    } rows[] = {
        {SourceBackend::deckLink, true},
        {SourceBackend::aja, true},
        {SourceBackend::uvc, false},
        {SourceBackend::ndi, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.backend.displayName()));
        Source s = minimalSource(row.backend);
        s.setAudioPhaseInvert(true);
        EXPECT_EQ(s.audioPhaseInvert.value(), row.kept);
        s.setAudioPhaseInvert(false);
        EXPECT_FALSE(s.audioPhaseInvert);
    }
}

TEST(SourceIdentity, CreationKeepsAPhaseInvertTheBackendCannotHoldUntilTheNextAssignment) {
    Source s{.id = 3,
             .deviceName = "NDI",
             .backend = SourceBackend::ndi,
             .displayName = "NDI",
             .audioPhaseInvert = true};
    EXPECT_TRUE(s.audioPhaseInvert) << "creation stores the value unchanged";
    // Assigning the same value again still runs the rule.
    s.setAudioPhaseInvert(static_cast<bool>(s.audioPhaseInvert));
    EXPECT_FALSE(s.audioPhaseInvert);
}

TEST(SourceIdentity, TheRuleRunsAgainstTheBackendInForceAtAssignment) {
    Source s = minimalSource(SourceBackend::deckLink);
    s.setAudioPhaseInvert(true);
    s.backend = SourceBackend::uvc;
    EXPECT_TRUE(s.audioPhaseInvert) << "changing the backend alone does not reassign the flag";
    s.setAudioPhaseInvert(true);
    EXPECT_FALSE(s.audioPhaseInvert);
}

TEST(SourceIdentity, MonitorFlagsResolveMutedFirstThenRecordOnlyThenStandbyOnly) {
    const struct {
        bool muted;
        bool recOnly;
        bool stbyOnly;
        AudioMonitorMode expected;
    } rows[] = {
        {false, false, false, AudioMonitorMode::always},
        {true, false, false, AudioMonitorMode::muted},
        {false, true, false, AudioMonitorMode::recordOnly},
        {false, false, true, AudioMonitorMode::standbyOnly},
        {true, true, false, AudioMonitorMode::muted},
        {true, false, true, AudioMonitorMode::muted},
        {false, true, true, AudioMonitorMode::recordOnly},
        {true, true, true, AudioMonitorMode::muted},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.muted << row.recOnly << row.stbyOnly);
        Source s = minimalSource();
        s.muted = row.muted;
        s.audioRecOnly = row.recOnly;
        s.audioStbyOnly = row.stbyOnly;
        EXPECT_EQ(s.resolvedAudioMonitorMode(), row.expected);

        s.normalizeAudioMonitorMode();
        EXPECT_EQ(s.resolvedAudioMonitorMode(), row.expected) << "normalising keeps the mode";
        EXPECT_LE(int(s.muted) + int(s.audioRecOnly) + int(s.audioStbyOnly), 1)
            << "at most one flag stays set";
    }
}

TEST(SourceIdentity, NormalisingMutedAndRecordOnlyClearsRecordOnly) {
    Source s = minimalSource();
    s.muted = true;
    s.audioRecOnly = true;
    EXPECT_EQ(s.resolvedAudioMonitorMode(), AudioMonitorMode::muted);
    s.normalizeAudioMonitorMode();
    EXPECT_TRUE(s.muted);
    EXPECT_FALSE(s.audioRecOnly);
    EXPECT_FALSE(s.audioStbyOnly);
}

TEST(SourceIdentity, ApplyingAModeSetsExactlyItsFlag) {
    const struct {
        AudioMonitorMode mode;
        bool muted;
        bool recOnly;
        bool stbyOnly;
    } rows[] = {
        {AudioMonitorMode::muted, true, false, false},
        {AudioMonitorMode::always, false, false, false},
        {AudioMonitorMode::recordOnly, false, true, false},
        {AudioMonitorMode::standbyOnly, false, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode.rawValue());
        Source s = minimalSource();
        s.muted = true;
        s.audioRecOnly = true;
        s.audioStbyOnly = true;
        s.applyAudioMonitorMode(row.mode);
        EXPECT_EQ(s.muted, row.muted);
        EXPECT_EQ(s.audioRecOnly, row.recOnly);
        EXPECT_EQ(s.audioStbyOnly, row.stbyOnly);
        EXPECT_EQ(s.resolvedAudioMonitorMode(), row.mode);
    }
}

TEST(SourceIdentity, Bit61MarksAMockSourceWhateverTheBackend) {
    for (SourceBackend backend : SourceBackend::allCases()) {
        SCOPED_TRACE(std::string(backend.displayName()));
        EXPECT_TRUE(minimalSource(backend, QMMockSourceIdentity::idBit).isMockSource());
        EXPECT_TRUE(minimalSource(backend, QMMockSourceIdentity::idBit | 0x1800000000000007).isMockSource());
        EXPECT_FALSE(minimalSource(backend, 0x1800000000000007).isMockSource()) << "an NDI identifier";
        EXPECT_FALSE(minimalSource(backend, 0x4000000000010000).isMockSource()) << "an AJA identifier";
        EXPECT_FALSE(minimalSource(backend, -1 & ~QMMockSourceIdentity::idBit).isMockSource());
    }
    EXPECT_TRUE(minimalSource(SourceBackend::deckLink, -1).isMockSource()) << "all bits set includes bit 61";
}

TEST(SourceIdentity, OnlyTheUVCBackendIsUVC) {
    EXPECT_TRUE(minimalSource(SourceBackend::uvc).isUVC());
    EXPECT_FALSE(minimalSource(SourceBackend::deckLink).isUVC());
    EXPECT_FALSE(minimalSource(SourceBackend::aja).isUVC());
    EXPECT_FALSE(minimalSource(SourceBackend::ndi).isUVC());
}

TEST(SourceIdentity, AnalogAudioNeedsChannelsAndAConnector) {
    const struct {
        std::int64_t channels;
        CaptureAnalogAudioConnector connector;
        bool available;
    } rows[] = {
        {0, CaptureAnalogAudioConnector::unavailable, false}, {0, CaptureAnalogAudioConnector::xlr, false},
        {2, CaptureAnalogAudioConnector::unavailable, false}, {-2, CaptureAnalogAudioConnector::rca, false},
        {2, CaptureAnalogAudioConnector::xlr, true},          {1, CaptureAnalogAudioConnector::rca, true},
        {8, CaptureAnalogAudioConnector::analog, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.channels << " channels, connector " << row.connector.rawValue());
        Source s = minimalSource();
        s.analogAudioInputChannelCount = row.channels;
        s.analogAudioInputConnector = row.connector;
        EXPECT_EQ(s.analogAudioInputAvailable(), row.available);
    }
}
