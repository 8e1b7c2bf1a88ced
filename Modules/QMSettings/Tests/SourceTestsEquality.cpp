// Equality and hashing cover all 180 fields: changing any single field, saved or live, makes the
// record unequal to the original and changes its hash; creation takes all 180 fields in order.
#include "SourceTestSupport.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using source_test_support::at;
using source_test_support::minimalSource;

struct FieldChange {
    const char* field;
    std::function<void(Source&)> change;
};

const QMUUID kDestination = QMUUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").value();
const QMUUID kMarkerID = QMUUID::fromString("00000000-0000-4000-8000-000000000001").value();
const QMUUID kToken = QMUUID::fromString("00000000-0000-4000-8000-000000000002").value();

ClipMetadata changedMetadata() {
    ClipMetadata metadata;
    metadata.scene = "12A";
    return metadata;
}

const ACESLiveMonitoringConfiguration kACES{"2.0", "ACEScct", "sRGB - Display", "ACES 2.0 - SDR 100 nits"};

// One entry per field, in declaration order; each sets a value other than the default. The three
// fields with assignment rules go through their setters (on a DeckLink source the rules keep them).
std::vector<FieldChange> fieldChanges() {
    return {
        {"id", [](Source& s) { s.id = 0x4000000000030001; }},
        {"deviceName", [](Source& s) { s.deviceName = "Device B"; }},
        {"backend", [](Source& s) { s.backend = SourceBackend::aja; }},
        {"displayName", [](Source& s) { s.displayName = "Cam B"; }},
        {"deviceUID", [](Source& s) { s.deviceUID = "UID-1"; }},
        {"recordingName", [](Source& s) { s.recordingName = "Main"; }},
        {"metadata", [](Source& s) { s.metadata = changedMetadata(); }},
        {"isEnabled", [](Source& s) { s.isEnabled = true; }},
        {"destinationIDs", [](Source& s) { s.destinationIDs = {kDestination}; }},
        {"videoFormat", [](Source& s) { s.videoFormat = VideoFormatMode::hd1080p25; }},
        {"observedInputFormatForDisplay", [](Source& s) { s.observedInputFormatForDisplay = "1080p25"; }},
        {"observedPixelFormatForDisplay", [](Source& s) { s.observedPixelFormatForDisplay = "10-bit YUV"; }},
        {"pixelFormat", [](Source& s) { s.pixelFormat = PixelFormatMode::yuv8bit; }},
        {"hasHDMIInput", [](Source& s) { s.hasHDMIInput = true; }},
        {"inputConnectionPref", [](Source& s) { s.inputConnectionPref = 2; }},
        {"uvcCaptureFormatSelection",
         [](Source& s) {
             s.uvcCaptureFormatSelection = UVCCaptureFormatSelection{false, "fmt", 1001, 30000};
         }},
        {"uvcCaptureFormatState", [](Source& s) { s.uvcCaptureFormatState = UVCCaptureFormatState{}; }},
        {"captureFormatSelection",
         [](Source& s) {
             s.captureFormatSelection = CaptureInputFormatSelection{false, 1, 2};
         }},
        {"ajaCaptureLinkArrangement", [](Source& s) { s.ajaCaptureLinkArrangement = 1; }},
        {"ajaCaptureLinkState", [](Source& s) { s.ajaCaptureLinkState = AJACaptureLinkState{}; }},
        {"deckLinkCaptureFormatState",
         [](Source& s) { s.deckLinkCaptureFormatState = DeckLinkCaptureFormatState{}; }},
        {"deckLinkCaptureConnectors",
         [](Source& s) {
             s.deckLinkCaptureConnectors = {1, 2};
         }},
        {"captureFormatMutationPending", [](Source& s) { s.captureFormatMutationPending = true; }},
        {"captureInputMutationFailed", [](Source& s) { s.captureInputMutationFailed = true; }},
        {"captureFormatStatusKey",
         [](Source& s) { s.captureFormatStatusKey = "settings.capture_format.ready"; }},
        {"captureAudioInputSource",
         [](Source& s) { s.captureAudioInputSource = CaptureAudioInputSource::analog; }},
        {"captureAudioInputEffectiveSource",
         [](Source& s) { s.captureAudioInputEffectiveSource = CaptureAudioInputSource::analog; }},
        {"analogAudioInputChannelCount", [](Source& s) { s.analogAudioInputChannelCount = 2; }},
        {"analogAudioInputConnector",
         [](Source& s) { s.analogAudioInputConnector = CaptureAnalogAudioConnector::xlr; }},
        {"audioBits", [](Source& s) { s.audioBits = AudioSampleBits::bits16; }},
        {"audioChannels", [](Source& s) { s.audioChannels = AudioChannelCountOption::stereo; }},
        {"audioDelayFrames", [](Source& s) { s.audioDelayFrames = -3; }},
        {"externalAudioDeviceUID", [](Source& s) { s.externalAudioDeviceUID = "USB-MIC"; }},
        {"timecodeSource", [](Source& s) { s.timecodeSource = TimecodeSource::applicationClock; }},
        {"autoRecordTriggerMode", [](Source& s) { s.autoRecordTriggerMode = AutoRecordTriggerMode::hudRec; }},
        {"hudRecDisplayStyle", [](Source& s) { s.hudRecDisplayStyle = HUDRecDisplayStyle::dot; }},
        {"hudRecROIMode", [](Source& s) { s.hudRecROIMode = HUDRecROIMode::manual; }},
        {"hudRecROILeft", [](Source& s) { s.hudRecROILeft = 0.1; }},
        {"hudRecROIRight", [](Source& s) { s.hudRecROIRight = 0.2; }},
        {"hudRecROITop", [](Source& s) { s.hudRecROITop = 0.3; }},
        {"hudRecROIBottom", [](Source& s) { s.hudRecROIBottom = 0.4; }},
        {"hudRecROILockedSignature", [](Source& s) { s.hudRecROILockedSignature = "1920x1080"; }},
        {"recordFlagPreset", [](Source& s) { s.recordFlagPreset = RecordFlagPreset::customMask; }},
        {"customRecordFlagMask", [](Source& s) { s.customRecordFlagMask = 4; }},
        {"autoRecordStopImmediately", [](Source& s) { s.autoRecordStopImmediately = true; }},
        {"autoRecordStopDelaySeconds", [](Source& s) { s.autoRecordStopDelaySeconds = 2.5; }},
        {"recordFlagPacketDropoutPolicy",
         [](Source& s) { s.recordFlagPacketDropoutPolicy = RecordFlagPacketDropoutPolicy::noStop; }},
        {"recordFlagOutageResumePolicy",
         [](Source& s) { s.recordFlagOutageResumePolicy = RecordFlagOutageResumePolicy::resumeNewTake; }},
        {"audioChannelMap", [](Source& s) { s.audioChannelMap = AudioChannelMap::stereoDefault(); }},
        {"preRecordSeconds", [](Source& s) { s.preRecordSeconds = 5; }},
        {"state", [](Source& s) { s.state = DeviceIOState::running; }},
        {"hasSignal", [](Source& s) { s.hasSignal = true; }},
        {"timecode", [](Source& s) { s.timecode = "01:00:00:00"; }},
        {"isRecordFlagActive", [](Source& s) { s.isRecordFlagActive = true; }},
        {"recordFlagEdgeEvidence", [](Source& s) { s.recordFlagEdgeEvidence = RecordFlagEdgeEvidence{}; }},
        {"recordFlagEvidenceState", [](Source& s) { s.recordFlagEvidenceState = RecordFlagEvidenceState{}; }},
        {"recordFlagEvidenceGeneration", [](Source& s) { s.recordFlagEvidenceGeneration = 7; }},
        {"isRecordFlagEnabled", [](Source& s) { s.isRecordFlagEnabled = false; }},
        {"audioPhaseInvert", [](Source& s) { s.setAudioPhaseInvert(true); }},
        {"isAvailable", [](Source& s) { s.isAvailable = false; }},
        {"muted", [](Source& s) { s.muted = false; }},
        {"audioRecOnly", [](Source& s) { s.audioRecOnly = true; }},
        {"audioStbyOnly", [](Source& s) { s.audioStbyOnly = true; }},
        {"inputColorSpace", [](Source& s) { s.inputColorSpace = CameraInputColorSpace::arriLogC4; }},
        {"acesLiveMonitoring", [](Source& s) { s.acesLiveMonitoring = kACES; }},
        {"signalInterpretation",
         [](Source& s) { s.setSignalInterpretation(SignalInterpretation::rec2020PQ); }},
        {"automaticSignalFallback",
         [](Source& s) { s.setAutomaticSignalFallback(SignalInterpretation::rec2020HLG); }},
        {"volume", [](Source& s) { s.volume = 0.5; }},
        {"audioLevelLeft", [](Source& s) { s.audioLevelLeft = 0.25; }},
        {"audioLevelRight", [](Source& s) { s.audioLevelRight = 0.25; }},
        {"audioSilenceSince", [](Source& s) { s.audioSilenceSince = at(10); }},
        {"didLogAudioSilence", [](Source& s) { s.didLogAudioSilence = true; }},
        {"didLogAudioClockDrift", [](Source& s) { s.didLogAudioClockDrift = true; }},
        {"isPaused", [](Source& s) { s.isPaused = true; }},
        {"recordPending", [](Source& s) { s.recordPending = true; }},
        {"recordingStartedAt", [](Source& s) { s.recordingStartedAt = at(20); }},
        {"recordingTimerDeadline", [](Source& s) { s.recordingTimerDeadline = at(30); }},
        {"pauseStartedAt", [](Source& s) { s.pauseStartedAt = at(40); }},
        {"pausedTotalSeconds", [](Source& s) { s.pausedTotalSeconds = 1.5; }},
        {"capturedFrames", [](Source& s) { s.capturedFrames = 100; }},
        {"droppedFrames", [](Source& s) { s.droppedFrames = 1; }},
        {"droppedAudioBlocks", [](Source& s) { s.droppedAudioBlocks = 1; }},
        {"audioClockDrift", [](Source& s) { s.audioClockDrift = AudioClockDriftReceipt::unknown(); }},
        {"currentChapterMarkers",
         [](Source& s) { s.currentChapterMarkers = {ChapterMarker(kMarkerID, 1.0)}; }},
        {"observedAncTypes", [](Source& s) { s.observedAncTypes = {0x4101}; }},
        {"observedAncPackets", [](Source& s) { s.observedAncPackets = {AncPacketSummary{}}; }},
        {"cameraRecordTransport",
         [](Source& s) {
             s.cameraRecordTransport = {CameraRecordTransportReceipt::PacketRoute::ready, true};
         }},
        {"observedVPID", [](Source& s) { s.observedVPID = VPIDObservationSummary{}; }},
        {"ancLastUpdatedAt", [](Source& s) { s.ancLastUpdatedAt = at(50); }},
        {"timecodeLastSeenAt", [](Source& s) { s.timecodeLastSeenAt = at(60); }},
        {"recordFlagLastSeenAt", [](Source& s) { s.recordFlagLastSeenAt = at(70); }},
        {"autoFillFromSDI", [](Source& s) { s.autoFillFromSDI = false; }},
        {"fullGateEnabled", [](Source& s) { s.fullGateEnabled = true; }},
        {"fullGateHudLeft", [](Source& s) { s.fullGateHudLeft = 0.1; }},
        {"fullGateHudRight", [](Source& s) { s.fullGateHudRight = 0.1; }},
        {"fullGateHudTop", [](Source& s) { s.fullGateHudTop = 0.1; }},
        {"fullGateHudBottom", [](Source& s) { s.fullGateHudBottom = 0.1; }},
        {"fullGatePreviewEnabled", [](Source& s) { s.fullGatePreviewEnabled = true; }},
        {"objectCutout", [](Source& s) { s.objectCutout.enabled = true; }},
        {"objectCutoutBakeRecording", [](Source& s) { s.objectCutoutBakeRecording = true; }},
        {"objectCutoutBakeStills", [](Source& s) { s.objectCutoutBakeStills = true; }},
        {"objectCutoutApplyProgramOut", [](Source& s) { s.objectCutoutApplyProgramOut = true; }},
        {"objectCutoutApplyStream", [](Source& s) { s.objectCutoutApplyStream = true; }},
        {"overlayEnabled", [](Source& s) { s.overlayEnabled = false; }},
        {"overlayShowCenterCross", [](Source& s) { s.overlayShowCenterCross = true; }},
        {"overlayGridMode", [](Source& s) { s.overlayGridMode = OverlayGridMode::thirds; }},
        {"overlayLetterboxRatio", [](Source& s) { s.overlayLetterboxRatio = OverlayLetterboxRatio::w239; }},
        {"overlayRotation", [](Source& s) { s.overlayRotation = OverlayRotation::r90; }},
        {"overlayFlipH", [](Source& s) { s.overlayFlipH = true; }},
        {"overlayFlipV", [](Source& s) { s.overlayFlipV = true; }},
        {"overlayMetadataPinned", [](Source& s) { s.overlayMetadataPinned = true; }},
        {"overlayMetadataStrip", [](Source& s) { s.overlayMetadataStrip = 0.1; }},
        {"overlayApplyToRecording", [](Source& s) { s.overlayApplyToRecording = true; }},
        {"overlayScale", [](Source& s) { s.overlayScale = 1.5; }},
        {"overlayAutoDetectFrame", [](Source& s) { s.overlayAutoDetectFrame = true; }},
        {"audioSourceID", [](Source& s) { s.audioSourceID = 0x10003; }},
        {"audioSourceDeviceUID", [](Source& s) { s.audioSourceDeviceUID = "UID-2"; }},
        {"lutURL", [](Source& s) { s.lutURL = std::filesystem::path("/luts/show.cube"); }},
        {"lutApplyToRecording", [](Source& s) { s.lutApplyToRecording = true; }},
        {"lutStrength", [](Source& s) { s.lutStrength = 0.5; }},
        {"lutBypassMaster", [](Source& s) { s.lutBypassMaster = true; }},
        {"cdlEnabled", [](Source& s) { s.cdlEnabled = true; }},
        {"cdlSlope",
         [](Source& s) {
             s.cdlSlope = {1.1, 1.0, 1.0};
         }},
        {"cdlOffset",
         [](Source& s) {
             s.cdlOffset = {0.0, 0.1, 0.0};
         }},
        {"cdlPower",
         [](Source& s) {
             s.cdlPower = {1.0, 1.0, 0.9};
         }},
        {"cdlLift",
         [](Source& s) {
             s.cdlLift = {0.05, 0.0, 0.0};
         }},
        {"cdlSaturation", [](Source& s) { s.cdlSaturation = 0.8; }},
        {"cdlAmount", [](Source& s) { s.cdlAmount = 0.5; }},
        {"cdlProcessingStyle", [](Source& s) { s.cdlProcessingStyle = CDLProcessingStyle::ascNoClamp; }},
        {"cdlApplyToRecording", [](Source& s) { s.cdlApplyToRecording = true; }},
        {"previewDisplayMode", [](Source& s) { s.previewDisplayMode = 1; }},
        {"advancedColorEnabled", [](Source& s) { s.advancedColorEnabled = true; }},
        {"advancedColorGraphData",
         [](Source& s) {
             s.advancedColorGraphData = std::vector<std::uint8_t>{1, 2};
         }},
        {"advancedColorApplyToRecording", [](Source& s) { s.advancedColorApplyToRecording = true; }},
        {"advancedColorRuntimeState",
         [](Source& s) { s.advancedColorRuntimeState = AdvancedColorRuntimeState::ready; }},
        {"advancedColorArtifactURL",
         [](Source& s) { s.advancedColorArtifactURL = std::filesystem::path("/tmp/artifact.bin"); }},
        {"advancedColorArtifactFingerprint", [](Source& s) { s.advancedColorArtifactFingerprint = "abc"; }},
        {"advancedColorArtifactRevision", [](Source& s) { s.advancedColorArtifactRevision = 3; }},
        {"advancedColorArtifactPublicationToken",
         [](Source& s) { s.advancedColorArtifactPublicationToken = kToken; }},
        {"advancedColorCompileError", [](Source& s) { s.advancedColorCompileError = "node 2"; }},
        {"compositeMode", [](Source& s) { s.compositeMode = 3; }},
        {"compositeOpacity", [](Source& s) { s.compositeOpacity = 0.75; }},
        {"compositeWipe", [](Source& s) { s.compositeWipe = 0.25; }},
        {"compositeWipeAngle", [](Source& s) { s.compositeWipeAngle = 45.0; }},
        {"compositeWipeFeather", [](Source& s) { s.compositeWipeFeather = 0.1; }},
        {"compositeDiffGain", [](Source& s) { s.compositeDiffGain = 2.0; }},
        {"compositeKeyInvert", [](Source& s) { s.compositeKeyInvert = true; }},
        {"compositeKeyChoke", [](Source& s) { s.compositeKeyChoke = 0.2; }},
        {"compositeShowMatte", [](Source& s) { s.compositeShowMatte = true; }},
        {"compositeBlendMode", [](Source& s) { s.compositeBlendMode = 2; }},
        {"compositePlateOffsetX", [](Source& s) { s.compositePlateOffsetX = 0.1; }},
        {"compositePlateOffsetY", [](Source& s) { s.compositePlateOffsetY = -0.1; }},
        {"compositePlateScale", [](Source& s) { s.compositePlateScale = 1.2; }},
        {"compositeKeyEnabled", [](Source& s) { s.compositeKeyEnabled = true; }},
        {"compositeKeyType", [](Source& s) { s.compositeKeyType = 1; }},
        {"compositeKeyColor",
         [](Source& s) {
             s.compositeKeyColor = {0.0, 0.0, 1.0};
         }},
        {"compositeKeySimilarity", [](Source& s) { s.compositeKeySimilarity = 0.3; }},
        {"compositeKeySmoothness", [](Source& s) { s.compositeKeySmoothness = 0.2; }},
        {"compositeKeySpill", [](Source& s) { s.compositeKeySpill = 0.4; }},
        {"compositeMatteBlack", [](Source& s) { s.compositeMatteBlack = 0.1; }},
        {"compositeMatteWhite", [](Source& s) { s.compositeMatteWhite = 0.9; }},
        {"compositePlateFG", [](Source& s) { s.compositePlateFG = true; }},
        {"compositeKeyTargetPlate", [](Source& s) { s.compositeKeyTargetPlate = true; }},
        {"compositePlateHasAlpha", [](Source& s) { s.compositePlateHasAlpha = true; }},
        {"compositeApplyToRecording", [](Source& s) { s.compositeApplyToRecording = true; }},
        {"maskEnabled", [](Source& s) { s.maskEnabled = true; }},
        {"maskShape", [](Source& s) { s.maskShape = 1; }},
        {"maskCenterX", [](Source& s) { s.maskCenterX = 0.4; }},
        {"maskCenterY", [](Source& s) { s.maskCenterY = 0.6; }},
        {"maskRadiusX", [](Source& s) { s.maskRadiusX = 0.2; }},
        {"maskRadiusY", [](Source& s) { s.maskRadiusY = 0.25; }},
        {"maskRotation", [](Source& s) { s.maskRotation = 30.0; }},
        {"maskFeather", [](Source& s) { s.maskFeather = 0.1; }},
        {"maskInvert", [](Source& s) { s.maskInvert = true; }},
        {"monitorAssistMode", [](Source& s) { s.monitorAssistMode = 5; }},
        {"falseColorOpacity", [](Source& s) { s.falseColorOpacity = 0.7; }},
        {"falseColorIgnoreLook", [](Source& s) { s.falseColorIgnoreLook = false; }},
        {"zebraIRE", [](Source& s) { s.zebraIRE = 0.9; }},
        {"peakThreshold", [](Source& s) { s.peakThreshold = 0.1; }},
        {"peakColor", [](Source& s) { s.peakColor = 4; }},
    };
}

// Every field given at creation, in declaration order, with the values fieldChanges() sets.
Source fullySpecifiedSource() {
    return Source{
        .id = 0x4000000000030001,
        .deviceName = "Device B",
        .backend = SourceBackend::aja,
        .displayName = "Cam B",
        .deviceUID = "UID-1",
        .recordingName = "Main",
        .metadata = changedMetadata(),
        .isEnabled = true,
        .destinationIDs = {kDestination},
        .videoFormat = VideoFormatMode::hd1080p25,
        .observedInputFormatForDisplay = "1080p25",
        .observedPixelFormatForDisplay = "10-bit YUV",
        .pixelFormat = PixelFormatMode::yuv8bit,
        .hasHDMIInput = true,
        .inputConnectionPref = 2,
        .uvcCaptureFormatSelection = UVCCaptureFormatSelection{false, "fmt", 1001, 30000},
        .uvcCaptureFormatState = UVCCaptureFormatState{},
        .captureFormatSelection = CaptureInputFormatSelection{false, 1, 2},
        .ajaCaptureLinkArrangement = 1,
        .ajaCaptureLinkState = AJACaptureLinkState{},
        .deckLinkCaptureFormatState = DeckLinkCaptureFormatState{},
        .deckLinkCaptureConnectors = {1, 2},
        .captureFormatMutationPending = true,
        .captureInputMutationFailed = true,
        .captureFormatStatusKey = "settings.capture_format.ready",
        .captureAudioInputSource = CaptureAudioInputSource::analog,
        .captureAudioInputEffectiveSource = CaptureAudioInputSource::analog,
        .analogAudioInputChannelCount = 2,
        .analogAudioInputConnector = CaptureAnalogAudioConnector::xlr,
        .audioBits = AudioSampleBits::bits16,
        .audioChannels = AudioChannelCountOption::stereo,
        .audioDelayFrames = -3,
        .externalAudioDeviceUID = "USB-MIC",
        .timecodeSource = TimecodeSource::applicationClock,
        .autoRecordTriggerMode = AutoRecordTriggerMode::hudRec,
        .hudRecDisplayStyle = HUDRecDisplayStyle::dot,
        .hudRecROIMode = HUDRecROIMode::manual,
        .hudRecROILeft = 0.1,
        .hudRecROIRight = 0.2,
        .hudRecROITop = 0.3,
        .hudRecROIBottom = 0.4,
        .hudRecROILockedSignature = "1920x1080",
        .recordFlagPreset = RecordFlagPreset::customMask,
        .customRecordFlagMask = 4,
        .autoRecordStopImmediately = true,
        .autoRecordStopDelaySeconds = 2.5,
        .recordFlagPacketDropoutPolicy = RecordFlagPacketDropoutPolicy::noStop,
        .recordFlagOutageResumePolicy = RecordFlagOutageResumePolicy::resumeNewTake,
        .audioChannelMap = AudioChannelMap::stereoDefault(),
        .preRecordSeconds = 5,
        .state = DeviceIOState::running,
        .hasSignal = true,
        .timecode = "01:00:00:00",
        .isRecordFlagActive = true,
        .recordFlagEdgeEvidence = RecordFlagEdgeEvidence{},
        .recordFlagEvidenceState = RecordFlagEvidenceState{},
        .recordFlagEvidenceGeneration = 7,
        .isRecordFlagEnabled = false,
        .audioPhaseInvert = true,
        .isAvailable = false,
        .muted = false,
        .audioRecOnly = true,
        .audioStbyOnly = true,
        .inputColorSpace = CameraInputColorSpace::arriLogC4,
        .acesLiveMonitoring = kACES,
        .signalInterpretation = SignalInterpretation::rec2020PQ,
        .automaticSignalFallback = SignalInterpretation::rec2020HLG,
        .volume = 0.5,
        .audioLevelLeft = 0.25,
        .audioLevelRight = 0.25,
        .audioSilenceSince = at(10),
        .didLogAudioSilence = true,
        .didLogAudioClockDrift = true,
        .isPaused = true,
        .recordPending = true,
        .recordingStartedAt = at(20),
        .recordingTimerDeadline = at(30),
        .pauseStartedAt = at(40),
        .pausedTotalSeconds = 1.5,
        .capturedFrames = 100,
        .droppedFrames = 1,
        .droppedAudioBlocks = 1,
        .audioClockDrift = AudioClockDriftReceipt::unknown(),
        .currentChapterMarkers = {ChapterMarker(kMarkerID, 1.0)},
        .observedAncTypes = {0x4101},
        .observedAncPackets = {AncPacketSummary{}},
        .cameraRecordTransport = {CameraRecordTransportReceipt::PacketRoute::ready, true},
        .observedVPID = VPIDObservationSummary{},
        .ancLastUpdatedAt = at(50),
        .timecodeLastSeenAt = at(60),
        .recordFlagLastSeenAt = at(70),
        .autoFillFromSDI = false,
        .fullGateEnabled = true,
        .fullGateHudLeft = 0.1,
        .fullGateHudRight = 0.1,
        .fullGateHudTop = 0.1,
        .fullGateHudBottom = 0.1,
        .fullGatePreviewEnabled = true,
        .objectCutout = QMObjectCutoutSettings{.enabled = true},
        .objectCutoutBakeRecording = true,
        .objectCutoutBakeStills = true,
        .objectCutoutApplyProgramOut = true,
        .objectCutoutApplyStream = true,
        .overlayEnabled = false,
        .overlayShowCenterCross = true,
        .overlayGridMode = OverlayGridMode::thirds,
        .overlayLetterboxRatio = OverlayLetterboxRatio::w239,
        .overlayRotation = OverlayRotation::r90,
        .overlayFlipH = true,
        .overlayFlipV = true,
        .overlayMetadataPinned = true,
        .overlayMetadataStrip = 0.1,
        .overlayApplyToRecording = true,
        .overlayScale = 1.5,
        .overlayAutoDetectFrame = true,
        .audioSourceID = 0x10003,
        .audioSourceDeviceUID = "UID-2",
        .lutURL = std::filesystem::path("/luts/show.cube"),
        .lutApplyToRecording = true,
        .lutStrength = 0.5,
        .lutBypassMaster = true,
        .cdlEnabled = true,
        .cdlSlope = {1.1, 1.0, 1.0},
        .cdlOffset = {0.0, 0.1, 0.0},
        .cdlPower = {1.0, 1.0, 0.9},
        .cdlLift = {0.05, 0.0, 0.0},
        .cdlSaturation = 0.8,
        .cdlAmount = 0.5,
        .cdlProcessingStyle = CDLProcessingStyle::ascNoClamp,
        .cdlApplyToRecording = true,
        .previewDisplayMode = 1,
        .advancedColorEnabled = true,
        .advancedColorGraphData = std::vector<std::uint8_t>{1, 2},
        .advancedColorApplyToRecording = true,
        .advancedColorRuntimeState = AdvancedColorRuntimeState::ready,
        .advancedColorArtifactURL = std::filesystem::path("/tmp/artifact.bin"),
        .advancedColorArtifactFingerprint = "abc",
        .advancedColorArtifactRevision = 3,
        .advancedColorArtifactPublicationToken = kToken,
        .advancedColorCompileError = "node 2",
        .compositeMode = 3,
        .compositeOpacity = 0.75,
        .compositeWipe = 0.25,
        .compositeWipeAngle = 45.0,
        .compositeWipeFeather = 0.1,
        .compositeDiffGain = 2.0,
        .compositeKeyInvert = true,
        .compositeKeyChoke = 0.2,
        .compositeShowMatte = true,
        .compositeBlendMode = 2,
        .compositePlateOffsetX = 0.1,
        .compositePlateOffsetY = -0.1,
        .compositePlateScale = 1.2,
        .compositeKeyEnabled = true,
        .compositeKeyType = 1,
        .compositeKeyColor = {0.0, 0.0, 1.0},
        .compositeKeySimilarity = 0.3,
        .compositeKeySmoothness = 0.2,
        .compositeKeySpill = 0.4,
        .compositeMatteBlack = 0.1,
        .compositeMatteWhite = 0.9,
        .compositePlateFG = true,
        .compositeKeyTargetPlate = true,
        .compositePlateHasAlpha = true,
        .compositeApplyToRecording = true,
        .maskEnabled = true,
        .maskShape = 1,
        .maskCenterX = 0.4,
        .maskCenterY = 0.6,
        .maskRadiusX = 0.2,
        .maskRadiusY = 0.25,
        .maskRotation = 30.0,
        .maskFeather = 0.1,
        .maskInvert = true,
        .monitorAssistMode = 5,
        .falseColorOpacity = 0.7,
        .falseColorIgnoreLook = false,
        .zebraIRE = 0.9,
        .peakThreshold = 0.1,
        .peakColor = 4,
    };
}

} // namespace

TEST(SourceEquality, TheChangeTableNamesEachOfThe180FieldsOnce) {
    const auto changes = fieldChanges();
    EXPECT_EQ(changes.size(), 180U);
    std::set<std::string> names;
    for (const FieldChange& change : changes) {
        EXPECT_TRUE(names.insert(change.field).second) << change.field << " appears twice";
    }
}

TEST(SourceEquality, ChangingAnySingleFieldMakesTheRecordUnequalAndChangesItsHash) {
    const Source original = minimalSource();
    const std::size_t originalHash = std::hash<Source>{}(original);
    for (const FieldChange& change : fieldChanges()) {
        SCOPED_TRACE(change.field);
        Source changed = original;
        ASSERT_EQ(changed, original);
        change.change(changed);
        EXPECT_NE(changed, original);
        EXPECT_FALSE(changed == original);
        EXPECT_NE(std::hash<Source>{}(changed), originalHash);
    }
}

TEST(SourceEquality, EqualRecordsHashEquallyAndCopiesAreIndependent) {
    Source first = fullySpecifiedSource();
    const Source second = fullySpecifiedSource();
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::hash<Source>{}(first), std::hash<Source>{}(second));

    Source copy = first;
    copy.metadata.scene = "99";
    copy.currentChapterMarkers.clear();
    EXPECT_EQ(first, second) << "changing a copy leaves the original alone";
    EXPECT_NE(copy, first);

    // Whole-record assignment replaces every field, the rule-bound ones included.
    first = minimalSource(SourceBackend::ndi);
    EXPECT_EQ(first, minimalSource(SourceBackend::ndi));
}

TEST(SourceEquality, CreationTakesEveryFieldInOrderAndStoresItUnchanged) {
    Source changedOneByOne = minimalSource();
    for (const FieldChange& change : fieldChanges()) {
        change.change(changedOneByOne);
    }
    EXPECT_EQ(fullySpecifiedSource(), changedOneByOne);
}

TEST(SourceEquality, RecordsDifferingOnlyInALiveFieldAreUnequal) {
    Source live = minimalSource();
    live.audioLevelLeft = 0.5;
    EXPECT_NE(live, minimalSource());

    Source timing = minimalSource();
    timing.recordingStartedAt = at(0);
    EXPECT_NE(timing, minimalSource());
}

TEST(SourceEquality, DoublesCompareByNumericValue) {
    Source negativeZero = minimalSource();
    negativeZero.audioLevelLeft = -0.0;
    EXPECT_EQ(negativeZero, minimalSource()) << "-0 equals 0";
    EXPECT_EQ(std::hash<Source>{}(negativeZero), std::hash<Source>{}(minimalSource()));

    Source notANumber = minimalSource();
    notANumber.volume = std::nan("");
    EXPECT_NE(notANumber, notANumber) << "NaN equals nothing, not even itself";
}

TEST(SourceEquality, OptionalFieldsCompareByPresenceThenValue) {
    Source none = minimalSource();
    Source present = minimalSource();
    present.audioSourceID = 0;
    EXPECT_NE(none, present) << "none differs from a present zero";
    Source other = present;
    other.audioSourceID = 1;
    EXPECT_NE(present, other);
    other.audioSourceID = 0;
    EXPECT_EQ(present, other);
}
