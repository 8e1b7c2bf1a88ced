#pragma once
// One capture input as the configuration document keeps it: the operator's settings of the input and
// the identity needed to find its device again, none of its live state. 125 fields in a fixed order,
// written as one JSON object whose member names are the field names.
// Reading is lenient in a narrow way: eleven members are required, every other member may be missing
// (or null) and takes its default, four trigger members read a wrong form as missing, and a few
// members are normalised while they are read (connector code, AJA link arrangement, stop delay and
// the three monitor-assist scalars). Texts that hold enumeration raw values are kept verbatim; the
// restoring side lands them. Writing stores every value unchanged.
// The view model builds a record from a live Source when it saves and applies it when the matching
// device is admitted; a record is never changed after it has been applied.
// A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Capture/CaptureInputFormatSelection.h>
#include <QMSettings/Capture/UVCCaptureFormatSelection.h>
#include <QMSettings/Look/ACESLiveMonitoringConfiguration.h>
#include <QMSettings/Look/CDLProcessingStyle.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <QMSettings/Take/SavedClipMetadata.h>
#include <QMSettings/Viewer/CompositeFields.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Source;

struct SavedSource {
    // The construction default of `customRecordFlagMaskAxis` is the axis in current use; a stored
    // record without the member is older and reads as the DBB register axis.
    static constexpr const char* missingRecordFlagPreset = "autoBGF0";
    static constexpr const char* missingCustomRecordFlagMaskAxis = "dbb";

    // Identity, device, capture format, audio and timecode fields interleave with the others in the
    // stored order; the number is the field's place in that order.
    /* 1 */ std::string deviceIDHex{};
    /* 2 */ std::string displayName{};
    /* 3 */ std::string recordingName{};
    /* 4 */ std::vector<std::string> destinationIDs{};
    /* 5 */ std::string videoFormat{};
    /* 6 */ std::string pixelFormat{};
    /* 7 */ std::int64_t audioBits = 0;
    /* 8 */ std::int64_t audioChannels = 0;
    /* 9 */ std::int64_t audioDelayFrames = 0;
    /* 10 */ std::string timecodeSource{};
    /* 11 */ bool isRecordFlagEnabled = false;
    /* 12 */ bool audioPhaseInvert = false;
    /* 13 */ std::int64_t preRecordSeconds = 0;
    /* 14 */ std::int64_t inputConnectionPref = 0;
    /* 15 */ std::string backend{};
    /* 16 */ UVCCaptureFormatSelection uvcCaptureFormatSelection = UVCCaptureFormatSelection::auto_();
    /* 17 */ CaptureInputFormatSelection captureFormatSelection = CaptureInputFormatSelection::auto_();
    /* 18 */ std::int64_t ajaCaptureLinkArrangement = 0;
    // Pairs of input channel and gain in hundredths.
    /* 19 */ std::vector<std::int64_t> audioChannelMapFlat{};
    /* 20 */ bool fullGateEnabled = false;
    /* 21 */ double fullGateHudLeft = 0.03;
    /* 22 */ double fullGateHudRight = 0.03;
    /* 23 */ double fullGateHudTop = 0.08;
    /* 24 */ double fullGateHudBottom = 0.08;
    /* 25 */ bool fullGatePreviewEnabled = false;
    /* 26 */ SavedClipMetadata metadata{};
    /* 27 */ std::string autoRecordTriggerMode = "recordFlag";
    /* 28 */ std::string recordFlagPreset = "auto";
    /* 29 */ std::uint32_t customRecordFlagMask = 8;
    /* 30 */ std::string customRecordFlagMaskAxis = "userbits";
    /* 31 */ bool autoRecordStopImmediately = false;
    /* 32 */ double autoRecordStopDelaySeconds = 1.25;
    /* 33 */ std::optional<std::string> recordFlagPacketDropoutPolicy{};
    /* 34 */ std::optional<std::string> recordFlagOutageResumePolicy{};
    /* 35 */ std::optional<std::string> hudRecDisplayStyle{};
    /* 36 */ std::optional<std::string> hudRecROIMode{};
    /* 37 */ std::optional<double> hudRecROILeft{};
    /* 38 */ std::optional<double> hudRecROIRight{};
    /* 39 */ std::optional<double> hudRecROITop{};
    /* 40 */ std::optional<double> hudRecROIBottom{};
    /* 41 */ std::optional<std::string> hudRecROILockedSignature{};
    /* 42 */ double volume = 1.0;
    /* 43 */ bool muted = true;
    /* 44 */ bool audioRecOnly = false;
    /* 45 */ bool audioStbyOnly = false;
    /* 46 */ std::string inputColorSpace = "rec709";
    /* 47 */ std::optional<ACESLiveMonitoringConfiguration> acesLiveMonitoring{};
    /* 48 */ std::string signalInterpretation = "auto";
    /* 49 */ std::string automaticSignalFallback = "rec709SDR";
    /* 50 */ bool autoFillFromSDI = true;
    /* 51 */ std::string lutPath{};
    /* 52 */ bool lutApplyToRecording = false;
    /* 53 */ double lutStrength = 1.0;
    /* 54 */ bool cdlEnabled = false;
    /* 55 */ std::vector<double> cdlSlope{1.0, 1.0, 1.0};
    /* 56 */ std::vector<double> cdlOffset{0.0, 0.0, 0.0};
    /* 57 */ std::vector<double> cdlPower{1.0, 1.0, 1.0};
    /* 58 */ double cdlSaturation = 1.0;
    /* 59 */ CDLProcessingStyle cdlProcessingStyle = CDLProcessingStyle::legacy;
    /* 60 */ double cdlAmount = 1.0;
    /* 61 */ bool cdlApplyToRecording = false;
    /* 62 */ bool advancedColorEnabled = false;
    // Opaque serialised node graph.
    /* 63 */ std::optional<std::vector<std::uint8_t>> advancedColorGraphData{};
    /* 64 */ bool advancedColorApplyToRecording = false;
    /* 65 */ bool lutBypassMaster = false;
    // Opaque security-scoped bookmark of the LUT file.
    /* 66 */ std::optional<std::vector<std::uint8_t>> lutBookmarkData{};
    /* 67 */ std::string audioSourceIDHex{};
    /* 68 */ std::string audioSourceDeviceUID{};
    /* 69 */ std::string externalAudioDeviceUID{};
    /* 70 */ std::string captureAudioInputSource = "embedded";
    /* 71 */ std::string deviceUID{};
    /* 72 */ std::string deviceName{};
    /* 73 */ bool overlayEnabled = true;
    /* 74 */ bool overlayShowCenterCross = false;
    /* 75 */ std::string overlayGridMode = "off";
    /* 76 */ std::string overlayLetterboxRatio = "off";
    /* 77 */ std::int64_t overlayRotation = 0;
    /* 78 */ bool overlayFlipH = false;
    /* 79 */ bool overlayFlipV = false;
    /* 80 */ bool overlayMetadataPinned = false;
    /* 81 */ double overlayMetadataStrip = 0.05;
    /* 82 */ bool overlayApplyToRecording = false;
    /* 83 */ double overlayScale = 1.0;
    /* 84 */ bool overlayAutoDetectFrame = false;
    /* 85 */ std::vector<double> cdlLift{0.0, 0.0, 0.0};
    // compositeMode to compositeKeyTargetPlate (Viewer/CompositeFields.h).
    /* 86-108 */ QM_SOURCE_COMPOSITE_FIELDS(QM_RECORD_FIELD_DECLARATION)
    /* 109 */ bool compositeApplyToRecording = false;
    // maskEnabled to maskInvert (Viewer/CompositeFields.h).
    /* 110-118 */ QM_COMPOSITE_MASK_FIELDS(QM_RECORD_FIELD_DECLARATION)
    /* 119 */ std::int64_t previewDisplayMode = 0;
    /* 120 */ std::int64_t monitorAssistMode = 0;
    /* 121 */ double falseColorOpacity = 0.9;
    /* 122 */ bool falseColorIgnoreLook = true;
    /* 123 */ double zebraIRE = 0.95;
    /* 124 */ double peakThreshold = 0.08;
    /* 125 */ std::int64_t peakColor = 0;

    // Every field at its default (the required ones empty or zero).
    SavedSource() = default;
    // The 58 values the view model takes from a live source, stored unchanged; the other 67 fields
    // keep their defaults.
    SavedSource(std::string deviceIDHex, std::string displayName, std::string recordingName,
                std::vector<std::string> destinationIDs, std::string videoFormat, std::string pixelFormat,
                std::int64_t audioBits, std::int64_t audioChannels, std::int64_t audioDelayFrames,
                std::string timecodeSource, bool isRecordFlagEnabled, bool audioPhaseInvert,
                std::int64_t preRecordSeconds, std::int64_t inputConnectionPref,
                std::vector<std::int64_t> audioChannelMapFlat, bool fullGateEnabled, double fullGateHudLeft,
                double fullGateHudRight, double fullGateHudTop, double fullGateHudBottom,
                SavedClipMetadata metadata, std::string autoRecordTriggerMode, std::string recordFlagPreset,
                std::uint32_t customRecordFlagMask, std::string customRecordFlagMaskAxis,
                std::optional<std::string> hudRecDisplayStyle, std::optional<std::string> hudRecROIMode,
                std::optional<double> hudRecROILeft, std::optional<double> hudRecROIRight,
                std::optional<double> hudRecROITop, std::optional<double> hudRecROIBottom,
                std::optional<std::string> hudRecROILockedSignature, double volume, bool muted,
                bool audioRecOnly, bool audioStbyOnly, std::string inputColorSpace,
                std::optional<ACESLiveMonitoringConfiguration> acesLiveMonitoring,
                std::string signalInterpretation, std::string automaticSignalFallback, bool autoFillFromSDI,
                bool fullGatePreviewEnabled, std::string lutPath, bool lutApplyToRecording, bool cdlEnabled,
                std::vector<double> cdlSlope, std::vector<double> cdlOffset, std::vector<double> cdlPower,
                double cdlSaturation, double cdlAmount, CDLProcessingStyle cdlProcessingStyle,
                bool cdlApplyToRecording, double lutStrength, bool lutBypassMaster,
                std::optional<std::vector<std::uint8_t>> lutBookmarkData, std::string audioSourceIDHex,
                std::string audioSourceDeviceUID, std::string deviceUID);

    // The run-time device identifier as 16 lower-case hexadecimal digits, zero-padded.
    static std::string deviceIDHexText(std::int64_t deviceID);

    // Copies the live source's stop policy into the record; the delay is landed by the stop delay
    // policy on the way.
    void recordAutoRecordStopPolicy(const Source& source);
    // Stores the raw values of the live source's two follow policies; both fields hold a value
    // afterwards.
    void recordRecordFlagFollowPolicies(const Source& source);

    friend bool operator==(const SavedSource&, const SavedSource&) = default;
};

// The live side of the stop and follow policies: both land the stored values the same way the
// record operations do. They change only the named fields of `source`.
void restoreAutoRecordStopPolicy(Source& source, const SavedSource& saved);
void restoreRecordFlagFollowPolicies(Source& source, const SavedSource& saved);
